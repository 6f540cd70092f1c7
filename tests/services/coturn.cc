#include "coturn.hh"

#include "ports.hh"
#include "test-paths.hh"

namespace test {

Coturn::Coturn(
    const std::string &folder, const std::string &host, bool tls, bool relaysToHomes, int allocationsPerUser) :
    mFolder(folder),
    mHost(host) {
	const std::string script = TESTS_SOURCE_DIR "/services/run-services.sh";
	std::vector<std::string> certificates;
	if (tls) {
		int status = -1;
		ChildProcess made({script, "certificates", folder}, folder + "/certificates.log");
		if (!made.wait(kServiceStart, status) || status != 0) return;
		certificates.push_back(folder);
	}
	// A port found free can be taken before coturn binds it: then another one is tried.
	for (int attempt = 0; attempt < 3 && !mPort; ++attempt) {
		const int port = freePort();
		std::vector<std::string> command{script, "coturn", folder, std::to_string(port), host};
		command.insert(command.end(), certificates.begin(), certificates.end());
		if (relaysToHomes || allocationsPerUser > 0) {
			if (certificates.empty()) command.push_back("");
			command.push_back(relaysToHomes ? "homes" : "");
		}
		if (allocationsPerUser > 0) command.push_back(std::to_string(allocationsPerUser));
		mProcess = std::make_unique<ChildProcess>(command, folder + "/coturn.log");
		// It answers on TCP once its UDP listener is up too.
		if (mProcess->waitUntilListening(port, kServiceStart, host.c_str()))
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
