#include "kamailio.hh"

#include <fstream>
#include <sstream>
#include <thread>

#include "ports.hh"

namespace test {

Kamailio::Kamailio(const std::string &folder, const std::string &algorithm) : mFolder(folder) {
	// A port found free can be taken before kamailio binds it: then another one is tried.
	for (int attempt = 0; attempt < 3 && !mPort; ++attempt) {
		const int port = freePort();
		mProcess = std::make_unique<ChildProcess>(std::vector<std::string>{TESTS_SOURCE_DIR "/services/run-services.sh",
		                                                                   "kamailio", folder, std::to_string(port),
		                                                                   algorithm},
		                                          folder + "/kamailio.log");
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (std::chrono::steady_clock::now() < deadline && mProcess->running()) {
			if (acceptsConnections(port)) {
				mPort = port;
				break;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		if (!mPort) mProcess.reset();
	}
}

Kamailio::~Kamailio() {
	mProcess.reset();
}

std::string Kamailio::uri(const std::string &transport) const {
	const std::string base = "sip:127.0.0.1:" + std::to_string(mPort);
	return transport == "udp" ? base : base + ";transport=" + transport;
}

std::string Kamailio::log() const {
	std::ifstream in(mFolder + "/kamailio.log");
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

} // namespace test
