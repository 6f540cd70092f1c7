// Calls keyed by ZRTP: the SAS, its check and the cache that verifies the next call, a man in the middle, and a
// peer hanging up as its key exchange failed.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include "call-media-fixture.hh"
#include "friends/friend-impl.hh"
#include "ports.hh"
#include "sipp.hh"
#include "tone.hh"
#include "zrtp/packet.hh"

namespace call_zrtp_test {

using namespace test::call_media;

TEST(ZrtpCalls, TheSasMatchesTheAudioPassesEncryptedAndTheCacheVerifiesTheNextCall) {
	// Only alice asks for ZRTP: bob answers the a=zrtp-hash of her offer.
	Relayed net(0, "media_encryption=zrtp\n");
	auto &alice = net.alice;
	auto &bob = net.bob;
	auto call = net.connect();
	ASSERT_TRUE(call && bob->call());
	const auto started = Clock::now();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return zrtpKeyed(*alice, *bob) && alice->events->stats.size() >= 3 && bob->events->stats.size() >= 3 &&
		       net.relay.firstPackets().size() >= 100;
	}));
	const double endedAt = seconds(started, Clock::now());
	for (const auto *side : {alice.get(), bob.get()}) {
		const auto other = side == alice.get() ? bob.get() : alice.get();
		const auto mine = side->call();
		EXPECT_EQ(mine->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::ZRTP);
		EXPECT_EQ(side->events->encryption, std::vector<bool>{true});
		EXPECT_EQ(side->events->sas, other->events->sas) << "the same SAS at both ends";
		const auto choice = mine->getRemoteAuthenticationTokens();
		EXPECT_EQ(choice.size(), 4u);
		EXPECT_EQ(std::count(choice.begin(), choice.end(), other->call()->getLocalAuthenticationToken()), 1);
		EXPECT_FALSE(mine->getAuthenticationTokenVerified());
		EXPECT_FALSE(mine->getZrtpCacheMismatchFlag());
		const auto stats = side->events->stats.back();
		EXPECT_EQ(stats->getZrtpKeyAgreementAlgo(), "X25519");
		EXPECT_EQ(stats->getZrtpCipherAlgo(), "AES-128");
		EXPECT_EQ(stats->getZrtpSasAlgo(), "Base32");
		EXPECT_EQ(stats->getSrtpSuite(), "AES_CM_128_HMAC_SHA1_80");
		EXPECT_FALSE(stats->isZrtpKeyAgreementAlgoPostQuantum());
		EXPECT_EQ(stats->getReceiverLossRate(), 0.0f) << "every packet authenticated";
	}
	EXPECT_LT(clearAudioShare(net.relay.firstPackets()), 0.05) << "no clear audio on the wire";
	// Alice's contact for bob: the device met in the call, not verified yet. (No presence subscription, whose
	// devices would come whenever bob's presence does.)
	auto contacts = (*alice)->createFriendList();
	contacts->enableSubscriptions(false);
	(*alice)->addFriendList(contacts);
	auto bobContact = (*alice)->createFriend();
	bobContact->setName("Bob");
	bobContact->addAddress(bob->account->getParams()->getIdentityAddress()->clone());
	ASSERT_EQ(contacts->addFriend(bobContact), tessaron::FriendList::Status::OK);
	const auto deviceLevels = [&] {
		std::vector<tessaron::SecurityLevel> levels;
		for (const auto &device : bobContact->getDevices())
			levels.push_back(device->getSecurityLevel());
		return levels;
	};
	EXPECT_EQ(deviceLevels(), std::vector<tessaron::SecurityLevel>{tessaron::SecurityLevel::EndToEndEncrypted});
	EXPECT_EQ(bobContact->getSecurityLevel(), tessaron::SecurityLevel::EndToEndEncrypted);
	// Each user picks the half the other reads; a wrong pick fails.
	bob->call()->checkAuthenticationTokenSelected(" ");
	call->checkAuthenticationTokenSelected(bob->call()->getLocalAuthenticationToken());
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return !alice->events->verdicts.empty(); }));
	bob->call()->checkAuthenticationTokenSelected(call->getLocalAuthenticationToken());
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->verdicts.size() == 2; }));
	EXPECT_EQ(alice->events->verdicts, std::vector<bool>{true});
	EXPECT_EQ(bob->events->verdicts, (std::vector<bool>{false, true}));
	EXPECT_EQ(bobContact->getSecurityLevel(), tessaron::SecurityLevel::EndToEndEncryptedAndVerified);
	EXPECT_EQ(bobContact->getSecurityLevelForAddress(bobContact->getAddress()),
	          tessaron::SecurityLevel::EndToEndEncryptedAndVerified);
	// Bob's presence names his address as its contact, as a phone publishes it: the same phone, still one verified
	// device.
	const std::string identity = bob->account->getParams()->getIdentityAddress()->asStringUriOnly();
	bobContact->impl().setPresence(identity, tessaron::PresenceModel::fromPidf(
	                                             "<presence xmlns='urn:ietf:params:xml:ns:pidf' entity='" + identity +
	                                             "'><tuple id='online'><status><basic>open</basic></status><contact>" +
	                                             identity + "</contact></tuple></presence>"));
	ASSERT_TRUE(bobContact->getPresenceModel());
	EXPECT_EQ(deviceLevels(),
	          std::vector<tessaron::SecurityLevel>{tessaron::SecurityLevel::EndToEndEncryptedAndVerified});
	hangUp(*alice, *bob, call);
	for (const auto *side : {alice.get(), bob.get()})
		EXPECT_GE(test::toneWindows(test::slice(test::readWav(side->output()), 0, endedAt - 0.2), 48000, 1000, 0.5),
		          0.8);

	// The next call between them is verified by the cache, without a new check.
	call = net.connect();
	ASSERT_TRUE(call && run({alice->get(), bob->get()}, [&] { return zrtpKeyed(*alice, *bob); }));
	EXPECT_TRUE(call->getAuthenticationTokenVerified());
	EXPECT_TRUE(bob->call()->getAuthenticationTokenVerified());
	hangUp(*alice, *bob, call);

	// Bob comes back with a new cache, and so a new ZID: alice sees the mismatch.
	test::TempDir elsewhere;
	(*bob)->setZrtpSecretsFile(elsewhere.file("zidcache"));
	call = net.connect();
	ASSERT_TRUE(call && run({alice->get(), bob->get()}, [&] { return zrtpKeyed(*alice, *bob); }));
	EXPECT_TRUE(call->getZrtpCacheMismatchFlag());
	EXPECT_FALSE(call->getAuthenticationTokenVerified());
	EXPECT_FALSE(bob->call()->getZrtpCacheMismatchFlag());
	// Bob's contact now has the verified device and the new one, which is not.
	EXPECT_EQ(deviceLevels(),
	          (std::vector<tessaron::SecurityLevel>{tessaron::SecurityLevel::EndToEndEncryptedAndVerified,
	                                                tessaron::SecurityLevel::EndToEndEncrypted}));
	EXPECT_EQ(bobContact->getSecurityLevel(), tessaron::SecurityLevel::EndToEndEncrypted);
	hangUp(*alice, *bob, call);
}

