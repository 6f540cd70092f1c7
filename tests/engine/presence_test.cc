// Presence between two phones registered at the test registrar: bob subscribes to his friend alice, whose phone
// is the presence agent of her identity and who has bob among her contacts; her changes reach bob's friend, and
// turning bob's friend-list subscriptions off ends the subscription.
#include <gtest/gtest.h>

#include "account/account-service.hh"
#include "core/core-impl.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "presence/presence-subscriptions.hh"

namespace presence_test {

using tessaron::Account;
using tessaron::Core;
using tessaron::Factory;
using tessaron::Friend;
using tessaron::FriendList;
using tessaron::PresenceActivity;
using tessaron::PresenceBasicStatus;

namespace {
std::shared_ptr<tessaron::Address> address(const std::string &text) {
	return Factory::get()->createAddress(text);
}

// The presence callbacks in the order they came: "friend", "list" or "core" with the friend's name.
struct Callbacks : tessaron::FriendListener, tessaron::FriendListListener, tessaron::CoreListener {
	void onPresenceReceived(const std::shared_ptr<Friend> &contact) override {
		events.push_back("friend " + contact->getName());
	}
	void onPresenceReceived(const std::shared_ptr<FriendList> &,
	                        const std::list<std::shared_ptr<Friend>> &contacts) override {
		for (const auto &contact : contacts)
			events.push_back("list " + contact->getName());
	}
	void onNotifyPresenceReceived(const std::shared_ptr<Core> &, const std::shared_ptr<Friend> &contact) override {
		events.push_back("core " + contact->getName());
	}
	std::vector<std::string> events;
};

struct Phone {
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<Account> account;
	Core *get() const {
		return core->core().get();
	}
	size_t subscribers() const {
		return get()->impl().accounts->presenceAgent().subscriberCount();
	}
};

class Presence : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	}
	Phone phone(const std::string &user, const std::string &extraConfig = "") {
		Phone phone;
		phone.core = std::make_unique<test::TestCore>("[sip]\ntransaction_timeout_ms=2000\n" + extraConfig);
		EXPECT_EQ((*phone.core)->start(), 0);
		auto params = phone.get()->createAccountParams();
		params->setIdentityAddress(address("sip:" + user + "@test.local"));
		params->setServerAddress(address(kamailio.uri()));
		params->setRoutesAddresses({address(kamailio.uri())});
		phone.get()->addAuthInfo(
		    Factory::get()->createAuthInfo(user, "", test::Kamailio::password(user), "", "", "test.local"));
		phone.account = phone.get()->createAccount(params);
		EXPECT_EQ(phone.get()->addAccount(phone.account), 0);
		EXPECT_TRUE(test::waitFor({phone.get()}, [&] {
			return phone.account->getState() == tessaron::RegistrationState::Ok;
		})) << kamailio.log();
		return phone;
	}
	// Bob's friend alice, in his application list.
	std::shared_ptr<Friend> aliceAsFriendOf(const Phone &bob) {
		auto list = bob.get()->createFriendList();
		list->setDisplayName("app_friends");
		bob.get()->addFriendList(list);
		auto alice = bob.get()->createFriend();
		alice->setName("Alice");
		alice->addAddress(address("sip:alice@test.local"));
		EXPECT_EQ(list->addFriend(alice), FriendList::Status::OK);
		list->addListener(callbacks);
		alice->addListener(callbacks);
		bob.get()->addListener(callbacks);
		return alice;
	}
	// The phone's user has user among her contacts (without following his presence): he may subscribe to hers.
	void knows(const Phone &phone, const std::string &user) {
		auto list = phone.get()->createFriendList();
		list->setDisplayName("contacts");
		phone.get()->addFriendList(list);
		auto contact = phone.get()->createFriend();
		contact->setName(user);
		contact->addAddress(address("sip:" + user + "@test.local"));
		contact->enableSubscribes(false);
		EXPECT_EQ(list->addFriend(contact), FriendList::Status::OK);
	}
	std::shared_ptr<tessaron::PresenceModel> presence(PresenceActivity::Type activity, const std::string &note) {
		auto model = std::make_shared<tessaron::PresenceModel>();
		model->setBasicStatus(PresenceBasicStatus::Open);
		model->setActivity(activity, "");
		if (!note.empty()) model->addNote(note, "fr");
		return model;
	}

	test::TempDir services;
	test::Kamailio kamailio{services.path()};
	std::shared_ptr<Callbacks> callbacks = std::make_shared<Callbacks>();
};

