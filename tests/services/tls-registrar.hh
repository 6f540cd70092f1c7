// A registrar over TLS for the tests (sip_tls_registrar.py through run-services.sh) that accepts every
// REGISTER, presenting a certificate signed by a test CA made in the given folder (once per folder):
// "server" (issued to 127.0.0.1 and localhost) or "other" (issued to other.test only). Stopped when the
// object goes.
#pragma once

#include <memory>
#include <string>

#include "child-process.hh"

namespace test {

class TlsRegistrar {
public:
	TlsRegistrar(const std::string &folder, const std::string &certificate);

	bool isRunning() const {
		return mPort != 0;
	}
	// "sip:127.0.0.1:<port>;transport=tls"
	std::string uri() const;
	// The test CA's certificate (PEM), the root CA that trusts the registrar.
	std::string caFile() const;

private:
	std::string mFolder;
	int mPort = 0;
	std::unique_ptr<ChildProcess> mProcess;
};

} // namespace test
