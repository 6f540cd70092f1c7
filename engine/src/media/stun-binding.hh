// Where a media socket is reached from outside a NAT (network thread), through the socket itself: STUN binding
// requests (RFC 8489) to a STUN server give the address and port its NAT maps it to, and one request every 15 s
// keeps that mapping open while the object lives. With credentials, a relayed address on the server (TURN, RFC
// 8656, over UDP) instead, for NATs that let no peer in: the allocation is refreshed while the object lives, and
// the packets to and from the peers given a channel go through the server.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <re.h>

namespace tessaron {
namespace media {

class StunBinding {
public:
	// The first answer, once: the mapped (or relayed) address, or null when none came (the reason logged).
	using Found = std::function<void(const struct sa *address)>;
	// The long-term credentials of a relay (the password in the clear: the server's realm is known only from its
	// challenge).
	struct Relay {
		std::string username;
		std::string password;
	};

	// server: "host[:port]" (port 3478 by default), a name resolved through dnsc. found runs from a later turn of
	// the network loop, within a few seconds; the keep-alives go on until the object goes.
	static std::unique_ptr<StunBinding> start(struct udp_sock *socket,
	                                          const std::string &server,
	                                          struct dnsc *dnsc,
	                                          Found found,
	                                          const Relay *relay = nullptr);
	// The peer's packets are let through the relay and ours to it go there (a channel, RFC 8656 section 12);
	// nothing without a relay.
	void addPeer(const struct sa &peer);
	// Once found: the TURN client of the relay (null without one), and the address the server saw us at (null
	// when it said none).
	struct turnc *turn() const {
		return mTurn;
	}
	const struct sa *mapped() const {
		return mHaveMapped ? &mMapped : nullptr;
	}
	~StunBinding();
	StunBinding(const StunBinding &) = delete;
	StunBinding &operator=(const StunBinding &) = delete;

	// "host:port" and the port of a server as a NAT policy names it; false when it cannot be read.
	static bool parseServer(const std::string &server, std::string &host, uint16_t &port);

private:
	StunBinding() = default;
	void resolved(const struct sa &server);
	void finish(const struct sa *mapped, const std::string &why);
	static void onResolved(int err, const struct sa *server, void *arg);
	static void onMapped(int err, const struct sa *mapped, void *arg);
	static void onAllocated(int err,
	                        uint16_t code,
	                        const char *reason,
	                        const struct sa *relayed,
	                        const struct sa *mapped,
	                        const struct stun_msg *msg,
	                        void *arg);
	static void onTimeout(void *arg);

	struct udp_sock *mSocket = nullptr;
	std::string mServer;
	Found mFound;
	std::string mFailure = "no answer in time"; // what the timer reports
	struct stun_dns *mLookup = nullptr;
	struct stun_keepalive *mKeepAlive = nullptr;
	std::unique_ptr<Relay> mRelay;
	struct turnc *mTurn = nullptr;
	struct sa mMapped;
	bool mHaveMapped = false;
	struct tmr mTimer;
};

} // namespace media
} // namespace tessaron
