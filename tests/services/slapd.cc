/*
 * Runs an LDAP server as a child process on two ports and builds the addresses and paths its
 * clients need. Both ports stay 0 when no attempt succeeds.
 */
#include "slapd.hh"

#include "ports.hh"
#include "test-paths.hh"

namespace test {

Slapd::Slapd(const std::string &folder) : mFolder(folder) {
	// A port found free can be taken before slapd binds it: then others are tried.
	for (int attempt = 0; attempt < 3 && !mPort; ++attempt) {
		const int port = freePort(), securePort = freePort();
		mProcess = std::make_unique<ChildProcess>(std::vector<std::string>{TESTS_SOURCE_DIR "/services/run-services.sh",
		                                                                   "slapd", folder, std::to_string(port),
		                                                                   std::to_string(securePort)},
		                                          folder + "/slapd.log");
		// Both listeners must be up before either port is stored: a nonzero mPort ends the loop
		// and makes isRunning() true, so a half-started server is dropped and both ports are
		// chosen anew.
		if (mProcess->waitUntilListening(port) && mProcess->waitUntilListening(securePort)) {
			mPort = port;
			mSecurePort = securePort;
		} else {
			mProcess.reset();
		}
	}
}

Slapd::~Slapd() {
	mProcess.reset();
}

std::string Slapd::url() const {
	return "ldap://127.0.0.1:" + std::to_string(mPort);
}

std::string Slapd::secureUrl() const {
	return "ldaps://127.0.0.1:" + std::to_string(mSecurePort);
}

std::string Slapd::caFile() const {
	return mFolder + "/ca.crt";
}

std::string Slapd::log() const {
	return logText(mFolder + "/slapd.log");
}

} // namespace test
