// One ZRTP exchange in Diffie-Hellman mode (RFC 6189), as pure protocol: Hello and HelloACK, the Commit (with
// contention, the higher hvi wins), DHPart1 and DHPart2, Confirm1, Confirm2 and Conf2ACK, Error; the hash chain
// H0..H3 that authenticates each message by the next one, the commitment to the initiator's DHPart2 (hvi), the
// retained secrets of the cache, the key derivation of section 4.5 and the SAS. It sends messages and asks for a
// timer through its callbacks; whoever owns it frames the messages into packets, carries them and calls
// timeout(). Messages that fail their checks are dropped (the reason kept for the failure that may follow);
// a peer whose public value or commitment is wrong gets an Error and the exchange fails.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logging/warning-throttle.hh"
#include "zrtp/cache.hh"
#include "zrtp/crypto.hh"
#include "zrtp/packet.hh"
#include "zrtp/sas.hh"

namespace tessaron {
namespace zrtp {

// Error codes (section 5.9).
enum ErrorCode : uint32_t {
	kMalformed = 0x10,
	kSoftware = 0x20,
	kUnsupportedVersion = 0x30,
	kHelloMismatch = 0x40,
	kHashType = 0x51,
	kCipherType = 0x52,
	kKeyAgreementType = 0x53,
	kAuthTagType = 0x54,
	kSasType = 0x55,
	kBadPublicValue = 0x61,
	kBadHvi = 0x62,
	kBadConfirmMac = 0x70,
	kEqualZid = 0x90,
	kTimeout = 0xB0,
};

struct Algorithms {
	std::string hash, cipher, authTag, keyAgreement, sasType; // as ZRTP names them ("S256", "AES1", ...)
};

// What a successful exchange gives.
struct Result {
	bool initiator = false;
	Algorithms algorithms;
	std::string srtpSuite; // e.g. "AES_CM_128_HMAC_SHA1_80"
	Bytes sendKey;         // SRTP master key and salt of what we send
	Bytes receiveKey;      // and of what the peer sends
	Sas sas;
	Zid peerZid{};
	// The SAS of this peer was verified before, the retained secrets matched, and the peer says so too.
	bool verified = false;
	// We kept secrets for the peer (or another ZID at its address) and none matched.
	bool cacheMismatch = false;
};

// The readable name of an algorithm of ZRTP ("X255" -> "X25519").
std::string displayName(const std::string &algorithm);

class Session {
public:
	struct Settings {
		std::shared_ptr<Cache> cache;
		std::string clientId = "Tessaron";
		std::vector<std::string> keyAgreements{"X255", "DH3k"};
		std::vector<std::string> ciphers{"AES1", "AES3"};
		std::vector<std::string> authTags{"HS80", "HS32"};
		std::vector<std::string> sasTypes{"B32", "B256"};
		// Whether we send a Commit ourselves (the caller does); the other side waits for one.
		bool mayInitiate = true;
		std::string peerAddress;                   // kept in the cache beside the peer's ZID
		std::chrono::milliseconds deadline{15000}; // from start() to the end of the exchange
		// The time the exchange reads for its retransmissions and deadline: the steady clock's unless a test gives
		// its own (a simulated clock, with the timer it arms through setTimer).
		std::function<std::chrono::steady_clock::time_point()> clock;
	};
	struct Callbacks {
		std::function<void(const Bytes &message)> send;
		std::function<void(std::chrono::milliseconds delay)> setTimer; // a zero delay cancels it
		std::function<void(const Result &result)> secure;
		std::function<void(const std::string &reason)> failed;
	};
	enum class State { Discovery, CommitSent, DhPart2Sent, Confirm2Sent, DhPart1Sent, Confirm1Sent, Secure, Failed };

	// Null with error when the settings cannot make a Hello (no cache, no random source).
	static std::unique_ptr<Session> create(Settings settings, Callbacks callbacks, std::string &error);
	~Session();

