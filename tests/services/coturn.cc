#include "coturn.hh"

#include "ports.hh"
#include "test-paths.hh"

namespace test {

Coturn::Coturn(const std::string &folder, const std::string &host) : mFolder(folder), mHost(host) {
	// A port found free can be taken before coturn binds it: then another one is tried.
	for (int attempt = 0; attempt < 3 && !mPort; ++attempt) {
		const int port = freePort();
		mProcess =
		    std::make_unique<ChildProcess>(std::vector<std::string>{TESTS_SOURCE_DIR "/services/run-services.sh",
		                                                            "coturn", folder, std::to_string(port), host},
		                                   folder + "/coturn.log");
		// It answers on TCP once its UDP listener is up too.
		if (mProcess->waitUntilListening(port, std::chrono::seconds(10), host.c_str()))
			mPort = port;
		else
			mProcess.reset();
	}
}

Coturn::~Coturn() {
	mProcess.reset();
}

std::string Coturn::server() const {
	return mHost + ":" + std::to_string(mPort);
}

std::string Coturn::log() const {
	return logText(mFolder + "/coturn.log");
}

} // namespace test
