/*
 * Prepares certificates with one child process, then runs a TLS registrar in a second one that
 * lives as long as the object.
 */
#include "tls-registrar.hh"

#include "ports.hh"
#include "test-paths.hh"

namespace test {

TlsRegistrar::TlsRegistrar(const std::string &folder, const std::string &certificate) : mFolder(folder) {
	const std::string script = TESTS_SOURCE_DIR "/services/run-services.sh";
	int status = -1;
	ChildProcess certificates({script, "certificates", folder}, folder + "/certificates.log");
	// The certificates must be complete before the registrar is given their paths. On failure or
	// timeout mPort stays 0, so isRunning() is false and no registrar is started.
	if (!certificates.wait(kServiceStart, status) || status != 0) return;
	mPort = onFreePort([&](int port) {
		mProcess = std::make_unique<ChildProcess>(
		    std::vector<std::string>{script, "tls-registrar", folder, std::to_string(port),
		                             folder + "/" + certificate + ".crt", folder + "/" + certificate + ".key"},
		    folder + "/tls-registrar-" + certificate + ".log");
		if (mProcess->waitUntilListening(port)) return true;
		mProcess.reset();
		return false;
	});
}

std::string TlsRegistrar::uri() const {
	return "sip:127.0.0.1:" + std::to_string(mPort) + ";transport=tls";
}

std::string TlsRegistrar::caFile() const {
	return mFolder + "/ca.crt";
}

} // namespace test
