#include "sipp.hh"

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "ports.hh"

namespace test {

namespace {
bool udpTaken(int port) {
	const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_port = htons(static_cast<uint16_t>(port));
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	const bool taken = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0;
	::close(fd);
	return taken;
}

std::string readAll(const std::string &path) {
	std::ifstream in(path);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}
} // namespace

Sipp::Sipp(const std::string &folder,
           const std::string &scenario,
           const std::string &remote,
           const std::vector<std::string> &extraArgs) :
    mFolder(folder),
    mName(scenario.substr(0, scenario.rfind('.'))) {
	mPort = freePort();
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
	                                 "-timeout",
	                                 "15s",
	                                 "-timeout_error",
	                                 "-trace_err",
	                                 "-error_file",
	                                 folder + "/" + mName + "-errors.log"};
	argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
	if (!remote.empty()) argv.push_back(remote);
	mProcess = std::make_unique<ChildProcess>(argv, folder + "/" + mName + ".log");
	// Ready once it holds its port.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (std::chrono::steady_clock::now() < deadline && mProcess->running() && !udpTaken(mPort))
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
	return readAll(mFolder + "/" + mName + ".log") + readAll(mFolder + "/" + mName + "-errors.log");
}

} // namespace test
