// The ICE agent of one media socket of a call (RFC 8445, full mode, network thread) over libre's icem: our host
// candidate, the server-reflexive and relayed ones the STUN/TURN server gave, our credentials for the SDP; the
// peer's ICE attributes read from its SDP; the connectivity checks (the offerer controls them and nominates); and
// the pair chosen, which the stream then follows while the peer's consent to it lasts. One component: RTCP goes with
// RTP (a=rtcp-mux, RFC 5761), which ICE calls offer; a peer that keeps RTCP apart checks only RTP (or none: libre-based
// peers then do no ICE). The agents of a call's streams share its credentials and tie-breaker (the SDP states them
// once, for the session).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <re.h>

#include "media/ice-attributes.hh"

namespace tessaron {
namespace media {

class IceAgent {
public:
	// The checks ended: the pair chosen (its remote address, and each side's candidate type, "host", "srflx",
	// "prflx" or "relay"), or none with the reason. update: the controlling agent chose another address than the
	// one its SDP stated, which a re-INVITE tells the peer.
	struct Outcome {
		bool chosen = false;
		std::string localType;
		std::string remoteType;
		struct sa remote;
		bool relayed = false; // the local candidate is the relay: the stream goes through the TURN server
		bool update = false;
		std::string reason;
	};
	using Done = std::function<void(const Outcome &outcome)>;
	// Our ufrag, password and tie-breaker, one set for the call.
	struct Identity {
		std::string ufrag;
		std::string pwd;
		uint64_t tiebreaker = 0;
		static Identity fresh();
	};

	// host: the address and port of the socket as a peer on the same network reaches it; area: where its records
	// go ("media" for the audio, "video"). Null (with error) when libre refuses.
	static std::unique_ptr<IceAgent> create(struct udp_sock *socket,
	                                        const struct sa &host,
	                                        bool controlling,
	                                        Done done,
	                                        std::string &error,
	                                        const Identity &identity = Identity::fresh(),
	                                        const std::string &area = "media");
	~IceAgent();
	IceAgent(const IceAgent &) = delete;
	IceAgent &operator=(const IceAgent &) = delete;

	// Candidates the STUN or TURN server gave (before describe()): the mapped address, and the relayed one with the
	// TURN client that holds it (the agent checks through it, and keeps a reference).
	void addReflexive(const struct sa &mapped);
	void addRelayed(const struct sa &relayed, struct turnc *turn);
	IceDescription describe() const;

	// Reads the peer's attributes (once: an ICE restart takes another agent) and starts the checks.
	// peerDefault: the address its SDP's c= and m= lines state. False when the peer does not do ICE (no
	// credentials or candidates, its default address among none of them, or attributes libre refuses): the call
	// then uses the default addresses.
	bool start(const IcePeerAttributes &peer, const struct sa &peerDefault);
	bool started() const {
		return mStarted;
	}
	// Once started: the peer's SDP restarts ICE (RFC 8445 section 9), its credentials other than those of the
	// checks.
	bool restartedBy(const IcePeerAttributes &peer) const;
	bool finished() const {
		return mFinished;
	}
	const Outcome &outcome() const {
		return mOutcome;
	}
	// Stops using the relay when the pair chosen does not (its allocation can then go).
	void releaseRelay();
	// Consent freshness (RFC 7675), once a pair is chosen: a check on it every 4 to 6 s (the controlling agent's
	// first at once), answered with the peer's password; with no answer for kConsentLapseMs, consent is lost (lost
	// runs once, from a timer of the loop, and the media must stop). The controlled agent follows the pair the
	// controlling one uses, which its consent checks show: libre's controlled agent may choose another pair than
	// the one nominated (its checks and the peer's passed on different pairs), and a key exchange (DTLS) needs
	// both ends on one. settled runs once (from a timer) when the pair is the one both use: on the first consent
	// check of the peer, or kSettleWaitMs after the choice without one (a peer that keeps no consent).
	void keepConsent(std::function<void()> lost, std::function<void()> settled);
	bool settled() const {
		return mSettled;
	}
	static constexpr uint64_t kSettleWaitMs = 2000;
	bool consentLost() const {
		return mConsentLost;
	}
	static constexpr uint64_t kConsentLapseMs = 30000;

private:
	IceAgent() = default;
	static void onChecked(int err, bool update, void *arg);
	void scheduleConsent();
	static void onConsentDue(void *arg);
	static void onConsentAnswer(int err, uint16_t code, const char *reason, const struct stun_msg *msg, void *arg);
	static bool onSend(int *err, struct sa *destination, struct mbuf *packet, void *arg);
	static bool onReceive(struct sa *source, struct mbuf *packet, void *arg);
	static void onSettled(void *arg);
	void settle(const struct sa *peer);
	// The peer's ufrag and password (those of the media line stand for the session's), and its candidates.
	static size_t credentialsOf(const IcePeerAttributes &peer, std::string &ufrag, std::string &pwd);

	struct icem *mIcem = nullptr;
	struct sa mHost;
	struct sa mMapped;
	struct sa mRelayed;
	bool mHaveMapped = false;
	bool mHaveRelayed = false;
	bool mStarted = false;
	bool mFinished = false;
	bool mPeerRejected = false;
	Identity mIdentity;
	std::string mArea;
	Outcome mOutcome;
	Done mDone;
	struct udp_sock *mSocket = nullptr;
	// The peer's credentials from its SDP, for the consent checks.
	std::string mPeerUfrag;
	std::string mPeerPwd;
	struct tmr mConsentTimer;
	struct stun_ctrans *mConsentCheck = nullptr;
	uint64_t mConsentAt = 0; // when consent was last given (tmr_jiffies)
	bool mConsentLost = false;
	std::function<void()> mLost;
	// The peer's consent checks, seen until the pair is settled.
	struct udp_helper *mWatch = nullptr;
	bool mSettled = false;
	std::function<void()> mSettledHandler;
	struct tmr mSettleTimer;
};

} // namespace media
} // namespace tessaron
