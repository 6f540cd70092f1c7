// A relayed address on a TURN server (RFC 8656) for a UDP media socket (network thread), on libre's STUN layer.
// The Allocate is answered to the server's challenge with the long-term key: MD5(user:realm:password), which is
// the stored hash of the user's credentials when their realm is the server's, so no clear password is needed.
// The allocation is refreshed before it runs out and released when the object goes. Each peer gets a channel
// (which also lets its packets in); until the server confirms it, our packets go as Send indications. Through a
// helper of the socket, our packets to a peer leave for the server, and the server's channel data and Data
// indications come up the socket as the peer's own packets. When the server does not answer over UDP, the client
// reaches it over TCP instead (RFC 8656 section 3.1; the relay itself stays UDP): STUN messages and channel data
// (padded to 4 bytes) are framed on the stream, and what comes from the peers there is handed to the media socket
// from a loopback socket of the client's, which the helper reads as the server's. Answers that cannot be trusted or
// used end the allocation with the reason; nothing waits on them for long. Over TLS (a TLS context given), the
// client goes to TCP at once and starts TLS on it.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <re.h>

#include "auth/credentials.hh"

namespace tessaron {
namespace media {

class TurnClient {
public:
	// The first outcome, once: the relayed address and the one the server saw us at (null when it said none), or
	// no relayed address and why.
	using Allocated =
	    std::function<void(const struct sa *relayed, const struct sa *mapped, const std::string &failure)>;
	// The TLS context of a connection to the server, asked for just before it is opened (it may check the
	// server's certificate against the host of the connection opened next); null when there is none.
	using TlsFor = std::function<struct tls *()>;

	// layer: where its helper sits among the socket's (below those that read media). allocated runs from the
	// network loop, never from here.
	static std::unique_ptr<TurnClient> allocate(struct udp_sock *socket,
	                                            int layer,
	                                            const struct sa &server,
	                                            const Credentials &credentials,
	                                            Allocated allocated,
	                                            TlsFor tlsFor = nullptr);
	// Only the release of an allocation left on the socket's address and port by an earlier client of the same
	// port (one that asks for it then gets 437): released runs once it is done, with no relayed address.
	static std::unique_ptr<TurnClient> releaseLeftOver(struct udp_sock *socket,
	                                                   int layer,
	                                                   const struct sa &server,
	                                                   const Credentials &credentials,
	                                                   Allocated released);
	~TurnClient();
	TurnClient(const TurnClient &) = delete;
	TurnClient &operator=(const TurnClient &) = delete;

	// Once allocated: the allocation ended against our will (a refresh refused or unanswered, the stream to the
	// server closed); lost runs once, from the network loop, with why.
	void whenLost(std::function<void(const std::string &why)> lost) {
		mLost = std::move(lost);
	}

	// Our packets to the peer go through the relay, and its packets to the relayed address reach us (at most
	// kMaxPeers peers; more are refused with a warning).
	void addPeer(const struct sa &peer);

	// The key the server's realm asks for: from the clear password, or the stored MD5 hash when it is for that
	// realm. False with the reason when the credentials cannot give it.
	static bool
	longTermKey(const Credentials &credentials, const std::string &realm, uint8_t key[MD5_SIZE], std::string &why);

	// The size of the frame that starts a TCP stream from the server (RFC 8656 section 11.5): a STUN message (its
	// header's length) or channel data (padded to 4 bytes); 0 until its 4 first bytes came, SIZE_MAX for a stream
	// that cannot be read (neither, or longer than any).
	static size_t streamFrameSize(const uint8_t *stream, size_t size);

	static constexpr size_t kMaxPeers = 64;
	// Once an allocation left on our address is released, the server may hold it a second or two more: the
	// allocation is asked for again this often, this many times.
	static constexpr uint64_t kLeftOverCheckMs = 250;
	static constexpr int kMaxLeftOverChecks = 10;

private:
	struct Channel {
		TurnClient *client = nullptr;
		struct sa peer;
		uint16_t number = 0;
		bool bound = false;
		int staleNonces = 0;
		struct stun_ctrans *request = nullptr;
	};

