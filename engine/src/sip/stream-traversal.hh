// How a peer across NATs reaches one media stream of a call (network thread), through the stream's RTP socket: the
// address a STUN server sees the socket at, or its relay on the TURN server, stated on the stream's line of the SDP
// and kept open while the object lives; with ICE, the stream's own agent: its candidates on the line, its checks once
// the peer's SDP came, and the pair chosen, which the stream then follows (the relay goes when that pair does not use
// it). Each stream of a call has its own: a relay or checks that fail for one leave the others as they are. ICE
// restarts (RFC 8445 section 9) with the call's new credentials: another agent on the socket, whose checks choose
// the pair the stream follows next; until they chose, the stream stays on the former pair.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <re.h>

#include "auth/credentials.hh"
#include "media/ice-agent.hh"
#include "media/stun-binding.hh"
#include "net/address-text.hh"
#include "sip/sdp-session.hh"

namespace tessaron {

class SipStack;

class StreamTraversal {
public:
	// What the account's NAT policy asks of the call's streams.
	struct Policy {
		std::string server;                 // the STUN (and TURN) server, "host[:port]"; "" for none
		bool stun = false;                  // the mapped address is taken
		bool ice = false;                   // the line carries candidates and they are checked
		const Credentials *relay = nullptr; // a relay on the server with these; null for none
	};

	// area: where the records of the stream go ("media" for the audio, "video"). known runs once the server's first
	// answer came (or none in time) and the line states where the stream is reached; checked once the agent's checks
	// ended, with or without a pair, again once the pair both ends use is settled, and again when the peer's consent
	// on it lapsed. Both run from the network loop, out of the STUN and ICE handlers.
	// relayLost runs (from the loop) when the line's relay was lost mid-call: without ICE another is asked for once
	// and the line states it (reallocated), or else the line states the stream's own address, its NAT's or its
	// local one; either way the next offer tells the peer. With ICE, relayLost(false) runs at once: the call
	// restarts ICE (restart), which gathers a new relay.
	StreamTraversal(SdpSession &sdp,
	                SdpSession::Line line,
	                std::string area,
	                std::function<void()> known,
	                std::function<void()> checked,
	                std::function<void(bool reallocated)> relayLost);
	~StreamTraversal();
	StreamTraversal(const StreamTraversal &) = delete;
	StreamTraversal &operator=(const StreamTraversal &) = delete;

	// host: the socket's address as a peer on the same network reaches it.
	void start(struct udp_sock *socket,
	           const struct sa &host,
	           bool controlling,
	           const media::IceAgent::Identity &identity,
	           const Policy &policy,
	           SipStack &stack);
	// The server's first answer is still awaited.
	bool pending() const {
		return mPending;
	}
	// The peer's SDP came: its attributes of the line start the checks (once; once the server answered).
	void startChecks();
	// ICE again with the call's new credentials: a new agent, whose checks start with the peer's next SDP.
	// regather: the candidates are gathered again (pending() until the server answered: another relay, the former
	// one being lost); else the stream's own are taken again at once (to answer the peer's restart).
	void restart(const media::IceAgent::Identity &identity, bool regather);
	// The peer's last SDP restarts ICE on the line (other credentials than its checks run with).
	bool peerRestarts() const;
	// The stream holds a relay on the server.
	bool relayed() const {
		return mStun && mStun->relayed();
	}
	// The checks started and have not ended, or the pair both ends use is not settled yet.
	bool checking() const {
		return mIce && mIce->started() &&
		       (!mIce->finished() || (mIce->outcome().chosen && !mIce->consentLost() && !mIce->settled()));
	}
	// The controlling agent chose another address than the line stated (once: the next offer tells the peer).
	bool takeUpdate();
	// The peer's packets come through the relay and ours go there (its address from the SDP).
	void addPeer(const std::string &address, int port);
	// Why the stream has no way to a peer that does ICE: its checks found no pair, or its consent lapsed; "" while
	// it has one (or the peer does no ICE: the SDP's addresses then).
	std::string pathFailure() const;
	// The stream's settings pointed at the pair the checks chose, RTCP as the line agreed; with ICE the stream
	// does not follow where the peer's packets come from (through a relay that is no way back), nor moves to
	// another source than the one it latched on (the pair once chosen). Without a way (pathFailure) nothing is
	// sent (RFC 8445 section 8, RFC 7675 section 5.1).
	template <class Settings> void aim(Settings &settings, bool rtcpMux) const {
		settings.rtcpMux = rtcpMux;
		settings.followPeer = !(mIce && mIce->started()) && !mFormerPair;
		if (!pathFailure().empty()) settings.send = false;
		const struct sa *pair =
		    mIce && mIce->finished() && mIce->outcome().chosen ? &mIce->outcome().remote : mFormerPair.get();
		if (!pair) return;
		settings.remoteAddress = net::hostText(*pair);
		settings.remotePort = sa_port(pair);
		settings.icePair = true;
	}

private:
	void createAgent(const media::IceAgent::Identity &identity);
	void gather();
	void found(const struct sa *address, bool reflexive);
	void watchRelay();
	void reallocated(const struct sa *address);
	static void onRelayLost(void *arg);
	static void onRelayMoved(void *arg);
	void describe();
	static void onKnown(void *arg);
	static void onChecked(void *arg);
	static void onConsentLost(void *arg);

	SdpSession &mSdp;
	const SdpSession::Line mLine;
	const std::string mArea;
	std::function<void()> mKnown;
	std::function<void()> mChecked;
	std::function<void(bool reallocated)> mRelayLost;
	// What another relay is asked for with, once.
	struct udp_sock *mSocket = nullptr;
	struct sa mHost;
	bool mControlling = false;
	Policy mPolicy;
	SipStack *mStack = nullptr;
	std::unique_ptr<struct sa> mPeer; // the peer the relay lets through
	bool mReallocated = false;        // another relay was asked for
	std::string mRelayFailure;
	struct tmr mRelayTimer;
	std::unique_ptr<media::StunBinding> mStun;
	std::unique_ptr<media::IceAgent> mIce;
	// The candidates the server gave, for an agent after a restart.
	std::unique_ptr<struct sa> mMapped;
	std::unique_ptr<struct sa> mRelayed;
	// The pair chosen before ICE restarted, until the new agent's checks ended.
	std::unique_ptr<struct sa> mFormerPair;
	bool mPending = false;
	bool mChecksWanted = false;
	bool mUpdateTaken = false;
	struct tmr mKnownTimer;
	struct tmr mCheckedTimer;
	struct tmr mConsentTimer;
};

} // namespace tessaron
