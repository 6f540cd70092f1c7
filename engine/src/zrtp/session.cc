/*
 * Runs one ZRTP key exchange as a state machine driven by start, receive and timeout, and talks to
 * its owner through callbacks. After the Hellos, the initiator goes through CommitSent,
 * DhPart2Sent and Confirm2Sent, the responder through DhPart1Sent and Confirm1Sent, and both aim
 * for Secure or end in Failed. The raw messages are kept because later steps hash, compare or
 * authenticate them byte for byte. Hash links H3 down to H0 are revealed one message at a time,
 * each keying the MAC of an earlier message. agreeOnKey and deriveKeys produce the secrets, and
 * becomeSecure hands out the SRTP keys and updates the cache.
 */
#include "zrtp/session.hh"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>

namespace tessaron {
namespace zrtp {

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// T1 times the Hello and T2 the later messages of the initiator. With doubling up to the cap, an
// unanswered Hello is sent again after 50, 150, 350 ms and so on, and given up after about 3.95 s;
// a T2 message after about 10.65 s, unless the deadline comes first.
constexpr milliseconds kT1Start{50}, kT1Cap{200}, kT2Start{150}, kT2Cap{1200};
constexpr int kT1Max = 20, kT2Max = 10;

// What every ZRTP endpoint supports, listed in its Hello or not (section 5.1).
const std::vector<std::string> &implied(int list) {
	// The index is the algorithm kind: 0 hash, 1 cipher, 2 authentication tag, 3 key agreement, 4
	// SAS. chooseAlgorithms passes the same numbers, so the order must not change.
	static const std::vector<std::string> lists[5] = {{"S256"}, {"AES1"}, {"HS32", "HS80"}, {"DH3k"}, {"B32"}};
	return lists[list];
}

// An endpoint may leave the mandatory algorithms out of its Hello, so an empty list still offers,
// for example, AES1.
bool offers(const std::vector<std::string> &listed, int list, const std::string &name) {
	return std::find(listed.begin(), listed.end(), name) != listed.end() ||
	       std::find(implied(list).begin(), implied(list).end(), name) != implied(list).end();
}

template <size_t N> Bytes bytesOf(const std::array<uint8_t, N> &array) {
	return Bytes(array.begin(), array.end());
}

// Compares the first N bytes, so an 8-byte MAC can be held against a full 32-byte HMAC. Shorter
// input is unequal and is not read.
template <size_t N> bool equal(const std::array<uint8_t, N> &array, const Bytes &bytes) {
	return bytes.size() >= N && CRYPTO_memcmp(array.data(), bytes.data(), N) == 0;
}

void append(Bytes &to, const Bytes &more) {
	to.insert(to.end(), more.begin(), more.end());
}

// Most significant byte first, whatever the machine's own order: 32 becomes 00 00 00 20. Both ends
// hash these words, so the layout must be identical.
void appendWord(Bytes &to, uint32_t value) {
	for (int shift = 24; shift >= 0; shift -= 8)
		to.push_back(static_cast<uint8_t>(value >> shift));
}

// Leading zeros are skipped, but the last digit is written even when it is 0: 0x10 gives "0x10"
// and 0 gives "0x0".
std::string hexCode(uint32_t code) {
	static const char digits[] = "0123456789abcdef";
	std::string text;
	for (int shift = 8; shift >= 0; shift -= 4)
		if (code >> shift || shift == 0) text += digits[(code >> shift) & 0xF];
	return "0x" + text;
}

// The a=zrtp-hash value ("<version> <hex>") names this Hello message.
bool announced(const std::string &value, const Bytes &hello) {
	// Just the part after the first space is compared; a value without a space matches no Hello.
	const auto space = value.find(' ');
	return space != std::string::npos && value.substr(space + 1) == toHex(sha256(hello));
}

const std::vector<std::string> kHashes{"S256"};

} // namespace

// An unknown code is returned as it stands, so a message to the user still names something.
std::string displayName(const std::string &algorithm) {
	static const std::pair<const char *, const char *> names[] = {
	    {"S256", "SHA-256"},      {"AES1", "AES-128"},      {"AES3", "AES-256"},
	    {"HS32", "HMAC-SHA1-32"}, {"HS80", "HMAC-SHA1-80"}, {"X255", "X25519"},
	    {"DH3k", "DH-3072"},      {"B32", "Base32"},        {"B256", "PGP words"},
	};
	const std::string &name = algorithm;
	for (const auto &[code, display] : names)
		if (name == code) return display;
	return name;
}

// Returns nullptr and fills error when there is no cache or no randomness. Otherwise the Hello is
// complete before the session is handed out, so helloHash can be announced before start.
std::unique_ptr<Session> Session::create(Settings settings, Callbacks callbacks, std::string &error) {
	if (!settings.cache) {
		error = "no ZRTP cache";
		return nullptr;
	}
	std::unique_ptr<Session> session(new Session);
	session->mSettings = std::move(settings);
	session->mCallbacks = std::move(callbacks);
	Session &s = *session;
	if (!randomBytes(s.mH0.data(), s.mH0.size())) {
		error = "no random value for the ZRTP hash chain";
		return nullptr;
	}
	// Each link is the SHA-256 of the one before. Knowing H3 does not give H2, so whoever later
	// shows H2, H1 or H0 is the one who sent the Hello.
	auto next = [](const Hash &from, Hash &to) {
		const Bytes digest = sha256(from.data(), from.size());
		std::memcpy(to.data(), digest.data(), to.size());
	};
	next(s.mH0, s.mH1);
	next(s.mH1, s.mH2);
	next(s.mH2, s.mH3);
	Hello hello;
	hello.version = kVersion;
	hello.clientId = s.mSettings.clientId;
	hello.h3 = s.mH3;
	hello.zid = s.mSettings.cache->zid();
	hello.hashes = {"S256"};
	hello.ciphers = s.mSettings.ciphers;
	hello.authTags = s.mSettings.authTags;
	hello.keyAgreements = s.mSettings.keyAgreements;
	hello.sasTypes = s.mSettings.sasTypes;
	s.mHello = writeHello(hello);
	// Must come after the last change to the Hello: the MAC covers the content, and helloHash
	// covers the MAC too. The key H2 stays undisclosed until our Commit shows it, or our DHPart1
	// shows H1, from which it follows.
	putMac(bytesOf(s.mH2), s.mHello);
	return session;
}

Session::~Session() = default;

std::string Session::helloHash() const {
	return std::string(kVersion) + " " + toHex(sha256(mHello));
}

// The SDP may arrive after the Hello, so a Hello already accepted is checked here; one still to
// come is checked in onHello.
void Session::setPeerHelloHash(const std::string &value) {
	mPeerHelloHash = value;
	if (mPeerHello && mState != State::Failed && mState != State::Secure &&
	    !announced(mPeerHelloHash, mPeerHelloMessage))
		fail("the peer's Hello is not the one its SDP announced (a=zrtp-hash)");
}

// False when nothing was announced, so callers must tell "no announcement" from "another Hello"
// themselves.
bool Session::announces(const Bytes &hello) const {
	return !mPeerHelloHash.empty() && announced(mPeerHelloHash, hello);
}

// The steps are the distance to H3: 1 from an H2, 2 from an H1. Before the peer's Hello there is
// no H3 to compare with, and the answer is false.
bool Session::leadsToPeerH3(const Hash &link, int steps) const {
	if (!mPeerHello) return false;
	Bytes image(link.begin(), link.end());
	for (int step = 0; step < steps; ++step)
		image = sha256(image);
	return equal(mPeerHello->h3, image);
}

// Tells, without changing any state, whether a packet belongs to the peer whose Hello we hold.
// Commit and DHPart carry a link in clear; other types, Confirm included, give false.
bool Session::extendsChain(const Packet &packet) const {
	if (packet.type == kCommit) {
		const auto commit = readCommit(packet.message);
		return commit && leadsToPeerH3(commit->h2, 1);
	}
	if (packet.type == kDhPart1 || packet.type == kDhPart2) {
		const auto part = readDhPart(packet.message);
		return part && leadsToPeerH3(part->h1, 2);
	}
	return false;
}

void Session::start() {
	if (mStarted || mState == State::Failed) return;
	mStarted = true;
	// Set before anything is sent, because armTimer reads the deadline.
	mDeadline = now() + mSettings.deadline;
	if (mState == State::Discovery && !mHelloAcked)
		sendRetransmitted(mHello, true);
	else
		armTimer();
}

// One extra Hello outside the schedule: neither the retransmission count nor the interval changes.
void Session::greet() {
	if (mStarted && mState == State::Discovery && mCallbacks.send) mCallbacks.send(mHello);
}

// Remembers the message for onDhPart2, which repeats the last one sent. Acknowledgements of a
// Hello and timed repeats go straight to the callback, so they do not replace it.
void Session::send(const Bytes &message) {
	mLastSent = message;
	if (mCallbacks.send) mCallbacks.send(message);
}

// Replaces whatever was being repeated, so one message at most is on the schedule. The flag
// chooses between the T1 and T2 limits in timeout.
void Session::sendRetransmitted(const Bytes &message, bool hello) {
	mRetransmitted = message;
	mRetransmittingHello = hello;
	mRetransmissions = 0;
	mInterval = hello ? kT1Start : kT2Start;
	mNextRetransmit = now() + mInterval;
	send(message);
	armTimer();
}

void Session::armTimer() {
	if (!mCallbacks.setTimer) return;
	if (mState == State::Secure || mState == State::Failed || !mStarted) {
		// A delay of 0 stops the timer.
		mCallbacks.setTimer(milliseconds(0));
		return;
	}
	auto when = mDeadline;
	if (mNextRetransmit) when = std::min(when, *mNextRetransmit);
	const auto delay = std::chrono::duration_cast<milliseconds>(when - now());
	// Something already due gives zero or less, which would read as a stop, so it is raised to 1
	// ms. The cast rounds down; a timer that fires slightly early finds nothing due and is armed
	// again.
	mCallbacks.setTimer(std::max(milliseconds(1), delay));
}

Clock::time_point Session::now() const {
	return mSettings.clock ? mSettings.clock() : Clock::now();
}

void Session::timeout() {
	if (mState == State::Failed || mState == State::Secure) return;
	const auto at = now();
	// The deadline is tested before the retransmission, so a session out of time does not send
	// once more.
	if (mStarted && at >= mDeadline) {
		fail("the ZRTP exchange did not complete in time" +
		         (mLastDropped.empty() ? std::string() : " (last message refused: " + mLastDropped + ")"),
		     kTimeout);
		return;
	}
	if (mNextRetransmit && at >= *mNextRetransmit) {
		const int max = mRetransmittingHello ? kT1Max : kT2Max;
		// Counts before comparing: with a maximum of 10, ten repeats go out and the eleventh
		// expiry gives up.
		if (++mRetransmissions > max) {
			mNextRetransmit.reset();
			// A Confirm2 the peer never acknowledged: its SRTP will tell.
			if (mState == State::Confirm2Sent) return;
			fail(std::string(mRetransmittingHello ? "the peer answers no ZRTP Hello"
			                                      : "the peer stopped answering the ZRTP exchange") +
			         (mLastDropped.empty() ? std::string() : " (last message refused: " + mLastDropped + ")"),
			     kTimeout);
			return;
		}
		// Doubles up to the cap: a T2 message waits 150, 300, 600, then 1200 ms each time.
		mInterval = std::min(mInterval * 2, mRetransmittingHello ? kT1Cap : kT2Cap);
		mNextRetransmit = at + mInterval;
		if (mCallbacks.send) mCallbacks.send(mRetransmitted);
	}
	armTimer();
}

// The first failure wins; later calls do nothing, so the owner hears of it once. The state changes
// before the callbacks run.
void Session::fail(const std::string &reason, uint32_t code) {
	if (mState == State::Failed) return;
	mState = State::Failed;
	mNextRetransmit.reset();
	// A failure without a code stays local, and a timeout is not reported to a peer that is not
	// answering.
	if (code && code != kTimeout && mCallbacks.send) mCallbacks.send(writeError(code));
	if (mCallbacks.setTimer) mCallbacks.setTimer(milliseconds(0));
	if (mCallbacks.failed) mCallbacks.failed(reason);
}

// Unlike fail, this leaves the state alone, so the proper message can still arrive. The reason is
// kept to explain a later timeout.
void Session::drop(const std::string &reason) {
	mLastDropped = reason;
	mWarnings.warning("the peer", "ZRTP: a message is dropped: " + reason);
}

void Session::receive(const Packet &packet) {
	// A finished session still acknowledges an Error, so that the peer can stop repeating it.
	if (mState == State::Failed) {
		if (packet.type == kError && mCallbacks.send) mCallbacks.send(writeBare(kErrorAck));
		return;
	}
	const std::string &type = packet.type;
	if (type == kError) {
		const auto code = readError(packet.message);
		if (mCallbacks.send) mCallbacks.send(writeBare(kErrorAck));
		// Once the keys are agreed, an Error is acknowledged but no longer ends the session.
		if (mState != State::Secure)
			fail("the peer ended the ZRTP exchange (error " + (code ? hexCode(*code) : std::string("?")) + ")");
		return;
	}
	if (type == kHello)
		onHello(packet.message);
	else if (type == kHelloAck) {
		if (mState == State::Discovery && !mHelloAcked) {
			mHelloAcked = true;
			if (mRetransmittingHello) mNextRetransmit.reset();
			// The peer's Hello and its acknowledgement may come in either order; both paths call
			// maybeCommit, and whichever is last sends the Commit.
			maybeCommit();
			armTimer();
		}
	} else if (type == kCommit)
		onCommit(packet.message);
	else if (type == kDhPart1)
		onDhPart1(packet.message);
	else if (type == kDhPart2)
		onDhPart2(packet.message);
	else if (type == kConfirm1 || type == kConfirm2)
		onConfirm(packet.message);
	else if (type == kConf2Ack) {
		if (mState == State::Confirm2Sent) {
			mState = State::Secure;
			mNextRetransmit.reset();
			armTimer();
		}
	}
	// Anything else (Ping, GoClear, SASrelay, ErrorACK, ...) is not part of what we speak: dropped.
}

void Session::onHello(const Bytes &message) {
	if (mPeerHello) {
		// Our HelloACK was lost: the same Hello is acknowledged again; another one is refused.
		if (message == mPeerHelloMessage) {
			if (mCallbacks.send) mCallbacks.send(writeBare(kHelloAck));
		} else {
			drop("a second, different Hello");
		}
		return;
	}
	mHelloCame = true;
	// Another Hello than the one the peer's SDP announced, from where the peer is: another party's in its place.
	if (!mPeerHelloHash.empty() && !announces(message))
		return fail("a Hello other than the one the peer's SDP announced (a=zrtp-hash) came from the peer's address: "
		            "another party took its place");
	auto hello = readHello(message);
	if (!hello) return fail("the peer's Hello is malformed", kMalformed);
	// Compares the first three characters: "1.10" passes, "1.20" does not.
	if (hello->version.compare(0, 3, "1.1") != 0)
		return fail("the peer speaks ZRTP version " + hello->version, kUnsupportedVersion);
	if (hello->zid == mSettings.cache->zid()) return fail("the peer has our own ZID", kEqualZid);
	Algorithms chosen;
	uint32_t code = 0;
	// Works on a local copy, so a refused Hello leaves the session's own algorithms untouched.
	if (!chooseAlgorithms(*hello, chosen, code)) return fail("no ZRTP algorithm in common with the peer", code);
	mPeerHello = *hello;
	mPeerHelloMessage = message;
	mPeerZid = hello->zid;
	mAlgorithms = chosen;
	mCached = mSettings.cache->find(hello->zid);
	// The acknowledgement goes out first, ahead of a Commit that maybeCommit may send at once.
	if (mCallbacks.send) mCallbacks.send(writeBare(kHelloAck));
	maybeCommit();
}

// Our order of preference decides. With AES3 then AES1 on our side and an empty list from the
// peer, AES3 is not offered and the implied AES1 is taken.
bool Session::chooseAlgorithms(const Hello &peer, Algorithms &chosen, uint32_t &error) const {
	auto pick = [&](const std::vector<std::string> &ours, const std::vector<std::string> &theirs, int list,
	                std::string &out) {
		for (const auto &name : ours)
			if (offers(theirs, list, name)) {
				out = name;
				return true;
			}
		return false;
	};
	if (!pick(kHashes, peer.hashes, 0, chosen.hash)) return (error = kHashType), false;
	if (!pick(mSettings.ciphers, peer.ciphers, 1, chosen.cipher)) return (error = kCipherType), false;
	if (!pick(mSettings.authTags, peer.authTags, 2, chosen.authTag)) return (error = kAuthTagType), false;
	if (!pick(mSettings.keyAgreements, peer.keyAgreements, 3, chosen.keyAgreement))
		return (error = kKeyAgreementType), false;
	if (!pick(mSettings.sasTypes, peer.sasTypes, 4, chosen.sasType)) return (error = kSasType), false;
	return true;
}

// The role is hashed in, so the two sides send different identifiers for the same secret. A
// missing secret gets a random identifier, so the message does not show that there is none.
Mac Session::secretId(const std::optional<Bytes> &secret, const char *role) const {
	Mac id{};
	if (!secret) {
		randomBytes(id.data(), id.size());
		return id;
	}
	const Bytes mac = hmacSha256(*secret, reinterpret_cast<const uint8_t *>(role), std::strlen(role));
	std::memcpy(id.data(), mac.data(), id.size());
	return id;
}

// H1 travels in clear here, while the MAC is keyed with H0, which stays hidden until our Confirm.
// The peer can therefore check this MAC just then.
Bytes Session::makeDhPart(bool first) {
	DhPart part;
	part.first = first;
	part.h1 = mH1;
	const char *role = first ? "Responder" : "Initiator";
	part.rs1Id = secretId(mCached ? mCached->rs1 : std::nullopt, role);
	part.rs2Id = secretId(mCached ? mCached->rs2 : std::nullopt, role);
	part.auxId = secretId(std::nullopt, role);
	part.pbxId = secretId(std::nullopt, role);
	part.publicValue = mKeyAgreement->publicValue();
	Bytes message = writeDhPart(part);
	putMac(bytesOf(mH0), message);
	return message;
}

void Session::maybeCommit() {
	if (mState != State::Discovery || !mSettings.mayInitiate || !mPeerHello || !mHelloAcked || !mStarted) return;
	mKeyAgreement = KeyAgreement::create(mAlgorithms.keyAgreement);
	if (!mKeyAgreement) return fail("no key pair for " + displayName(mAlgorithms.keyAgreement), kSoftware);
	mInitiator = true;
	// Built before the Commit, which must contain its hash, and kept to be sent unchanged after
	// DHPart1.
	mDhPart2 = makeDhPart(false);
	Commit commit;
	commit.h2 = mH2;
	commit.zid = mSettings.cache->zid();
	commit.hash = mAlgorithms.hash;
	commit.cipher = mAlgorithms.cipher;
	commit.authTag = mAlgorithms.authTag;
	commit.keyAgreement = mAlgorithms.keyAgreement;
	commit.sasType = mAlgorithms.sasType;
	// hvi is the hash of our whole DHPart2 followed by the peer's Hello. It binds us to our public
	// value before we see the responder's.
	Bytes committed = mDhPart2;
	append(committed, mPeerHelloMessage);
	const Bytes hvi = sha256(committed);
	std::memcpy(commit.hvi.data(), hvi.data(), commit.hvi.size());
	mCommit = writeCommit(commit);
	putMac(bytesOf(mH1), mCommit);
	mState = State::CommitSent;
	sendRetransmitted(mCommit, false);
}

bool Session::takeCommit(const Commit &commit, const Bytes &message) {
	// The chain is checked before anything is stored. A Commit that fails it is dropped, so a
	// stray one cannot end the exchange.
	if (commit.zid != mPeerHello->zid || !leadsToPeerH3(commit.h2, 1)) {
		drop("a Commit whose H2 does not lead to the peer's H3");
		return false;
	}
	// The Commit discloses H2, so the MAC of the Hello received earlier can be verified at last.
	if (!macMatches(bytesOf(commit.h2), mPeerHelloMessage)) {
		drop("the peer's Hello does not carry the MAC of its H2");
		return false;
	}
	const struct {
		const std::string &name;
		const std::vector<std::string> &ours;
		uint32_t code;
	} choices[] = {{commit.hash, kHashes, kHashType},
	               {commit.cipher, mSettings.ciphers, kCipherType},
	               {commit.authTag, mSettings.authTags, kAuthTagType},
	               {commit.keyAgreement, mSettings.keyAgreements, kKeyAgreementType},
	               {commit.sasType, mSettings.sasTypes, kSasType}};
	for (const auto &choice : choices)
		if (std::find(choice.ours.begin(), choice.ours.end(), choice.name) == choice.ours.end()) {
			fail("the peer chose the ZRTP algorithm " + choice.name + ", which we do not offer", choice.code);
			return false;
		}
	// The initiator's choice replaces the one we made from its Hello.
	mAlgorithms = {commit.hash, commit.cipher, commit.authTag, commit.keyAgreement, commit.sasType};
	mPeerCommit = commit;
	// The raw Commit takes the place of any we sent: onCommit recognises a repeat by it, and the
	// transcript hashes it.
	mCommit = message;
	mInitiator = false;
	mKeyAgreement = KeyAgreement::create(mAlgorithms.keyAgreement);
	if (!mKeyAgreement) {
		fail("no key pair for " + displayName(mAlgorithms.keyAgreement), kSoftware);
		return false;
	}
	mDhPart1 = makeDhPart(true);
	// Clearing the retransmission below also ends the repeats of our own Hello, or of a Commit
	// that lost the contest.
	mState = State::DhPart1Sent;
	// The responder retransmits nothing: the initiator repeats its Commit until DHPart1 arrives.
	mNextRetransmit.reset();
	send(mDhPart1);
	armTimer();
	return true;
}

void Session::onCommit(const Bytes &message) {
	// A repeated Commit means DHPart1 was lost. The same bytes are sent again, since a fresh key
	// pair would no longer match the transcript.
	if (mState == State::DhPart1Sent && message == mCommit) return send(mDhPart1);
	if (mState != State::Discovery && mState != State::CommitSent) return drop("a Commit out of turn");
	if (!mPeerHello) return drop("a Commit before the peer's Hello");
	auto commit = readCommit(message);
	if (!commit) return fail("the peer's Commit is malformed or of a mode we do not speak", kMalformed);
	if (mState == State::CommitSent) {
		// Both committed: the higher hvi initiates (section 4.2).
		const Commit ours = *readCommit(mCommit);
		// Ours is higher, so we stay initiator and leave the peer's Commit unanswered; the peer,
		// making the same comparison, answers ours.
		if (std::memcmp(ours.hvi.data(), commit->hvi.data(), ours.hvi.size()) > 0) return;
	}
	takeCommit(*commit, message);
}

bool Session::agreeOnKey(const Bytes &peerPublic) {
	mDhResult = mKeyAgreement->sharedSecret(peerPublic);
	if (mDhResult.empty()) {
		fail("the peer's " + displayName(mAlgorithms.keyAgreement) + " public value is not acceptable",
		     kBadPublicValue);
		return false;
	}
	// Retained secrets (section 4.3): the initiator's rs1 first, then its rs2, whichever of the peer's it meets.
	const char *peerRole = mInitiator ? "Responder" : "Initiator";
	const Mac mine[2] = {secretId(mCached ? mCached->rs1 : std::nullopt, peerRole),
	                     secretId(mCached ? mCached->rs2 : std::nullopt, peerRole)};
	const std::optional<Bytes> secrets[2] = {mCached ? mCached->rs1 : std::nullopt,
	                                         mCached ? mCached->rs2 : std::nullopt};
	const Mac theirs[2] = {mPeerDhPart->rs1Id, mPeerDhPart->rs2Id};
	mS1.reset();
	// Both branches walk the initiator's secrets in the outer loop, so both ends settle on the
	// same one. If the initiator holds C and B and the responder B and A, both find B.
	if (mInitiator) {
		for (int m = 0; m < 2 && !mS1; ++m)
			for (int t = 0; t < 2 && !mS1; ++t)
				if (secrets[m] && mine[m] == theirs[t]) mS1 = secrets[m];
	} else {
		// As responder, the initiator's identifiers are the received ones, so they take the outer
		// loop.
		for (int t = 0; t < 2 && !mS1; ++t)
			for (int m = 0; m < 2 && !mS1; ++m)
				if (secrets[m] && mine[m] == theirs[t]) mS1 = secrets[m];
	}
	const bool hadSecrets = mCached && (mCached->rs1 || mCached->rs2);
	// Two signs of a changed peer: we hold secrets but none matched, or we hold none for this ZID
	// while the cache knows another ZID at the same address.
	mCacheMismatch =
	    (hadSecrets && !mS1) || (!hadSecrets && mSettings.cache->otherZidFor(mSettings.peerAddress, *mPeerZid));
	deriveKeys();
	return true;
}

// Needs the four raw messages, the shared secret and mS1 in place. A difference in any byte or in
// the order gives the two ends different keys, which shows when a Confirm fails to authenticate.
void Session::deriveKeys() {
	// The transcript takes the responder's Hello; the initiator's is not in it.
	const Bytes &responderHello = mInitiator ? mPeerHelloMessage : mHello;
	Bytes transcript = responderHello;
	append(transcript, mCommit);
	append(transcript, mDhPart1);
	append(transcript, mDhPart2);
	const Bytes totalHash = sha256(transcript);
	const Zid &zidI = mInitiator ? mSettings.cache->zid() : *mPeerZid;
	const Zid &zidR = mInitiator ? *mPeerZid : mSettings.cache->zid();
	mContext = bytesOf(zidI);
	append(mContext, bytesOf(zidR));
	append(mContext, totalHash);
	Bytes s0Input;
	appendWord(s0Input, 1);
	append(s0Input, mDhResult);
	const std::string label = "ZRTP-HMAC-KDF";
	s0Input.insert(s0Input.end(), label.begin(), label.end());
	append(s0Input, mContext);
	// An absent secret is written as length 0 with nothing after it, so the fields stay
	// unambiguous.
	appendWord(s0Input, mS1 ? static_cast<uint32_t>(mS1->size()) : 0);
	if (mS1) append(s0Input, *mS1);
	appendWord(s0Input, 0); // no auxiliary secret
	appendWord(s0Input, 0); // no PBX secret
	mS0 = sha256(s0Input);
	const size_t keyBits = mAlgorithms.cipher == "AES3" ? 256 : 128;
	mMacKeyI = kdf(mS0, "Initiator HMAC key", mContext, 256);
	mMacKeyR = kdf(mS0, "Responder HMAC key", mContext, 256);
	mZrtpKeyI = kdf(mS0, "Initiator ZRTP key", mContext, keyBits);
	mZrtpKeyR = kdf(mS0, "Responder ZRTP key", mContext, keyBits);
}

void Session::onDhPart1(const Bytes &message) {
	if (mState != State::CommitSent) return drop("a DHPart1 out of turn");
	auto part = readDhPart(message);
	if (!part || !part->first) return fail("the peer's DHPart1 is malformed", kMalformed);
	if (!leadsToPeerH3(part->h1, 2)) return drop("a DHPart1 whose H1 does not lead to the peer's H3");
	// The responder sends no Commit, so its H2 is computed from the H1 shown here before the
	// Hello's MAC is checked.
	if (!macMatches(sha256(part->h1.data(), part->h1.size()), mPeerHelloMessage))
		return drop("the peer's Hello does not carry the MAC of its H2");
	mPeerDhPart = *part;
	// Stored before agreeOnKey, whose key derivation hashes it.
	mDhPart1 = message;
	if (!agreeOnKey(part->publicValue)) return;
	mState = State::DhPart2Sent;
	sendRetransmitted(mDhPart2, false);
}

void Session::onDhPart2(const Bytes &message) {
	// A repeat means Confirm1 was lost. The stored message goes out again unchanged, not a new one
	// with another IV.
	if (mState == State::Confirm1Sent && message == mDhPart2) return send(mLastSent);
	if (mState != State::DhPart1Sent) return drop("a DHPart2 out of turn");
	auto part = readDhPart(message);
	if (!part || part->first) return fail("the peer's DHPart2 is malformed", kMalformed);
	const Bytes h2 = sha256(part->h1.data(), part->h1.size());
	// The H1 must hash to the H2 of the accepted Commit, which itself led to H3, so one party sent
	// all three messages.
	if (!equal(mPeerCommit.h2, h2)) return drop("a DHPart2 whose H1 does not lead to the Commit's H2");
	if (!macMatches(bytesOf(part->h1), mCommit)) return drop("the peer's Commit does not carry the MAC of its H1");
	// Recomputes what the initiator hashed: its DHPart2, then our Hello. A mismatch means the
	// public value was changed after the Commit, and this ends the exchange.
	Bytes committed = message;
	append(committed, mHello);
	if (!equal(mPeerCommit.hvi, sha256(committed)))
		return fail("the peer's DHPart2 is not the one its Commit committed to (hvi)", kBadHvi);
	mPeerDhPart = *part;
	mDhPart2 = message;
	if (!agreeOnKey(part->publicValue)) return;
	mState = State::Confirm1Sent;
	send(makeConfirm(true));
	armTimer();
}

Bytes Session::makeConfirm(bool first) {
	ConfirmBody body;
	body.h0 = mH0;
	// Claims verification just when a retained secret matched and the cache entry was marked
	// verified.
	body.sasVerified = mS1 && !mCacheMismatch && mCached && mCached->verified;
	Confirm confirm;
	confirm.first = first;
	randomBytes(confirm.iv.data(), confirm.iv.size());
	confirm.encrypted = aesCfb(first ? mZrtpKeyR : mZrtpKeyI, confirm.iv.data(), writeConfirmBody(body), true);
	const Bytes mac = hmacSha256(first ? mMacKeyR : mMacKeyI, confirm.encrypted);
	std::memcpy(confirm.confirmMac.data(), mac.data(), confirm.confirmMac.size());
	return writeConfirm(confirm);
}

bool Session::checkConfirm(const Bytes &message, ConfirmBody &body) {
	auto confirm = readConfirm(message);
	if (!confirm) {
		fail("the peer's Confirm is malformed", kMalformed);
		return false;
	}
	// Confirm1 comes from the responder, Confirm2 from the initiator.
	const bool fromResponder = confirm->first;
	// The MAC is checked before decryption. It is also the first proof that both ends derived the
	// same keys.
	const Bytes mac = hmacSha256(fromResponder ? mMacKeyR : mMacKeyI, confirm->encrypted);
	if (!equal(confirm->confirmMac, mac)) {
		fail("the peer's Confirm does not authenticate: the keys differ", kBadConfirmMac);
		return false;
	}
	auto read =
	    readConfirmBody(aesCfb(fromResponder ? mZrtpKeyR : mZrtpKeyI, confirm->iv.data(), confirm->encrypted, false));
	if (!read) {
		fail("the peer's Confirm is malformed", kMalformed);
		return false;
	}
	// Its H0 closes the chain: it leads to the H1 of the peer's DHPart, whose MAC it keys.
	const Bytes &peerDhPart = fromResponder ? mDhPart1 : mDhPart2;
	if (!equal(mPeerDhPart->h1, sha256(read->h0.data(), read->h0.size())) ||
	    !macMatches(bytesOf(read->h0), peerDhPart)) {
		fail("the peer's hash chain is broken at its Confirm", kBadConfirmMac);
		return false;
	}
	body = *read;
	return true;
}

void Session::onConfirm(const Bytes &message) {
	// The type block is the eight characters from offset 4, hence the minimum of 12 bytes.
	const bool first = message.size() >= 12 && std::memcmp(message.data() + 4, kConfirm1, 8) == 0;
	if (first) {
		if (mState == State::Confirm2Sent || mState == State::Secure) {
			// A repeated Confirm1 means our Confirm2 was lost; mRetransmitted still holds it, even
			// once Secure.
			if (mInitiator) send(mRetransmitted);
			return;
		}
		if (mState != State::DhPart2Sent) return drop("a Confirm1 out of turn");
		ConfirmBody body;
		if (!checkConfirm(message, body)) return;
		mState = State::Confirm2Sent;
		// Confirm2 is on its way before the owner gets the keys. The state stays at Confirm2Sent
		// until Conf2ACK arrives.
		sendRetransmitted(makeConfirm(false), false);
		becomeSecure(body);
		return;
	}
	// The initiator repeats Confirm2 until acknowledged, so a repeat gets another Conf2ACK without
	// the keys being reported again.
	if (mState == State::Secure && !mInitiator) return send(writeBare(kConf2Ack));
	if (mState != State::Confirm1Sent) return drop("a Confirm2 out of turn");
	ConfirmBody body;
	if (!checkConfirm(message, body)) return;
	mState = State::Secure;
	send(writeBare(kConf2Ack));
	armTimer();
	becomeSecure(body);
}

void Session::becomeSecure(const ConfirmBody &peerBody) {
	Result result;
	result.initiator = mInitiator;
	result.algorithms = mAlgorithms;
	result.peerZid = *mPeerZid;
	const bool aes256 = mAlgorithms.cipher == "AES3";
	const bool tag32 = mAlgorithms.authTag == "HS32";
	// The two suite names place the key size differently: AES_256_CM but AES_CM_128.
	result.srtpSuite = std::string(aes256 ? "AES_256_CM_HMAC_SHA1_" : "AES_CM_128_HMAC_SHA1_") + (tag32 ? "32" : "80");
	const size_t keyBits = aes256 ? 256 : 128;
	Bytes initiatorKey = kdf(mS0, "Initiator SRTP master key", mContext, keyBits);
	// The salt is 112 bits and follows the key directly: 16 + 14 = 30 bytes for AES-128, 32 + 14 =
	// 46 for AES-256.
	append(initiatorKey, kdf(mS0, "Initiator SRTP master salt", mContext, 112));
	Bytes responderKey = kdf(mS0, "Responder SRTP master key", mContext, keyBits);
	append(responderKey, kdf(mS0, "Responder SRTP master salt", mContext, 112));
	// Each side sends with the key of its own role, so one end's send key is the other's receive
	// key.
	result.sendKey = mInitiator ? initiatorKey : responderKey;
	result.receiveKey = mInitiator ? responderKey : initiatorKey;
	const Bytes sasHash = kdf(mS0, "SAS", mContext, 256);
	// The first four bytes, most significant first, because renderSas reads from the top bit down.
	const uint32_t sasValue = static_cast<uint32_t>(sasHash[0]) << 24 | static_cast<uint32_t>(sasHash[1]) << 16 |
	                          static_cast<uint32_t>(sasHash[2]) << 8 | sasHash[3];
	result.sas = renderSas(mAlgorithms.sasType, sasValue);
	const bool wasVerified = mS1 && !mCacheMismatch && mCached && mCached->verified;
	// Reported as verified when both sides remember having compared the SAS; one side's memory
	// alone is not enough.
	result.verified = wasVerified && peerBody.sasVerified;
	result.cacheMismatch = mCacheMismatch;
	// The cache moves on (section 4.6.1): the new secret becomes rs1, the one before rs2. A peer that asks its
	// secret not to be kept (an expiry of 0) leaves the cache as it was.
	if (peerBody.cacheExpiry != 0) {
		Cache::Entry entry;
		entry.rs1 = kdf(mS0, "retained secret", mContext, 256);
		// Keeping the previous secret lets the two ends still find a match if one of them failed
		// to store the newest.
		if (mCached && mCached->rs1) entry.rs2 = mCached->rs1;
		entry.verified = wasVerified;
		entry.address = mSettings.peerAddress;
		mSettings.cache->store(*mPeerZid, entry);
	}
	// What is secret stays here.
	mDhResult.assign(mDhResult.size(), 0);
	mKeyAgreement.reset();
	if (mCallbacks.secure) mCallbacks.secure(result);
}

} // namespace zrtp
} // namespace tessaron