	TurnClient() = default;
	static std::unique_ptr<TurnClient> create(struct udp_sock *socket,
	                                          int layer,
	                                          const struct sa &server,
	                                          const Credentials &credentials,
	                                          Allocated allocated);
	void sendAllocate();
	void releaseLeftOver();
	void connectStream();
	void takeStream(struct mbuf *mb);
	void takeFrame(const uint8_t *frame, size_t size);
	// The channel of the peer whose packet a Data indication carries, and the packet; null for another peer.
	const Channel *dataOf(const struct stun_msg *msg, const struct mbuf *&packet);
	void sendRefresh();
	void sendChannelBind(Channel &channel);
	void sendRelease();
	int request(struct stun_ctrans **transaction,
	            uint16_t method,
	            bool authenticated,
	            stun_resp_h *answered,
	            void *arg,
	            const struct sa *peer = nullptr,
	            const uint16_t *channel = nullptr,
	            const uint32_t *lifetime = nullptr);
	// A success that carries no valid integrity, or an error other than those retried: the reason; else "".
	std::string refusal(int err, uint16_t code, const char *reason, const struct stun_msg *msg) const;
	bool takeNonce(const struct stun_msg *msg);
	bool takeChallenge(uint16_t code, const struct stun_msg *msg);
	void allocated(const struct stun_msg *msg);
	void fail(const std::string &why);
	void report();
	void scheduleRefresh(uint32_t lifetime);
	Channel *channelOf(const struct sa &peer);
	Channel *channelNumbered(uint16_t number);

	static void onAllocateAnswer(int err, uint16_t code, const char *reason, const struct stun_msg *msg, void *arg);
	static void onRefreshAnswer(int err, uint16_t code, const char *reason, const struct stun_msg *msg, void *arg);
	static void onLeftOverReleased(int err, uint16_t code, const char *reason, const struct stun_msg *msg, void *arg);
	static void onChannelAnswer(int err, uint16_t code, const char *reason, const struct stun_msg *msg, void *arg);
	static void onRefreshDue(void *arg);
	static void onAllocateDue(void *arg);
	static void onChannelsDue(void *arg);
	static void onReport(void *arg);
	static void onLost(void *arg);
	static void onSilence(void *arg);
	static void onStreamOpen(void *arg);
	static void onStreamData(struct mbuf *mb, void *arg);
	static void onStreamClosed(int err, void *arg);
	static bool onSend(int *err, struct sa *dst, struct mbuf *mb, void *arg);
	static bool onReceive(struct sa *src, struct mbuf *mb, void *arg);

	struct udp_sock *mSocket = nullptr;
	// Over TCP: the connection, what of the stream is not framed yet, the loopback socket that hands the peers'
	// packets to the media socket (and its address), and where the media socket is.
	struct tcp_conn *mStream = nullptr;
	TlsFor mTlsFor;
	struct tls_conn *mTlsConnection = nullptr;
	std::vector<uint8_t> mStreamBuffer;
	struct udp_sock *mHandOver = nullptr;
	struct sa mHandOverAddress;
	struct sa mMediaAddress;
	bool mServerAnswered = false;
	struct tmr mSilenceTimer;
	struct udp_helper *mHelper = nullptr;
	struct stun *mStun = nullptr;
	struct sa mServer;
	Credentials mCredentials;
	Allocated mAllocated;
	std::function<void(const std::string &why)> mLost;
	std::string mRealm;
	std::string mNonce;
	uint8_t mKey[MD5_SIZE] = {};
	bool mHaveKey = false;
	int mStaleNonces = 0;
	// A 437 was answered by releasing the allocation left on our address and port: only once.
	bool mReleasedLeftOver = false;
	bool mOnlyRelease = false;
	int mLeftOverChecks = 0;
	bool mIsAllocated = false;
	struct sa mRelayed;
	struct sa mMapped;
	bool mHaveMapped = false;
	std::string mFailure;
	struct stun_ctrans *mAllocate = nullptr;
	struct stun_ctrans *mRefresh = nullptr;
	struct tmr mRefreshTimer;
	struct tmr mChannelTimer;
	struct tmr mReportTimer;
	std::list<Channel> mChannels;
};

} // namespace media
} // namespace tessaron
