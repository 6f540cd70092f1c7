#include "sipp.hh"

#include <algorithm>
#include <thread>

#include "ports.hh"
#include "test-paths.hh"

namespace test {

Sipp::Sipp(const std::string &folder,
           const std::string &scenario,
           const std::string &remote,
           const std::vector<std::string> &extraArgs) :
    mFolder(folder),
    mName(scenario.substr(0, scenario.rfind('.'))) {
	const std::string logPath = folder + "/" + mName + ".log";
	// The ports are chosen free, yet another process may bind one before sipp does: sipp then ends at once, and starts
	// again on other ports (its media ports too: "-mp" takes four from the one given, audio and video RTP and RTCP).
	std::vector<std::string> args = extraArgs;
	const auto mediaPort = std::find(args.begin(), args.end(), "-mp");
	// Over UDP (sipp's default), nothing takes TCP at its port: a phone that tries TCP first is refused, as it
	// would be by a peer that has no TCP, even where another process would listen on the port meanwhile.
	const auto transport = std::find(args.begin(), args.end(), "-t");
	const bool overUdp = transport == args.end() || (transport + 1 != args.end() && *(transport + 1) == "u1");
	for (int attempt = 1;; ++attempt) {
		mPort = freePort();
		if (overUdp) mRefusing = std::make_unique<RefusingTcpPort>(mPort);
		if (attempt > 1 && mediaPort != args.end() && mediaPort + 1 != args.end())
			*(mediaPort + 1) = std::to_string(freeMediaPorts());
		std::vector<std::string> argv = {"sipp",
		                                 "-sf",
		                                 TESTS_SOURCE_DIR "/scenarios/" + scenario,
		                                 "-i",
		                                 "127.0.0.1",
		                                 "-p",
		                                 std::to_string(mPort),
		                                 "-m",
		                                 "1",
		                                 "-nostdin",
		                                 "-trace_err",
		                                 "-error_file",
		                                 folder + "/" + mName + "-errors.log"};
		argv.insert(argv.end(), args.begin(), args.end());
		if (!remote.empty()) argv.push_back(remote);
		mProcess = std::make_unique<ChildProcess>(argv, logPath);
		// Ready once it holds its port itself (for UDP, or for TCP alone with "-t t1"): the port taken by another
		// process is not sipp ready, it is sipp about to end.
		const auto deadline = std::chrono::steady_clock::now() + kServiceStart;
		while (std::chrono::steady_clock::now() < deadline && mProcess->running() && !mProcess->holdsPort(mPort))
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		if (attempt == 3 || mProcess->running() || logText(logPath).find("Unable to bind") == std::string::npos) break;
	}
}

std::string Sipp::uri(const std::string &user) const {
	return "sip:" + user + "@127.0.0.1:" + std::to_string(mPort);
}

bool Sipp::finished() {
	if (mExitCode >= 0) return true;
	int status;
	if (!mProcess->wait(std::chrono::milliseconds(0), status)) return false;
	mExitCode = status < 0 ? 255 : status;
	return true;
}

std::string Sipp::log() const {
	return logText(mFolder + "/" + mName + ".log") + logText(mFolder + "/" + mName + "-errors.log");
}

} // namespace test
