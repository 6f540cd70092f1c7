// ZRTP as protocol, two exchanges wired to each other in memory: the packets (CRC-32c, lengths), the SAS, the
// keys both sides derive for each key agreement, the cache across exchanges (a verified peer, secrets or a ZID
// that changed) and its writes that wait for no disk, a man in the middle, and messages that are damaged, out of
// turn or replayed.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>

#include <sqlite3.h>

#include "harness.hh"
#include "zrtp/cache.hh"
#include "zrtp/session.hh"

namespace zrtp_test {

namespace zrtp = tessaron::zrtp;
using State = zrtp::Session::State;

namespace {
// One side of an exchange: its cache, what it reports, what it sends.
struct Side {
	std::shared_ptr<zrtp::Cache> cache;
	std::unique_ptr<zrtp::Session> session;
	std::optional<zrtp::Result> result;
	std::string failure;
	std::deque<zrtp::Bytes> outbox;
};

std::shared_ptr<zrtp::Cache> openCache(const std::string &path) {
	std::string error;
	auto cache = zrtp::Cache::open(path, error);
	EXPECT_TRUE(cache) << error;
	return cache;
}

void makeSession(Side &side, bool initiates, const std::string &peerAddress, zrtp::Session::Settings settings = {}) {
	settings.cache = side.cache;
	settings.mayInitiate = initiates;
	settings.peerAddress = peerAddress;
	zrtp::Session::Callbacks callbacks;
	callbacks.send = [&side](const zrtp::Bytes &message) { side.outbox.push_back(message); };
	callbacks.secure = [&side](const zrtp::Result &result) { side.result = result; };
	callbacks.failed = [&side](const std::string &reason) { side.failure = reason; };
	std::string error;
	side.session = zrtp::Session::create(std::move(settings), std::move(callbacks), error);
	ASSERT_TRUE(side.session) << error;
	side.result.reset();
	side.failure.clear();
	side.outbox.clear();
}

zrtp::Packet packetOf(const zrtp::Bytes &message) {
	const zrtp::Bytes wire = zrtp::writePacket(1, 0x1234, message);
	auto packet = zrtp::readPacket(wire.data(), wire.size());
	EXPECT_TRUE(packet);
	return packet ? *packet : zrtp::Packet{};
}

std::string typeOf(const zrtp::Bytes &message) {
	return message.size() >= 12 ? std::string(reinterpret_cast<const char *>(message.data()) + 4, 8) : "";
}

// Alice (who calls, and so commits) and bob, each with a cache of their own, and what goes between them, which a
// test may change on the way (rewrite returns false to drop a message).
struct Exchange {
	explicit Exchange(const test::TempDir &dir,
	                  const std::string &aliceCache = "alice.db",
	                  const std::string &bobCache = "bob.db") {
		alice.cache = openCache(dir.file(aliceCache));
		bob.cache = openCache(dir.file(bobCache));
	}
	// Alice on the cache she has (a phone keeps one), bob on a cache of his own.
	Exchange(const test::TempDir &dir, std::shared_ptr<zrtp::Cache> aliceCache, const std::string &bobCache) {
		alice.cache = std::move(aliceCache);
		bob.cache = openCache(dir.file(bobCache));
	}
	void start(zrtp::Session::Settings aliceSettings = {}, zrtp::Session::Settings bobSettings = {}) {
		makeSession(alice, true, "sip:bob@test.local", aliceSettings);
		makeSession(bob, false, "sip:alice@test.local", bobSettings);
		bob.session->start();
		alice.session->start();
		run();
	}
	// Delivers what each side sends until both are quiet.
	void run() {
		for (int round = 0; round < 100 && (!alice.outbox.empty() || !bob.outbox.empty()); ++round)
			for (auto [from, to, toAlice] : {std::tuple{&alice, &bob, false}, std::tuple{&bob, &alice, true}})
				while (!from->outbox.empty()) {
					zrtp::Bytes message = from->outbox.front();
					from->outbox.pop_front();
					if (rewrite && !rewrite(message, toAlice)) continue;
					to->session->receive(packetOf(message));
				}
	}
	bool secure() const {
		return alice.result && bob.result;
	}