	// The value of our a=zrtp-hash attribute: the version and the hash of our Hello message.
	std::string helloHash() const;
	// The peer's a=zrtp-hash: its Hello must hash to it; another one fails the exchange as another party's put in
	// its place (the owner hands on only what came from where the peer is).
	void setPeerHelloHash(const std::string &value);
	// Whether the Hello message is the one the peer's a=zrtp-hash announced (false when none did).
	bool announces(const Bytes &hello) const;
	// Whether the message carries a link of the peer's hash chain past its Hello: a Commit whose H2, or a DHPart
	// whose H1, leads to the H3 of the peer's Hello taken. Only the peer has them before it sends them.
	bool extendsChain(const Packet &packet) const;
	// Starts sending Hello (messages received before are taken all the same).
	void start();
	void receive(const Packet &packet);
	// Sends our Hello again at once, while the exchange has not gone past it: the owner heard the peer's Hello
	// from another address, which may not have had ours.
	void greet();
	void timeout();
	State state() const {
		return mState;
	}
	// The exchange began: a Hello of the peer came, good or not (ours goes from start() on). A peer that speaks no
	// ZRTP sends none.
	bool begun() const {
		return mHelloCame;
	}
	// Where the verdict is kept: the peer's ZID, once known.
	const std::optional<Zid> &peerZid() const {
		return mPeerZid;
	}

private:
	Session() = default;
	void onHello(const Bytes &message);
	void onCommit(const Bytes &message);
	void onDhPart1(const Bytes &message);
	void onDhPart2(const Bytes &message);
	void onConfirm(const Bytes &message);
	void maybeCommit();
	bool takeCommit(const Commit &commit, const Bytes &message);
	bool chooseAlgorithms(const Hello &peer, Algorithms &chosen, uint32_t &error) const;
	// Whether hashing link steps times gives the H3 of the peer's Hello.
	bool leadsToPeerH3(const Hash &link, int steps) const;
	bool agreeOnKey(const Bytes &peerPublic);
	Bytes makeDhPart(bool first);
	void deriveKeys();
	Bytes makeConfirm(bool first);
	bool checkConfirm(const Bytes &message, ConfirmBody &body);
	void becomeSecure(const ConfirmBody &peerBody);
	// Sends a message and retransmits it on the timer (RFC 6189 section 6: T1 for Hello, T2 after).
	void sendRetransmitted(const Bytes &message, bool hello);
	void armTimer();
	void fail(const std::string &reason, uint32_t code = 0);
	void drop(const std::string &reason);
	void send(const Bytes &message);
	Mac secretId(const std::optional<Bytes> &secret, const char *role) const;

	std::chrono::steady_clock::time_point now() const;

	Settings mSettings;
	Callbacks mCallbacks;
	State mState = State::Discovery;
	bool mStarted = false;
	std::chrono::steady_clock::time_point mDeadline;

	Hash mH0{}, mH1{}, mH2{}, mH3{};
	Bytes mHello; // our Hello message
	std::string mPeerHelloHash;

	std::optional<Hello> mPeerHello;
	bool mHelloCame = false;
	Bytes mPeerHelloMessage;
	bool mHelloAcked = false;
	std::optional<Zid> mPeerZid;
	std::optional<Cache::Entry> mCached;

	bool mInitiator = false;
	Algorithms mAlgorithms;
	std::unique_ptr<KeyAgreement> mKeyAgreement;
	Bytes mCommit;      // the Commit of the exchange (ours or the peer's)
	Commit mPeerCommit; // responder: the peer's, read
	Bytes mDhPart1;     // the responder's
	Bytes mDhPart2;     // the initiator's
	std::optional<DhPart> mPeerDhPart;
	Bytes mDhResult;
	std::optional<Bytes> mS1;
	bool mCacheMismatch = false;
	Bytes mS0, mContext, mMacKeyI, mMacKeyR, mZrtpKeyI, mZrtpKeyR;
	Bytes mLastSent; // what the peer's repeat of its last message is answered with

	// Retransmission.
	Bytes mRetransmitted;
	bool mRetransmittingHello = false;
	int mRetransmissions = 0;
	std::chrono::milliseconds mInterval{0};
	std::optional<std::chrono::steady_clock::time_point> mNextRetransmit;
	std::string mLastDropped;
	log::WarningThrottle mWarnings{"media"}; // for what the peer sends out of turn
};

} // namespace zrtp
} // namespace tessaron