bool shows(const std::shared_ptr<Friend> &contact, PresenceActivity::Type activity) {
	const auto model = contact->getPresenceModel();
	return model && model->getActivity() && model->getActivity()->getType() == activity;
}
} // namespace

TEST_F(Presence, FriendFollowsThePeersPresenceUntilSubscriptionsAreTurnedOff) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	knows(alice, "bob");
	auto aliceForBob = aliceAsFriendOf(bob);
	// Before alice chose anything her phone answers that she is online.
	ASSERT_TRUE(test::waitFor(
	    {alice.get(), bob.get()}, [&] { return aliceForBob->getPresenceModel() != nullptr; }, std::chrono::seconds(10)))
	    << kamailio.log();
	EXPECT_EQ(aliceForBob->getPresenceModel()->getBasicStatus(), PresenceBasicStatus::Open);
	EXPECT_EQ(alice.subscribers(), 1u);
	EXPECT_EQ((std::vector<std::string>{"friend Alice", "list Alice", "core Alice"}), callbacks->events);

	alice.account->setPresenceModel(presence(PresenceActivity::Type::Away, "En réunion"));
	ASSERT_TRUE(
	    test::waitFor({alice.get(), bob.get()}, [&] { return shows(aliceForBob, PresenceActivity::Type::Away); }));
	const auto note = aliceForBob->getPresenceModel()->getNote("fr");
	ASSERT_TRUE(note);
	EXPECT_EQ(note->getContent(), "En réunion");

	alice.account->setPresenceModel(presence(PresenceActivity::Type::Busy, ""));
	ASSERT_TRUE(
	    test::waitFor({alice.get(), bob.get()}, [&] { return shows(aliceForBob, PresenceActivity::Type::Busy); }));
	EXPECT_FALSE(aliceForBob->getPresenceModel()->getNote("fr"));

	bob.get()->enableFriendListSubscription(false);
	ASSERT_TRUE(test::waitFor({alice.get(), bob.get()}, [&] { return alice.subscribers() == 0; }));
	EXPECT_TRUE(bob.get()->impl().presence->subscribed().empty());
	// Turned on again, the friend is subscribed to again.
	bob.get()->enableFriendListSubscription(true);
	ASSERT_TRUE(test::waitFor({alice.get(), bob.get()}, [&] { return alice.subscribers() == 1; }));
}

TEST_F(Presence, FriendsFollowTheirListAndTheirAddresses) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	knows(alice, "bob");
	auto aliceForBob = aliceAsFriendOf(bob);
	ASSERT_TRUE(test::waitFor({alice.get(), bob.get()}, [&] { return alice.subscribers() == 1; }));
	EXPECT_EQ(bob.get()->impl().presence->subscribed(), std::vector<std::string>{"sip:alice@test.local"});

	aliceForBob->getFriendList()->enableSubscriptions(false);
	ASSERT_TRUE(test::waitFor({alice.get(), bob.get()}, [&] { return alice.subscribers() == 0; }));
	aliceForBob->getFriendList()->enableSubscriptions(true);
	ASSERT_TRUE(test::waitFor({alice.get(), bob.get()}, [&] { return alice.subscribers() == 1; }));
	// A new address of the friend is subscribed to, a removed one no longer.
	aliceForBob->edit();
	aliceForBob->removeAddress(address("sip:alice@test.local"));
	aliceForBob->addAddress(address("sip:carol@test.local"));
	aliceForBob->done();
	ASSERT_TRUE(test::waitFor({alice.get(), bob.get()}, [&] { return alice.subscribers() == 0; }));
	EXPECT_EQ(bob.get()->impl().presence->subscribed(), std::vector<std::string>{"sip:carol@test.local"});
}

// The agent of a phone whose presence agent is off does not take the subscription: it is refused (489) and
// the subscriber only logs it.
TEST_F(Presence, PhoneWithoutPresenceAgentRefusesTheSubscription) {
	test::LogCapture log;
	auto alice = phone("alice", "presence_agent=0\n");
	auto bob = phone("bob");
	aliceAsFriendOf(bob);
	ASSERT_TRUE(test::waitFor({alice.get(), bob.get()}, [&] {
		return log.contains(tessaron::LogLevel::Warning,
		                    "sip:alice@test.local presence subscription of sip:bob@test.local: 489");
	}));
	EXPECT_EQ(alice.subscribers(), 0u);
}

} // namespace presence_test