	Side alice, bob;
	std::function<bool(zrtp::Bytes &message, bool toAlice)> rewrite;
};
} // namespace

TEST(ZrtpPackets, FramingChecksTheCrcAndEveryLength) {
	const char check[] = "123456789";
	EXPECT_EQ(zrtp::crc32c(reinterpret_cast<const uint8_t *>(check), 9), 0xE3069283u) << "the CRC-32c check value";
	const zrtp::Bytes hello = zrtp::writeBare(zrtp::kHelloAck);
	const zrtp::Bytes wire = zrtp::writePacket(7, 0xCAFE, hello);
	ASSERT_TRUE(zrtp::looksLikeZrtp(wire.data(), wire.size()));
	const auto read = zrtp::readPacket(wire.data(), wire.size());
	ASSERT_TRUE(read);
	EXPECT_EQ(read->sequence, 7);
	EXPECT_EQ(read->ssrc, 0xCAFEu);
	EXPECT_EQ(read->type, zrtp::kHelloAck);
	EXPECT_EQ(read->message, hello);

	const struct {
		const char *what;
		std::function<void(zrtp::Bytes &)> damage;
	} cases[] = {
	    {"a flipped bit", [](zrtp::Bytes &p) { p[14] ^= 1; }},
	    {"a wrong CRC", [](zrtp::Bytes &p) { p.back() ^= 0x80; }},
	    {"cut short", [](zrtp::Bytes &p) { p.resize(p.size() - 4); }},
	    {"one byte more", [](zrtp::Bytes &p) { p.push_back(0); }},
	    {"a header alone", [](zrtp::Bytes &p) { p.resize(12); }},
	    {"a length word that lies",
	     [](zrtp::Bytes &p) {
		     p[15] = 9;
		     const uint32_t crc = zrtp::crc32c(p.data(), p.size() - 4);
		     for (int i = 0; i < 4; ++i)
			     p[p.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
	     }},
	};
	for (const auto &c : cases) {
		zrtp::Bytes damaged = wire;
		c.damage(damaged);
		EXPECT_FALSE(zrtp::readPacket(damaged.data(), damaged.size())) << c.what;
	}
	// Messages whose length does not fit their type read as nothing.
	zrtp::Bytes shortCommit = zrtp::writeCommit({});
	shortCommit.resize(shortCommit.size() - 4);
	EXPECT_FALSE(zrtp::readCommit(shortCommit));
	zrtp::Hello many;
	many.hashes.assign(7, "S256");
	zrtp::Bytes lying = zrtp::writeHello(many);
	lying.resize(lying.size() - 4);
	EXPECT_FALSE(zrtp::readHello(lying));
	EXPECT_FALSE(zrtp::readDhPart(zrtp::writeBare(zrtp::kDhPart1)));
}

TEST(ZrtpSas, RendersBase32AndPgpWords) {
	EXPECT_EQ(zrtp::renderSas("B32", 0).text, "yyyy");
	const auto b32 = zrtp::renderSas("B32", 0xFFFFF000u);
	EXPECT_EQ(b32.text, "9999");
	EXPECT_EQ(b32.first + b32.second, b32.text);
	const auto words = zrtp::renderSas("B256", 0x00FF0000u);
	EXPECT_EQ(words.first, "aardvark");
	EXPECT_EQ(words.second, "Yucatan");
	EXPECT_EQ(zrtp::renderSas("B256", 0xFF000000u).text, "Zulu adroitness");
	const auto choice = zrtp::decoys("B32", "ab", true, 4);
	EXPECT_EQ(choice.size(), 4u);
	EXPECT_EQ(std::count(choice.begin(), choice.end(), "ab"), 1);
}

TEST(ZrtpExchange, BothSidesDeriveTheSameKeysAndSasForEachAlgorithm) {
	const struct {
		std::vector<std::string> keyAgreements, ciphers, authTags, sasTypes;
		const char *suite;
	} cases[] = {
	    {{"X255"}, {"AES1"}, {"HS80"}, {"B32"}, "AES_CM_128_HMAC_SHA1_80"},
	    {{"DH3k"}, {"AES3"}, {"HS32"}, {"B256"}, "AES_256_CM_HMAC_SHA1_32"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.suite);
		test::TempDir dir;
		Exchange exchange(dir);
		zrtp::Session::Settings settings;
		settings.keyAgreements = c.keyAgreements;
		settings.ciphers = c.ciphers;
		settings.authTags = c.authTags;
		settings.sasTypes = c.sasTypes;
		exchange.start(settings, settings);
		ASSERT_TRUE(exchange.secure()) << exchange.alice.failure << " / " << exchange.bob.failure;
		const auto &a = *exchange.alice.result;
		const auto &b = *exchange.bob.result;
		EXPECT_TRUE(a.initiator);
		EXPECT_FALSE(b.initiator);
		EXPECT_EQ(a.algorithms.keyAgreement, c.keyAgreements[0]);
		EXPECT_EQ(a.srtpSuite, c.suite);
		EXPECT_EQ(b.srtpSuite, c.suite);
		EXPECT_EQ(a.sendKey, b.receiveKey);
		EXPECT_EQ(a.receiveKey, b.sendKey);
		EXPECT_NE(a.sendKey, a.receiveKey);
		EXPECT_EQ(a.sendKey.size(), std::string(c.suite).find("256") != std::string::npos ? 46u : 30u);
		EXPECT_FALSE(a.sas.text.empty());
		EXPECT_EQ(a.sas.text, b.sas.text);
		EXPECT_EQ(a.peerZid, exchange.bob.cache->zid());
		EXPECT_FALSE(a.verified || a.cacheMismatch || b.verified || b.cacheMismatch) << "a first meeting";
		EXPECT_EQ(exchange.alice.session->state(), State::Secure);
		EXPECT_EQ(exchange.bob.session->state(), State::Secure);
	}
}

TEST(ZrtpExchange, TheCacheVerifiesTheNextCallAndAChangedSecretOrZidRaisesTheMismatch) {
	test::TempDir dir;
	Exchange exchange(dir);
	exchange.start();
	ASSERT_TRUE(exchange.secure());
	// The users compared the SAS.
	ASSERT_TRUE(exchange.alice.cache->setVerified(exchange.alice.result->peerZid, true));
	ASSERT_TRUE(exchange.bob.cache->setVerified(exchange.bob.result->peerZid, true));
	const std::string firstSas = exchange.alice.result->sas.text;

	exchange.start();
	ASSERT_TRUE(exchange.secure());
	EXPECT_TRUE(exchange.alice.result->verified);
	EXPECT_TRUE(exchange.bob.result->verified);
	EXPECT_FALSE(exchange.alice.result->cacheMismatch);

	{
		// Verified by one side only: not verified.
		ASSERT_TRUE(exchange.bob.cache->setVerified(exchange.bob.result->peerZid, false));
		exchange.start();
		ASSERT_TRUE(exchange.secure());
		EXPECT_FALSE(exchange.alice.result->verified);
		ASSERT_TRUE(exchange.bob.cache->setVerified(exchange.bob.result->peerZid, true));
	}

	// Bob's secret for alice is not the one alice holds any more.
	const zrtp::Zid aliceZid = exchange.alice.cache->zid();
	auto entry = *exchange.bob.cache->find(aliceZid);
	entry.rs1 = zrtp::Bytes(32, 0x55);
	entry.rs2.reset();
	exchange.bob.cache->store(aliceZid, entry);
	exchange.start();
	ASSERT_TRUE(exchange.secure());
	EXPECT_TRUE(exchange.bob.result->cacheMismatch);
	EXPECT_TRUE(exchange.alice.result->cacheMismatch) << "alice's secrets matched none of bob's either";
	EXPECT_FALSE(exchange.alice.result->verified || exchange.bob.result->verified);
	EXPECT_NE(exchange.alice.result->sas.text, firstSas);

	// Bob comes back with another ZID (a new cache): alice kept secrets for bob's address. Her cache is the one she
	// had: a second cache on her file would not see what still waits to be written.
	Exchange again(dir, exchange.alice.cache, "bob-new.db");
	again.start();
	ASSERT_TRUE(again.secure());
	EXPECT_TRUE(again.alice.result->cacheMismatch);
	EXPECT_FALSE(again.bob.result->cacheMismatch) << "bob never met alice with this cache";

	// The cache lasts: alice's ZID and her entries come back from the file (once her cache went, which wrote what
	// waited).
	exchange.alice = Side{};
	again.alice = Side{};
	auto reopened = openCache(dir.file("alice.db"));
	EXPECT_EQ(reopened->zid(), aliceZid);
	EXPECT_EQ(reopened->devicesOf("sip:bob@test.local").size(), 2u);
}

TEST(ZrtpExchange, AManInTheMiddleIsSeen) {
	test::TempDir dir;
	{
		// Rewriting the public values on the way breaks the commitment: bob refuses alice's DHPart2.
		Exchange exchange(dir);
		zrtp::Session::Settings x25519;
		x25519.keyAgreements = {"X255"};
		auto mallory = zrtp::KeyAgreement::create("X255");
		exchange.rewrite = [&](zrtp::Bytes &message, bool) {
			const std::string type = typeOf(message);
			if (type == zrtp::kDhPart1 || type == zrtp::kDhPart2)
				std::memcpy(message.data() + 76, mallory->publicValue().data(), 32);
			return true;
		};
		exchange.start(x25519, x25519);
		EXPECT_FALSE(exchange.secure());
		EXPECT_NE(exchange.bob.failure.find("hvi"), std::string::npos) << exchange.bob.failure;
		EXPECT_NE(exchange.alice.failure.find("error 0x62"), std::string::npos) << exchange.alice.failure;
	}
	{
		// A relay that runs an exchange with each side: both are secure, with the relay; their SAS differ.
		Exchange toMallory(dir, "alice.db", "mallory.db");
		Exchange fromMallory(dir, "mallory.db", "bob.db");
		toMallory.start();
		fromMallory.start();
		ASSERT_TRUE(toMallory.secure() && fromMallory.secure());
		EXPECT_NE(toMallory.alice.result->sas.text, fromMallory.bob.result->sas.text);
	}
}

TEST(ZrtpExchange, DamagedLateOrReplayedMessagesNeverKeyTheCallWrongly) {
	test::TempDir dir;
	{
		// A malformed Hello ends the exchange with an Error, and the peer hears of it.
		Exchange exchange(dir);
		exchange.rewrite = [](zrtp::Bytes &message, bool toAlice) {
			if (typeOf(message) == zrtp::kHello && toAlice) message[79] = 0x77; // seven ciphers claimed
			return true;
		};
		exchange.start();
		EXPECT_FALSE(exchange.secure());
		EXPECT_NE(exchange.alice.failure.find("malformed"), std::string::npos) << exchange.alice.failure;
		EXPECT_NE(exchange.bob.failure.find("error 0x10"), std::string::npos) << exchange.bob.failure;
	}
	{
		// Messages out of turn are dropped and the exchange goes on; a Commit replayed later changes nothing.
		Exchange exchange(dir);
		makeSession(exchange.alice, true, "sip:bob@test.local");
		makeSession(exchange.bob, false, "sip:alice@test.local");
		exchange.bob.session->receive(packetOf(zrtp::writeConfirm({})));
		exchange.bob.session->receive(packetOf(zrtp::writeDhPart({})));
		EXPECT_TRUE(exchange.bob.failure.empty());
		zrtp::Bytes commit;
		exchange.rewrite = [&](zrtp::Bytes &message, bool) {
			if (typeOf(message) == zrtp::kCommit) commit = message;
			return true;
		};
		exchange.bob.session->start();
		exchange.alice.session->start();
		exchange.run();
		ASSERT_TRUE(exchange.secure()) << exchange.bob.failure;
		ASSERT_FALSE(commit.empty());
		exchange.bob.session->receive(packetOf(commit));
		exchange.run();
		EXPECT_EQ(exchange.bob.session->state(), State::Secure);
		EXPECT_TRUE(exchange.alice.failure.empty() && exchange.bob.failure.empty());
	}
	{
		// A Confirm whose MAC does not hold: the keys differ, and the exchange fails.
		Exchange exchange(dir);
		exchange.rewrite = [](zrtp::Bytes &message, bool) {
			if (typeOf(message) == zrtp::kConfirm1) message[40] ^= 1;
			return true;
		};
		exchange.start();
		EXPECT_FALSE(exchange.secure());
		EXPECT_NE(exchange.alice.failure.find("does not authenticate"), std::string::npos) << exchange.alice.failure;
	}
	{
		// A peer that answers nothing: the exchange gives up at its deadline.
		Exchange exchange(dir);
		zrtp::Session::Settings hurried;
		hurried.deadline = std::chrono::milliseconds(0);
		makeSession(exchange.alice, true, "sip:bob@test.local", hurried);
		exchange.alice.session->start();
		exchange.alice.session->timeout();
		EXPECT_NE(exchange.alice.failure.find("did not complete in time"), std::string::npos) << exchange.alice.failure;
	}
	{
		// The SDP announced another Hello: the one that comes (from where the peer is: the channel drops one from
		// elsewhere) is another party's in the peer's place, which fails the exchange once begun.
		Exchange exchange(dir);
		makeSession(exchange.alice, true, "sip:bob@test.local");
		makeSession(exchange.bob, false, "sip:alice@test.local");
		exchange.alice.session->setPeerHelloHash("1.10 " + std::string(64, '0'));
		exchange.bob.session->start();
		exchange.alice.session->start();
		exchange.run();
		EXPECT_FALSE(exchange.secure());
		EXPECT_TRUE(exchange.alice.session->begun());
		EXPECT_NE(exchange.alice.failure.find("another party took its place"), std::string::npos)
		    << exchange.alice.failure;
	}
}

TEST(ZrtpCache, AStoreWaitsForNoDiskAndIsReadAtOnce) {
	test::TempDir dir;
	const std::string path = dir.file("cache.db");
	auto cache = openCache(path);
	zrtp::Zid peer{}, other{};
	peer.fill(7);
	other.fill(8);
	zrtp::Cache::Entry entry;
	entry.rs1 = zrtp::Bytes(32, 0x11);
	entry.address = "sip:bob@test.local";
	// Another connection holds the file's write lock, as a slow disk would hold a write: the store returns all the
	// same, and every read sees it at once.
	sqlite3 *locker = nullptr;
	ASSERT_EQ(sqlite3_open(path.c_str(), &locker), SQLITE_OK);
	ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
	cache->store(peer, entry);
	const auto found = cache->find(peer);
	ASSERT_TRUE(found);
	EXPECT_EQ(found->rs1, entry.rs1);
	EXPECT_TRUE(cache->otherZidFor(entry.address, other));
	EXPECT_FALSE(cache->otherZidFor(entry.address, peer));
	EXPECT_TRUE(cache->setVerified(peer, true));
	EXPECT_TRUE(cache->find(peer)->verified);
	const auto devices = cache->devicesOf(entry.address);
	ASSERT_EQ(devices.size(), 1u);
	EXPECT_TRUE(devices[0].verified);
	sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
	sqlite3_close(locker);
	// What waited is on disk once the cache goes.
	cache.reset();
	const auto kept = openCache(path)->find(peer);
	ASSERT_TRUE(kept);
	EXPECT_EQ(kept->rs1, entry.rs1);
	EXPECT_TRUE(kept->verified);
}

} // namespace zrtp_test
