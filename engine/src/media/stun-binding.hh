// Where a media socket is reached from outside a NAT (network thread), through the socket itself: STUN binding
// requests (RFC 8489) to a STUN server give the address and port its NAT maps it to, and one request every 15 s
// keeps that mapping open while the object lives. With credentials, a relayed address on the server (TURN, RFC
// 8656, over UDP) instead, for NATs that let no peer in: the allocation is refreshed while the object lives, and
// the packets to and from the peers given a channel go through the server. The relay is our TurnClient, which
// answers with the stored key as well as with the password; for ICE it is libre's TURN client, the only one
// through which libre's ICE agent checks a relayed candidate, and which needs the password in the clear; one that
// gave no relay leaves the socket. Addresses no peer can send to are never taken.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <re.h>

#include "auth/credentials.hh"
#include "media/turn-client.hh"

namespace tessaron {
namespace media {

class StunBinding {
public:
	// The first answer, once: the mapped (or relayed) address, or null when none came (the reason logged).
	using Found = std::function<void(const struct sa *address)>;
	// server: as parseServer reads it, a name resolved through dnsc. found runs from a later turn of the network
	// loop, within a few seconds; the keep-alives go on until the object goes. forIce: the relay is for an ICE agent
	// (relay->password must be set). A relay not for ICE on a server over TLS (parseServer) is reached over TLS, with
	// the context tlsFor gives for the server's host. area: where its records go ("media" for the audio, "video").
	static std::unique_ptr<StunBinding> start(struct udp_sock *socket,
	                                          const std::string &server,
	                                          struct dnsc *dnsc,
	                                          Found found,
	                                          const Credentials *relay = nullptr,
	                                          bool forIce = false,
	                                          std::function<struct tls *(const std::string &host)> tlsFor = nullptr,
	                                          const std::string &area = "media");
	// The peer's packets are let through the relay and ours to it go there (a channel, RFC 8656 section 12);
	// nothing without a relay.
	void addPeer(const struct sa &peer);
	// Once found, with a relay: the relay ended against our will (its refresh refused, the stream to the server
	// closed); lost runs once, from the network loop, with why, and nothing of the binding runs after it.
	void whenLost(std::function<void(const std::string &why)> lost);
	// Once found: whether there is a relay, libre's TURN client of an ICE agent's relay (null without one), and
	// the address the server saw us at (null when it said none).
	bool relayed() const {
		return mTurn || mIceTurn;
	}
	struct turnc *iceTurn() const {
		return mIceTurn;
	}
	const struct sa *mapped() const {
		return mHaveMapped ? &mMapped : nullptr;
	}
	~StunBinding();
	StunBinding(const StunBinding &) = delete;
	StunBinding &operator=(const StunBinding &) = delete;

	// The host and port of a server as a NAT policy names it, and whether it is reached over TLS; false when it
	// cannot be read. "host[:port]" (port 3478; TLS at port 5349), or a URI whose scheme chooses the transport
	// (RFC 7064, RFC 7065): "stun:" and "turn:" (UDP, port 3478), "stuns:" and "turns:" (TLS, port 5349).
	static bool parseServer(const std::string &server, std::string &host, uint16_t &port, bool &tls);

private:
	StunBinding() = default;
	void resolved(const struct sa &server);
	void finish(const struct sa *mapped, const std::string &why);
	static void onResolved(int err, const struct sa *server, void *arg);
	static void onMapped(int err, const struct sa *mapped, void *arg);
	void allocated(const struct sa *relayed, const struct sa *mapped, const std::string &failure);
	static void onIceAllocated(int err,
	                           uint16_t code,
	                           const char *reason,
	                           const struct sa *relayed,
	                           const struct sa *mapped,
	                           const struct stun_msg *msg,
	                           void *arg);
	static void onLeftOver(void *arg);
	static void onUnallocated(void *arg);
	static void onIceLost(void *arg);
	static void onTimeout(void *arg);

	struct udp_sock *mSocket = nullptr;
	std::string mServer;
	std::string mArea;
	Found mFound;
	std::function<void(const std::string &why)> mLost;
	std::string mFailure = "no answer in time"; // what the timer reports
	struct stun_dns *mLookup = nullptr;
	struct stun_keepalive *mKeepAlive = nullptr;
	std::unique_ptr<Credentials> mRelay;
	bool mForIce = false;
	TurnClient::TlsFor mTlsFor;
	std::unique_ptr<TurnClient> mTurn;
	struct turnc *mIceTurn = nullptr;
	struct turnc *mUnallocated = nullptr; // libre's client that gave no relay, released from the loop
	// libre's client got 437 for its Allocate: ours releases the allocation left on our address, once, and it is
	// asked for again a few times.
	struct sa mServerAddress;
	std::unique_ptr<TurnClient> mLeftOver;
	bool mReleasedLeftOver = false;
	int mLeftOverChecks = 0;
	struct tmr mRetryTimer;
	struct sa mMapped;
	bool mHaveMapped = false;
	struct tmr mTimer;
};

} // namespace media
} // namespace tessaron
