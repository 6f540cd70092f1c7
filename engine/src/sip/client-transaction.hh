// One out-of-dialog request of a RequestChannel in the network thread: built and sent through libre, sent
// again with credentials when challenged, given up after its own time-out, reported once as a SipResponse.
#pragma once

#include <re.h>

#include <functional>
#include <memory>
#include <string>

#include "sip/keep-alives.hh"
#include "sip/next-hops.hh"
#include "sip/request-channel.hh"
#include "sip/tls-verification.hh"

namespace tessaron {

// What the transactions of one SIP stack share (network thread).
struct TransactionContext {
	struct sip *sip = nullptr;
	NextHops hops;
	KeepAlives keepAlives;
	uint32_t keepAlivePeriodMs = 0;
	TlsVerification *tls = nullptr; // the check of the TLS connections, when certificates are verified
};

class ClientTransaction {
public:
	using Done = std::function<void(const SipResponse &)>;

	ClientTransaction(TransactionContext &context,
	                  std::shared_ptr<RequestChannel> channel,
	                  OutgoingRequest request,
	                  std::string userAgent,
	                  uint64_t timeoutMs,
	                  Done done);
	~ClientTransaction();
	ClientTransaction(const ClientTransaction &) = delete;
	ClientTransaction &operator=(const ClientTransaction &) = delete;

	void start();

private:
	void send();
	void complete(SipResponse response);
	static int onSend(enum sip_transp tp, const struct sa *src, const struct sa *dst, struct mbuf *mb, void *arg);
	static void onResponse(int err, const struct sip_msg *msg, void *arg);
	static void onTimeout(void *arg);

	TransactionContext &mContext;
	std::shared_ptr<RequestChannel> mChannel;
	OutgoingRequest mRequest;
	std::string mUserAgent;
	uint64_t mTimeoutMs;
	Done mDone;
	struct sip_request *mPending = nullptr;
	struct tmr mTimer;
	std::string mLocalAddress;
	std::string mFirstHop; // the host the request goes to first
	TransportType mTransport = TransportType::Udp;
	bool mOverTcp = false;  // its size moved it from UDP to TCP
	bool mUdpAgain = false; // over UDP all the same: TCP failed
};

} // namespace tessaron
