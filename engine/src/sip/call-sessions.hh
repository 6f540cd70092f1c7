// The INVITE sessions of one core: what they share (the SIP stack, the RTP port range, the time-out of an
// INVITE nothing answers, the limit of calls) and the reception of new INVITEs in the network thread. An
// INVITE to one of our users, within the limit, whose offer we can answer opens a session (180 Ringing sent)
// handed to the engine thread; otherwise it gets 404, 486 or 488 and no session.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dtls/identity.hh"
#include "sip/call-session.hh"
#include "sip/sip-stack.hh"
#include "zrtp/cache.hh"

namespace tessaron {

class CallSessions : public std::enable_shared_from_this<CallSessions> {
public:
	struct Settings {
		int maxCalls = 10;
		uint16_t rtpMinPort = 7078; // audio
		uint16_t rtpMaxPort = 7178;
		uint16_t videoMinPort = 9078;
		uint16_t videoMaxPort = 9178;
		std::string bindAddress; // media sockets bind to it; "" = every interface
		uint64_t inviteTimeoutMs = 8000;
		bool followRedirects = true;       // a 3xx to our INVITE calls its first Contact (at most kMaxRedirects times)
		std::string allow;                 // the Allow header line
		std::vector<SdpCodec> codecs;      // what incoming calls are offered and accept
		std::vector<SdpCodec> videoCodecs; // likewise for video; none: incoming video lines are refused
		SrtpPolicy srtp;                   // what incoming calls offer and require of SRTP
		std::shared_ptr<zrtp::Cache> zrtpCache;       // none: calls take no ZRTP
		std::string zrtpClientId;                     // what our ZRTP Hello says we are
		std::shared_ptr<dtls::Identity> dtlsIdentity; // none: calls take no DTLS-SRTP
	};
	// Engine thread: a session opened for an incoming INVITE, with the event describing it (callId, message).
	using IncomingHandler = std::function<void(const std::shared_ptr<CallSession> &, const CallSession::Event &)>;

	// Takes the stack's INVITEs: make it before the stack starts.
	CallSessions(SipStack &stack, IncomingHandler onIncoming);

	// ---- engine thread
	void start(const Settings &settings);
	// Ends every session at once (CANCEL, BYE, or 503 for an unanswered INVITE); no event follows, and the
	// sessions let go afterwards have nothing left to do.
	void stop();
	// The codecs incoming calls take from now on.
	void setCodecs(std::vector<SdpCodec> codecs);
	// The video codecs incoming calls take from now on (none: their video lines are refused).
	void setVideoCodecs(std::vector<SdpCodec> codecs);
	// The SRTP policy incoming calls follow from now on.
	void setSrtp(SrtpPolicy srtp);
	// The ZRTP cache calls use from now on (none: no ZRTP).
	void setZrtpCache(std::shared_ptr<zrtp::Cache> cache);
	bool started() const {
		return mStarted;
	}
	const ProtocolContext &context() const {
		return mStack.context();
	}

	// ---- network thread
	SipStack &stack() const {
		return mStack;
	}
	const Settings &settings() const {
		return mSettings;
	}
	bool running() const {
		return mRunning;
	}
	void add(const std::shared_ptr<CallSession::Net> &net);
	// The registry's hold on the session, for the caller to let go.
	std::shared_ptr<CallSession::Net> remove(CallSession::Net *net);

private:
	void onInvite(const struct sip_msg *msg);
	void onRedirect(const struct sip_msg *msg);

	SipStack &mStack;
	IncomingHandler mOnIncoming;
	// Written in the engine thread; read also where a session is let go, which may be the network thread.
	std::atomic<bool> mStarted{false};
	Settings mSettings;
	bool mRunning = false;
	std::map<CallSession::Net *, std::shared_ptr<CallSession::Net>> mLive;
};

} // namespace tessaron
