/*
 * Runs the server script under a ChildProcess, on a port found by trying start() on free ones. The
 * arguments after the port are built once and kept, so restart() repeats the first launch with the
 * same settings.
 */
#include "coturn.hh"

#include "ports.hh"
#include "test-paths.hh"

namespace test {

Coturn::Coturn(const std::string &folder,
               const std::string &host,
               bool tls,
               bool relaysToHomes,
               int allocationsPerUser,
               int longestLifetime) :
    mFolder(folder),
    mHost(host) {
	const std::string script = TESTS_SOURCE_DIR "/services/run-services.sh";
	if (tls) {
		int status = -1;
		ChildProcess made({script, "certificates", folder}, folder + "/certificates.log");
		// Leaving here keeps mPort at 0, so isRunning() is false and restart() refuses.
		if (!made.wait(kServiceStart, status) || status != 0) return;
	}
	// The script's arguments are positional: an empty string holds the place of an option not
	// asked for.
	mArguments = {host, tls ? folder : "", relaysToHomes ? "homes" : "",
	              allocationsPerUser > 0 ? std::to_string(allocationsPerUser) : "",
	              longestLifetime > 0 ? std::to_string(longestLifetime) : ""};
	mPort = onFreePort([this](int port) { return start(port); });
}

bool Coturn::start(int port) {
	std::vector<std::string> command{TESTS_SOURCE_DIR "/services/run-services.sh", "coturn", mFolder,
	                                 std::to_string(port)};
	command.insert(command.end(), mArguments.begin(), mArguments.end());
	mProcess = std::make_unique<ChildProcess>(command, mFolder + "/coturn.log");
	// It answers on TCP once its UDP listener is up too.
	if (mProcess->waitUntilListening(port, kServiceStart, mHost.c_str())) return true;
	mProcess.reset();
	return false;
}

bool Coturn::restart() {
	if (!mPort) return false;
	// The old process must be gone first: start() creates the new one before its assignment would
	// destroy the old, which would still hold the port.
	mProcess.reset();
	return start(mPort);
}

Coturn::~Coturn() {
	mProcess.reset();
}

std::string Coturn::server() const {
	return mHost + ":" + std::to_string(mPort);
}

std::string Coturn::tlsServer() const {
	return mHost + ":5349";
}

std::string Coturn::caFile() const {
	return mFolder + "/ca.crt";
}

std::string Coturn::log() const {
	return logText(mFolder + "/coturn.log");
}

} // namespace test