TEST(ZrtpCalls, AManInTheMiddleEndsTheCallWhateverTheSetting) {
	// The relay puts its own public value into both DHPart messages (and a CRC that fits).
	auto mallory = std::shared_ptr<tessaron::zrtp::KeyAgreement>(tessaron::zrtp::KeyAgreement::create("X255"));
	auto rewrite = [mallory](std::string &wire) {
		namespace zrtp = tessaron::zrtp;
		const auto *data = reinterpret_cast<const uint8_t *>(wire.data());
		auto packet = zrtp::readPacket(data, wire.size());
		if (!packet || (packet->type != zrtp::kDhPart1 && packet->type != zrtp::kDhPart2)) return;
		std::copy(mallory->publicValue().begin(), mallory->publicValue().end(), packet->message.begin() + 76);
		const auto forged = zrtp::writePacket(packet->sequence, packet->ssrc, packet->message);
		wire.assign(forged.begin(), forged.end());
	};
	// An exchange that began and failed never goes on in the clear, even where encryption is only wished for.
	for (const bool mandatory : {true, false}) {
		SCOPED_TRACE(mandatory ? "mandatory" : "optional");
		const std::string config =
		    std::string("media_encryption=zrtp\nmedia_encryption_mandatory=") + (mandatory ? "1" : "0") + "\n";
		Relayed net(0, config, config, rewrite);
		auto &alice = net.alice;
		auto &bob = net.bob;
		auto call = net.place();
		ASSERT_TRUE(call);
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return net.released(call); }));
		for (const auto *side : {alice.get(), bob.get()}) {
			EXPECT_EQ(side->call()->getReason(), tessaron::Reason::NotAcceptable);
			EXPECT_TRUE(side->events->encryption.empty());
		}
		const std::string ended = bob->events->messages[bob->call().get()];
		EXPECT_NE(ended.find("ZRTP failed after it began"), std::string::npos) << ended;
		EXPECT_NE(ended.find("hvi"), std::string::npos) << "bob saw the broken commitment: " << ended;
		EXPECT_LT(clearAudioShare(net.relay.firstPackets()), 0.05) << "no clear audio on the wire";
	}
}

TEST(ScriptedCallees, APeerHangingUpAsItsKeyExchangeFailedEndsTheCallAsThatFailure) {
	// The callee hangs up before any key exchange keyed the call; its BYE says why (RFC 3326).
	const std::string zrtp = "a=zrtp-hash:1.10 " + std::string(64, 'a');
	const struct {
		const char *name, *keying, *cause;
		bool failed;
	} cases[] = {
	    {"ZRTP agreed, the peer's exchange failed", zrtp.c_str(), "488", true},
	    {"ZRTP agreed, the peer hung up", zrtp.c_str(), "200", false},
	    {"in the clear, a 488 cause", "a=sendrecv", "488", false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::TempDir folder;
		auto alice = makePhone("alice", "media_encryption=zrtp\n", nullptr);
		test::Sipp callee(
		    folder.path(), "uas_answer_then_bye.xml", "",
		    {"-mp", std::to_string(test::freeMediaPorts()), "-key", "keying", c.keying, "-key", "cause", c.cause});
		auto call = (*alice)->invite(callee.uri("service"));
		ASSERT_TRUE(call);
		ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::Released; })) << callee.log();
		EXPECT_TRUE(alice->events->encryption.empty() || alice->events->encryption == std::vector<bool>{false});
		const std::string why = alice->events->messages[call.get()];
		if (c.failed) {
			EXPECT_EQ(call->getReason(), tessaron::Reason::NotAcceptable);
			EXPECT_EQ(why.rfind("ZRTP failed", 0), 0u) << why;
		} else {
			EXPECT_EQ(call->getReason(), tessaron::Reason::None);
			EXPECT_EQ(why, "Call ended by the remote party");
		}
		ASSERT_TRUE(run({alice->get()}, [&] { return callee.finished(); }));
		EXPECT_EQ(callee.exitCode(), 0) << callee.log();
	}
}

} // namespace call_zrtp_test
