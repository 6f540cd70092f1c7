// Verification of TLS server certificates for the SIP stack: libre's client does not verify them by itself.
// The chain must lead to the root CA (or the system store) and, when host checking is on, the certificate
// must be issued to one of the hosts the accounts use: libre's SIP transport offers no per-connection hook
// to learn which one a connection was opened for.
#pragma once

#include <functional>
#include <set>
#include <string>

struct tls;
struct x509_store_ctx_st;

namespace tessaron {

class TlsVerification {
public:
	using Hosts = std::function<std::set<std::string>()>;

	TlsVerification(bool verifyChain, bool verifyHost, Hosts hosts);
	// Network thread; rootCa empty = the system store. False (error set) when the CA file is unusable.
	bool install(struct tls *tls, const std::string &rootCa, std::string &error);

private:
	static int onVerify(int preverified, struct x509_store_ctx_st *store);

	bool mVerifyChain;
	bool mVerifyHost;
	Hosts mHosts;
};

} // namespace tessaron
