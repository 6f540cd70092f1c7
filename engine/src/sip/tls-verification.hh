// Verification of TLS server certificates for the SIP stack: libre's client does not verify them by itself.
// The chain must lead to the root CA (or the system store) and, when host checking is on, the certificate
// must be issued to the host the connection was opened for (RFC 5922: the host of the request's first hop,
// as the request names it, not the address the DNS gave). libre's SIP transport says not which request a
// connection is opened for; it opens it while the request is being sent, though, in the same turn of the
// loop: whoever sends says first which host it sends to (expect), and the connection made next takes that
// host. A host expected in a turn that opened no connection (libre waits for the DNS, for a call or a
// subscription) is awaited for the time a transaction lasts: a connection libre opens later on its own takes
// the hosts awaited then. Only one that no request of ours awaits (libre reconnecting for a dialog) is checked
// against the hosts the accounts use.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

struct tls;
struct tmr;
struct x509_store_ctx_st;

namespace tessaron {

class TlsVerification {
public:
	using Hosts = std::function<std::set<std::string>()>;

	TlsVerification(bool verifyChain, bool verifyHost, Hosts hosts);
	~TlsVerification();
	TlsVerification(const TlsVerification &) = delete;
	TlsVerification &operator=(const TlsVerification &) = delete;

	// Network thread; rootCa empty, or the system's own bundle, = the system store. False (error set) when the CA
	// file is unusable.
	bool install(struct tls *tls, const std::string &rootCa, std::string &error);
	// Network thread: the next TLS connection opened in this turn of the loop is for host (lower case, an IP
	// literal without brackets); "" forgets it, and a host no connection took is awaited.
	void expect(const std::string &host);
	static constexpr uint64_t kAwaitedMs = 32000;

private:
	friend struct TlsConnections;
	static int onVerify(int preverified, struct x509_store_ctx_st *store);
	static void onTurnEnd(void *arg);
	// The expected host went unused: a connection may come for it after a DNS answer.
	void await();
	// The hosts a connection opened now is for: the one expected, else those awaited; empty when none.
	std::vector<std::string> hostsNow();
	void forgetAwaitedBefore(uint64_t now);

	bool mVerifyChain;
	bool mVerifyHost;
	Hosts mHosts;
	std::string mExpected;
	std::map<std::string, uint64_t> mAwaited; // host -> until when (tmr_jiffies)
	struct tmr *mTurnEnd;
};

} // namespace tessaron
