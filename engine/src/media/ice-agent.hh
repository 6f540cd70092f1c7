// The ICE agent of one media socket of a call (RFC 8445, full mode, network thread) over libre's icem: our host
// candidate, the server-reflexive and relayed ones the STUN/TURN server gave, our credentials for the SDP; the
// peer's ICE attributes read from its SDP; the connectivity checks (the offerer controls them and nominates); and
// the pair chosen, which the stream then follows. One component: RTCP goes with RTP (a=rtcp-mux, RFC 5761), which
// ICE calls offer; a peer that keeps RTCP apart checks only RTP (or none: libre-based peers then do no ICE). The
// agents of a call's streams share its credentials and tie-breaker (the SDP states them once, for the session).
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

	// Reads the peer's attributes (once: later ones are an ICE restart, which is not done) and starts the checks.
	// peerDefault: the address its SDP's c= and m= lines state. False when the peer does not do ICE (no
	// credentials or candidates, its default address among none of them, or attributes libre refuses): the call
	// then uses the default addresses.
	bool start(const IcePeerAttributes &peer, const struct sa &peerDefault);
	bool started() const {
		return mStarted;
	}
	bool finished() const {
		return mFinished;
	}
	const Outcome &outcome() const {
		return mOutcome;
	}
	// Stops using the relay when the pair chosen does not (its allocation can then go).
	void releaseRelay();

private:
	IceAgent() = default;
	static void onChecked(int err, bool update, void *arg);
	static void onPace(void *arg);

	struct icem *mIcem = nullptr;
	struct tmr mPacer;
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
};

} // namespace media
} // namespace tessaron
