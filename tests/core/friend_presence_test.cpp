// Presence between two phones through the test registrar, as the contact object shows it: the application is
// bob, with alice among his contacts; alice (with bob among hers) is a second engine core run in the engine thread.
// Her presence and its note reach bob's contact object, each change again; turning bob's friend-list
// subscriptions off ends them.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "account/account-service.hh"
#include "core/core-impl.hh"
#include "core/friend/FriendCore.hpp"
#include "harness.hh"
#include "kamailio.hh"
#include "model/tool/ToolModel.hpp"

#include <QTimer>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/factory.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/presence.hh>

using accounts::inEngine;
using tessaron::Factory;

namespace {
// Returns as soon as the account is added; registration finishes later, while the core is
// iterated, so callers wait for the Ok state. The identity is in test.local, but the registrar is
// set as both server and route, which sends the requests to the test registrar. To be called in
// the thread that runs the core.
std::shared_ptr<tessaron::Account>
registeredAccount(tessaron::Core &core, const std::string &user, const std::string &registrar) {
	auto params = core.createAccountParams();
	params->setIdentityAddress(Factory::get()->createAddress("sip:" + user + "@test.local"));
	params->setServerAddress(Factory::get()->createAddress(registrar));
	params->setRoutesAddresses({Factory::get()->createAddress(registrar)});
	// The credentials go in before the account, so that they are already there when its
	// registration is challenged.
	core.addAuthInfo(Factory::get()->createAuthInfo(user, "", test::Kamailio::password(user), "", "", "test.local"));
	auto account = core.createAccount(params);
	core.addAccount(account);
	return account;
}

std::shared_ptr<tessaron::PresenceModel> presence(tessaron::PresenceActivity::Type activity, const std::string &note) {
	auto model = std::make_shared<tessaron::PresenceModel>();
	model->setBasicStatus(tessaron::PresenceBasicStatus::Open);
	model->setActivity(activity, "");
	// The note is tagged with the first two letters of the locale's name, "fr" for "fr_FR". An
	// empty note is not added at all, which lets a test check that an earlier one disappears.
	if (!note.empty()) model->addNote(note, QLocale().name().left(2).toStdString());
	return model;
}
} // namespace

class FriendPresenceTest : public QObject {
	Q_OBJECT
	test::TempDir mServices;
	// Declared after mServices, whose path it is given, and therefore destroyed before that
	// directory.
	std::unique_ptr<test::Kamailio> mKamailio;
	// Alice's phone, made, iterated and destroyed in the engine thread.
	std::unique_ptr<test::TestCore> mAlice;
	std::shared_ptr<tessaron::Account> mAliceAccount;
	QTimer *mAliceTimer = nullptr;

	// The state is read in the engine thread, where both cores run; the test thread polls this
	// until it is true.
	bool registered(const std::shared_ptr<tessaron::Account> &account) {
		return inEngine([&] { return account->getState() == tessaron::RegistrationState::Ok; });
	}

private slots:
	void initTestCase() {
		// The registrar comes first, because both accounts need its address.
		mKamailio = std::make_unique<test::Kamailio>(mServices.path());
		QVERIFY(mKamailio->isRunning());
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		auto bob = inEngine([&] { return registeredAccount(*accounts::engineCore(), "bob", mKamailio->uri()); });
		inEngine([&] {
			mAlice = std::make_unique<test::TestCore>("[sip]\ntransaction_timeout_ms=2000\n");
			(*mAlice)->start();
			mAliceAccount = registeredAccount(*mAlice->core(), "alice", mKamailio->uri());
			// Bob is one of her contacts: he may follow her presence.
			auto contacts = (*mAlice)->createFriendList();
			(*mAlice)->addFriendList(contacts);
			auto bobContact = (*mAlice)->createFriend();
			bobContact->addAddress(Factory::get()->createAddress("sip:bob@test.local"));
			// She does not subscribe to bob, so presence is followed in one direction only, from
			// him to her.
			bobContact->enableSubscribes(false);
			contacts->addFriend(bobContact);
			// Created in the engine thread, the timer also fires there. Her core makes progress
			// only when iterated: without these calls every 10 ms she would neither register nor
			// answer bob.
			mAliceTimer = new QTimer();
			QObject::connect(mAliceTimer, &QTimer::timeout, mAliceTimer, [core = mAlice->core()] { core->iterate(); });
			mAliceTimer->start(10);
		});
		QTRY_VERIFY_WITH_TIMEOUT(registered(bob), 10000);
		QTRY_VERIFY_WITH_TIMEOUT(registered(mAliceAccount), 10000);
	}

	void cleanupTestCase() {
		inEngine([&] {
			// The timer goes first, so that no iteration can reach a core being destroyed, then
			// the account, then the core. A QTimer must also be deleted in the thread it lives in.
			delete mAliceTimer;
			mAliceAccount = nullptr;
			mAlice = nullptr;
		});
	}

	void contactFollowsThePresenceOfThePeer() {
		auto alice = inEngine([] {
			auto contact = accounts::engineCore()->createFriend();
			contact->setName("Alice");
			contact->addAddress(Factory::get()->createAddress("sip:alice@test.local"));
			ToolModel::getAppFriendList()->addFriend(contact);
			return FriendCore::create(contact, true, 0);
		});
		const auto shows = [&alice](TessaronEnums::Presence presence) {
			return alice->property("presence").value<TessaronEnums::Presence>() == presence;
		};
		// She has set no presence yet, so Online is what her registered phone gives by itself.
		// Waiting for it shows that the subscription works before the changes begin.
		QTRY_VERIFY_WITH_TIMEOUT(shows(TessaronEnums::Presence::Online), 10000);

		inEngine([&] { mAliceAccount->setPresenceModel(presence(tessaron::PresenceActivity::Type::Away, "Lunch")); });
		QTRY_VERIFY(shows(TessaronEnums::Presence::Away));
		QCOMPARE(alice->property("presenceNote").toString(), "Lunch");

		inEngine([&] { mAliceAccount->setPresenceModel(presence(tessaron::PresenceActivity::Type::Busy, "")); });
		QTRY_VERIFY(shows(TessaronEnums::Presence::Busy));
		// The Busy presence carries no note, so the "Lunch" of the previous one must be gone and
		// not linger.
		QCOMPARE(alice->property("presenceNote").toString(), QString());

		const auto subscribers = [&] {
			// The count is taken on alice's side, so it shows whether her phone still has a
			// follower, not just what bob's believes.
			return inEngine([&] { return (*mAlice)->impl().accounts->presenceAgent().subscriberCount(); });
		};
		// Seeing 1 first gives the later 0 its meaning: the subscription ended, rather than never
		// having existed.
		QCOMPARE(subscribers(), size_t(1));
		inEngine([] { accounts::engineCore()->enableFriendListSubscription(false); });
		QTRY_COMPARE(subscribers(), size_t(0));
	}
};

TESSARON_TEST_MAIN(FriendPresenceTest)
#include "friend_presence_test.moc"
