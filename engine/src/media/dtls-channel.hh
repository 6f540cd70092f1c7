// DTLS-SRTP (RFC 5764) on the RTP and RTCP sockets of one stream (network thread): the packets whose first byte
// says DTLS (20 to 63, RFC 7983) are taken out of the flow by libre's DTLS, one handshake on each socket, as
// the client (a=setup:active) towards the address of the peer's SDP or as the server (passive) answering the
// clients that say hello. The peer's certificate must have the fingerprint its SDP signalled; a server keeps a
// few clients apart, and one from elsewhere than the peer's SDP address whose handshake fails or shows another
// certificate (a forged or damaged hello) is dropped without harm to the peer's own; the SRTP keys are exported
// from the handshake (use_srtp). Until the RTP socket's handshake has keyed SRTP the stream holds its media both
// ways, and RTCP until its own has. The outcome of the RTP socket's handshake (the suite, or why it failed,
// a wrong fingerprint and no answer within the time-out among the reasons) is reported once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dtls/identity.hh"
#include "logging/warning-throttle.hh"
#include "media/rtp-socket.hh"
#include "media/sdes.hh"

struct dtls_sock;
struct mbuf;
struct sa;
struct tls_conn;
struct tmr;
struct udp_sock;

namespace tessaron {
namespace media {

class DtlsChannel {
public:
	struct Outcome {
		bool secure = false;
		std::string suite;   // the SRTP suite, when secure
		std::string failure; // why it failed, when not secure
		// The peer's handshake failed (another certificate than its fingerprint says, among others): a sign of an
		// attack, never to go on in the clear. A handshake that never came is no such sign.
		bool begun = false;
	};
	using Handler = std::function<void(const Outcome &outcome)>;
	enum class Role { Active, Passive };

	// Null with error when the sockets cannot take DTLS. The stream is held from now on.
	static std::unique_ptr<DtlsChannel>
	create(RtpSocket &socket, std::shared_ptr<dtls::Identity> identity, Handler onOutcome, std::string &error);
	~DtlsChannel();
	DtlsChannel(const DtlsChannel &) = delete;
	DtlsChannel &operator=(const DtlsChannel &) = delete;

	// Starts the handshakes in our role, the peer's certificate to match the fingerprint ("sha-256 ..."): once;
	// later calls change nothing.
	void start(Role role, const std::string &peerFingerprint, const std::string &address, int port);
	bool started() const {
		return mStarted;
	}
	// The peer moved to another address, a pair ICE chose (once started): the association and its keys stay
	// (RFC 8842: a new 5-tuple needs no new association), its records go to and come from there.
	void move(const std::string &address, int port);
	bool done() const {
		return mReported;
	}
	// The keys the stream is to use now: held, then those of the handshake (or, failed, none).
	const SrtpKeys &keys() const {
		return mKeys;
	}
	// Failed before the peer's handshake began, without encryption being required: the stream goes on in the clear.
	void giveUp();

private:
	struct Component;
	// One handshake of a socket: ours with the peer as its client, or, as the server, one client's.
	struct Handshake {
		Component *component = nullptr;
		struct tls_conn *conn = nullptr;
		bool handshaken = false; // libre says the handshake is complete
		bool dropped = false;    // let go: its connection goes once libre is out of its handling
	};
	// One socket's handshakes.
	struct Component {
		DtlsChannel *channel = nullptr;
		bool rtcp = false;
		struct dtls_sock *sock = nullptr;
		std::vector<std::unique_ptr<Handshake>> handshakes;
		std::unique_ptr<struct sa> peer; // the peer's address, as its SDP says, once started
		bool ended = false;              // it gave checked keys, or failed
		bool applied = false;            // what it ended with was applied
		SrtpKeys keys;                   // when it gave keys
		std::string failure;             // when it failed
		bool begun = false;              // the peer's handshake failed
		std::string dropped;             // why the last handshake dropped was, for a time-out to tell
	};

	explicit DtlsChannel(RtpSocket &socket);
	bool listen(Component &component, struct udp_sock *udp, std::string &error);
	void connect(Component &component, const struct sa &peer);
	void keepAlive(Component &component, const struct sa &peer);
	static void onConnection(const struct sa *peer, void *arg);
	static void onEstablished(void *arg);
	static void onReceive(struct mbuf *mb, void *arg);
	static void onClosed(int err, void *arg);
	static void onTimeout(void *arg);
	static void onApply(void *arg);
	// A handshake ended well (keys), or not (why): the component's outcome is applied a moment later, outside
	// libre's handling of the socket (the SRTP helpers change). A failed handshake of a client that is not the
	// peer is dropped instead.
	void established(Handshake &handshake);
	void refused(Handshake &handshake, const std::string &why);
	// begun: the peer's own handshake failed (see Outcome).
	void failed(Component &component, const std::string &why, bool begun);
	void drop(Handshake &handshake);
	void apply();

	RtpSocket &mSocket;
	std::shared_ptr<dtls::Identity> mIdentity;
	Handler mOnOutcome;
	Component mRtp;
	Component mRtcp;
	std::string mPeerDigest; // SHA-256 of the peer's certificate, as signalled
	Role mRole = Role::Active;
	std::unique_ptr<struct tmr> mTimer;
	std::unique_ptr<struct tmr> mApply;
	std::vector<std::unique_ptr<Handshake>> mDropped; // freed by the next apply
	SrtpKeys mKeys;
	bool mStarted = false;
	bool mReported = false;
	log::WarningThrottle mWarnings{"media"}; // for the handshakes of others than the peer
};

} // namespace media
} // namespace tessaron
