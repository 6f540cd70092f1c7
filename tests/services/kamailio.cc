/*
 * Launches the server script on one free port after another until its process listens there, and
 * keeps that process for the object's life. The port found is what uri() builds its addresses
 * from.
 */
#include "kamailio.hh"

#include "ports.hh"
#include "test-paths.hh"

namespace test {

Kamailio::Kamailio(const std::string &folder,
                   const std::string &algorithm,
                   int relayOfferPort,
                   int relayAnswerPort,
                   const std::string &host) :
    mFolder(folder),
    mHost(host) {
	mPort = onFreePort([&](int port) {
		// Each attempt passes its own port to the script and truncates the log, so the log tells
		// of the last attempt only.
		mProcess = std::make_unique<ChildProcess>(std::vector<std::string>{TESTS_SOURCE_DIR "/services/run-services.sh",
		                                                                   "kamailio", folder, std::to_string(port),
		                                                                   algorithm, std::to_string(relayOfferPort),
		                                                                   std::to_string(relayAnswerPort), host},
		                                          folder + "/kamailio.log");
		if (mProcess->waitUntilListening(port, kServiceStart, host.c_str())) return true;
		// The failed process is stopped before another port is tried.
		mProcess.reset();
		return false;
	});
}

Kamailio::~Kamailio() {
	mProcess.reset();
}

std::string Kamailio::uri(const std::string &transport) const {
	const std::string base = "sip:" + mHost + ":" + std::to_string(mPort);
	return transport == "udp" ? base : base + ";transport=" + transport;
}

std::string Kamailio::log() const {
	return logText(mFolder + "/kamailio.log");
}

} // namespace test
