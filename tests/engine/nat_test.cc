// A phone behind a NAT, in a home of network namespaces made by the test, and the registrar in the public
// network outside. Skipped where namespaces cannot be made (not root).
#include <gtest/gtest.h>

#include "harness.hh"
#include "kamailio.hh"
#include "nat-network.hh"
#include "sipp.hh"

using tessaron::Account;
using tessaron::ChatMessage;
using tessaron::Core;
using tessaron::Factory;
using tessaron::RegistrationState;
using Place = test::NatNetwork::Place;

namespace {
std::shared_ptr<tessaron::Address> address(const std::string &text) {
	return Factory::get()->createAddress(text);
}

class Rooms : public tessaron::CoreListener {
public:
	void onMessageReceived(const std::shared_ptr<Core> &,
	                       const std::shared_ptr<tessaron::ChatRoom> &,
	                       const std::shared_ptr<ChatMessage> &message) override {
		received.push_back(message->getUtf8Text());
	}
	std::vector<std::string> received;
};

// A core started at home (its threads and sockets stay there), with the README's kind of account: a registrar
// and no outbound proxy.
struct Phone {
	Phone(test::NatNetwork &network, Place home, const std::string &user, const test::Kamailio &registrar) {
		EXPECT_TRUE(network.enter(home));
		core = std::make_unique<test::TestCore>("[sip]\nbind_address=" + test::NatNetwork::homeAddress(home) +
		                                        "\ntransaction_timeout_ms=3000\n");
		(*core)->addListener(rooms);
		EXPECT_EQ((*core)->start(), 0);
		network.leave();
		auto params = get()->createAccountParams();
		params->setIdentityAddress(address("sip:" + user + "@test.local"));
		params->setServerAddress(address(registrar.uri()));
		get()->addAuthInfo(
		    Factory::get()->createAuthInfo(user, "", test::Kamailio::password(user), "", "", "test.local"));
		account = get()->createAccount(params);
		EXPECT_EQ(get()->addAccount(account), 0);
	}
	Core *get() const {
		return core->core().get();
	}
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<Rooms> rooms = std::make_shared<Rooms>();
	std::shared_ptr<Account> account;
};
} // namespace

TEST(AcrossNats, APhoneBehindANatRegistersAtItsOutsideAddressAndIsReachedThere) {
	test::NatNetwork network;
	if (!network.available()) GTEST_SKIP() << network.why();
	test::TempDir services;
	ASSERT_TRUE(network.enter(Place::Public));
	test::Kamailio kamailio(services.path(), "MD5", 0, 0, test::NatNetwork::kPublicAddress);
	network.leave();
	ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();

	test::LogCapture logs;
	Phone alice(network, Place::Home1, "alice", kamailio);
	ASSERT_TRUE(test::waitFor({alice.get()}, [&] { return alice.account->getState() == RegistrationState::Ok; }))
	    << kamailio.log();
	// Registered where its NAT shows it, not at its home address.
	EXPECT_TRUE(
	    logs.contains(tessaron::LogLevel::Message, "at " + test::NatNetwork::outsideAddress(Place::Home1) + ":"));

	// A peer in the public network writes to alice through the registrar: the request comes in through the NAT.
	ASSERT_TRUE(network.enter(Place::Public));
	test::Sipp peer(services.path(), "message_plain_sender.xml",
	                std::string(test::NatNetwork::kPublicAddress) + ":" + std::to_string(kamailio.port()),
	                {"-s", "alice"});
	network.leave();
	ASSERT_TRUE(test::waitFor({alice.get()}, [&] { return !alice.rooms->received.empty() && peer.finished(); }))
	    << peer.log() << kamailio.log();
	EXPECT_EQ(alice.rooms->received.front().rfind("plain words from afar", 0), 0u) << alice.rooms->received.front();
	EXPECT_EQ(peer.exitCode(), 0) << peer.log();
}
