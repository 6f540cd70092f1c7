// The account object of the interface: registration texts, requests that come back from the engine side, and
// the buffered parameters with save, undo, refusals and a restart of the engine core.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/account/AccountCore.hpp"
#include "model/account/AccountModel.hpp"

#include <tessaron/config.hh>

using accounts::inEngine;
using Presence = TessaronEnums::Presence;
using State = TessaronEnums::RegistrationState;

// The test functions run in the order declared and build on one account: the name "Alice", the
// note "Back soon", notifications off, the STUN server and the expiry of 200 set along the way are
// what the last function expects after the restart. Moving, removing or running one alone changes
// what the later ones start from.
class AccountCoreTest : public QObject {
	Q_OBJECT

	std::shared_ptr<tessaron::Account> mAccount;
	// The object under test, shared by the functions until the restart test drops it with the old
	// engine core.
	QSharedPointer<AccountCore> mCore;

	// The object is made in the engine thread, where the account may be used, and handed back to
	// the test's thread.
	QSharedPointer<AccountCore> coreOf(const std::shared_ptr<tessaron::Account> &account) {
		return inEngine([&]() { return AccountCore::create(account); });
	}
	// Reads the parameters the engine holds at the moment of the call, not the object's buffered
	// copy, so a comparison through it proves that a value was really applied.
	template <class Read> auto engineParams(Read read) {
		return inEngine([&]() { return read(mAccount->getParams()); });
	}

private slots:
	void initTestCase() {
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		// Registration off: these tests need no registrar.
		mAccount = accounts::addAccount("alice", "sip:127.0.0.1:5999", "", false, true);
		QVERIFY(mAccount);
		mCore = coreOf(mAccount);
		// Although made in the engine thread, the object has to belong to the application's
		// thread, where the tests read it and spy on its signals.
		QCOMPARE(mCore->thread(), App::getInstance()->thread());
		// An account without a display name is given the one its address shows, in the engine too.
		QCOMPARE(mCore->getDisplayName(), "alice");
		QCOMPARE(engineParams([](auto params) { return params->getIdentityAddress()->getDisplayName(); }), "alice");
	}

	void registrationTexts_data() {
		QTest::addColumn<State>("state");
		QTest::addColumn<QString>("text");
		QTest::addColumn<QString>("explained");
		QTest::newRow("none") << State::None << "Disabled"
		                      << "Account disabled, you will not receive calls or messages.";
		QTest::newRow("progress") << State::Progress << "Connecting…"
		                          << " ";
		QTest::newRow("ok") << State::Ok << "Connected"
		                    << "You are online and reachable.";
		QTest::newRow("cleared") << State::Cleared << "Disabled"
		                         << "Account disabled, you will not receive calls or messages.";
		QTest::newRow("failed") << State::Failed << "Error"
		                        << "Connection error, check your settings.";
		QTest::newRow("refreshing") << State::Refreshing << "Refreshing…"
		                            << " ";
		// A state outside the enumeration must give the blank text, a single space and not an
		// empty string, in both places.
		QTest::newRow("out of range") << State(9) << " "
		                              << " ";
	}
	// Each row calls the slot directly with its state, so the texts are checked without any
	// registrar.
	void registrationTexts() {
		QFETCH(State, state);
		QFETCH(QString, text);
		QFETCH(QString, explained);
		QSignalSpy changed(mCore.get(), &AccountCore::registrationStateChanged);
		mCore->onRegistrationStateChanged(state, "Unauthorized");
		// The same state told twice is signalled twice: a repeated state is not filtered out, and
		// its message is passed on each time.
		mCore->onRegistrationStateChanged(state, "Unauthorized");
		QCOMPARE(changed.size(), 2);
		QCOMPARE(changed.first().first().toString(), "Unauthorized");
		QCOMPARE(mCore->getHumaneReadableRegistrationState(), text);
		QCOMPARE(mCore->getHumaneReadableRegistrationStateExplained(), explained);
	}

	void requestsComeBackFromTheEngineSide() {
		QSignalSpy notifications(mCore.get(), &AccountCore::notificationsAllowedChanged);
		QSignalSpy names(mCore.get(), &AccountCore::displayNameChanged);
		QSignalSpy dialPlans(mCore.get(), &AccountCore::dialPlanChanged);
		QSignalSpy presences(mCore.get(), &AccountCore::presenceChanged);

		mCore->setNotificationsAllowed(false);
		// The setter has not changed the value yet; the answer arrives only once the event loop
		// runs, which the QTRY macro below does while it waits.
		QVERIFY2(mCore->getNotificationsAllowed(), "a request: the value comes back from the engine side");
		QTRY_COMPARE(notifications.size(), 1);
		QVERIFY(!mCore->getNotificationsAllowed());

		mCore->setDisplayName("Alice");
		QTRY_COMPARE(mCore->getDisplayName(), "Alice");
		QCOMPARE(names.size(), 1);
		QCOMPARE(engineParams([](auto params) { return params->getIdentityAddress()->getDisplayName(); }), "Alice");

		const QVariantList plans = mCore->getDialPlans();
		QVERIFY(plans.size() > 1);
		// The first plan is the blank entry, shown as a single space; choosing it leaves the
		// engine's international prefix empty, as checked below.
		QCOMPARE(plans.first().toMap().value("text").toString(), " ");
		QCOMPARE(mCore->getDialPlan(), plans.first().toMap());
		mCore->setDialPlan(plans.at(1).toMap());
		QTRY_COMPARE(mCore->getDialPlan(), plans.at(1).toMap());
		// Has to be announced before the call that logs it; Qt Test also fails the function if the
		// message never comes.
		QTest::ignoreMessage(QtWarningMsg, "[AccountCore]: Not a dial plan of the account, ignored");
		mCore->setDialPlan(QVariantMap{{"flag", "?"}, {"text", "Nowhere | +999"}});
		mCore->setDialPlan(plans.first().toMap());
		QTRY_COMPARE(mCore->getDialPlan(), plans.first().toMap());
		// Two changes, to the second plan and back to the first; the unknown plan in between adds
		// none.
		QCOMPARE(dialPlans.size(), 2);
		QCOMPARE(engineParams([](auto params) { return params->getInternationalPrefix(); }), "");

		mCore->setPresence(Presence::Away);
		QTRY_COMPARE(presences.size(), 1);
		QVERIFY(mCore->getPresence() == Presence::Away);
		QVERIFY(mCore->getExplicitPresence() == Presence::Away);
		mCore->setPresenceNote("Back soon");
		// A new note is told through the presence signal too, but leaves the chosen presence as it
		// was.
		QTRY_COMPARE(presences.size(), 2);
		QVERIFY(mCore->getExplicitPresence() == Presence::Away);
		// Going back to automatic clears the explicit choice, Away to Undefined, and keeps the
		// note, which the restart test reads again.
		mCore->resetToAutomaticPresence();
		QTRY_COMPARE(presences.size(), 3);
		QVERIFY(mCore->getPresence() == Presence::Online);
		QVERIFY(mCore->getExplicitPresence() == Presence::Undefined);
		QCOMPARE(mCore->getPresenceNote(), "Back soon");
	}

	void bufferedParametersSaveAndUndo() {
		QSignalSpy saved(mCore.get(), &AccountCore::isSavedChanged);
		QSignalSpy failures(mCore.get(), &AccountCore::setValueFailed);
		QSignalSpy expires(mCore.get(), &AccountCore::expireChanged);
		QVERIFY(mCore->isSaved());
		QVERIFY(mCore->getOutboundProxyUri().isEmpty());
		// Writing the value already held is no change: no signal, and the object stays saved.
		mCore->setExpire(mCore->getExpire());
		QCOMPARE(expires.size(), 0);
		QVERIFY(mCore->isSaved());

		// An account without outbound proxy saves without a word about it.
		mCore->setExpire(120);
		mCore->setStunServer("stun.test.local:3478");
		mCore->setAudioVideoConferenceFactoryAddress("sip:meetings@test.local");
		QCOMPARE(expires.size(), 1);
		QVERIFY(!mCore->isSaved());
		mCore->save();
		QTRY_VERIFY(mCore->isSaved());
		accounts::settle();
		// That nothing failed cannot be waited for, so the count is read after settling, when a
		// late failure would have arrived.
		QCOMPARE(failures.size(), 0);
		QCOMPARE(engineParams([](auto params) { return params->getExpires(); }), 120);
		QCOMPARE(engineParams([](auto params) { return params->getNatPolicy()->getStunServer(); }),
		         "stun.test.local:3478");
		// The meetings feature follows the conference factory address: set here, it is enabled;
		// the save with an empty address below disables it again.
		QTRY_VERIFY(!SettingsModel::getInstance()->getDisableMeetingsFeature());

		// Undo shows the engine's values again and leaves the object unsaved.
		mCore->setExpire(300);
		mCore->setTransport("TCP");
		mCore->undo();
		// The engine's values come back asynchronously, so 300 returns to 120 and TCP to UDP only
		// after a wait.
		accounts::settle();
		QCOMPARE(mCore->getExpire(), 120);
		QCOMPARE(mCore->getTransport(), "UDP");
		QVERIFY(!mCore->isSaved());

		// A refused value is told, kept for correction and never shown as saved; the others are applied.
		saved.clear();
		mCore->setRegistrarUri("sip:nohost");
		mCore->setExpire(200);
		mCore->setAudioVideoConferenceFactoryAddress("");
		QTest::ignoreMessage(QtWarningMsg,
		                     "[AccountModel]: Unable to set ServerAddress, failed creating address from sip:nohost");
		mCore->save();
		QTRY_COMPARE(failures.size(), 1);
		QCOMPARE(failures.first().first().toString(),
		         "Unable to set server address, failed creating address from sip:nohost");
		// One refused field does not hold back the rest of the save: the expiry goes from 120 to
		// 200 in the engine while the registrar address is refused.
		QTRY_COMPARE(engineParams([](auto params) { return params->getExpires(); }), 200);
		QTRY_VERIFY(SettingsModel::getInstance()->getDisableMeetingsFeature());
		QCOMPARE(mCore->getRegistrarUri(), "sip:nohost");
		QVERIFY(!mCore->isSaved());
		// The spy was emptied before this save, so zero means that the refused save never
		// announced a change of the saved state, not even briefly.
		QCOMPARE(saved.size(), 0);

		// Corrected, it saves; the registrar's transport wins over the transport chosen.
		mCore->setRegistrarUri("sip:127.0.0.1:5999;transport=tcp");
		// The two disagree on purpose: TLS is chosen, the address says tcp. The result is TCP, and
		// the address is shown without its transport parameter.
		mCore->setTransport("TLS");
		mCore->save();
		QTRY_VERIFY(mCore->isSaved());
		accounts::settle();
		QCOMPARE(mCore->getTransport(), "TCP");
		QCOMPARE(mCore->getRegistrarUri(), "sip:127.0.0.1:5999");
		// Still the one failure of the refused save; the corrected one added none.
		QCOMPARE(failures.size(), 1);
	}

	void aSaveLeavesTheStunSwitchOfTheSameServerAlone() {
		// Set in the engine, as the configuration would: the page has no TURN fields.
		const auto setPolicy = [&](bool stun, bool turn) {
			// The parameters an account hands out are read-only, so a clone is changed and set
			// back; setParams returns 0 when the engine accepts it.
			QCOMPARE(inEngine([&]() {
				         auto params = mAccount->getParams()->clone();
				         auto policy = params->getNatPolicy();
				         policy->enableStun(stun);
				         policy->enableTurn(turn);
				         params->setNatPolicy(policy);
				         return mAccount->setParams(params);
			         }),
			         0);
		};
		// The pair is STUN first, then TURN.
		const auto switches = [&] {
			return engineParams([](auto params) {
				auto policy = params->getNatPolicy();
				return std::make_pair(policy->stunEnabled(), policy->turnEnabled());
			});
		};
		// Each save changes the expiry too, then puts it back.
		const int expire = mCore->getExpire();
		// When the server is the one already set, the shifted expiry is what makes the object
		// unsaved, so that there is something to save. From 200 the three saves give 201, 202 and
		// 200 again, the value the restart test expects.
		const auto save = [&](const QString &server, int expireShift) {
			mCore->setStunServer(server);
			mCore->setExpire(expire + expireShift);
			mCore->save();
			QTRY_VERIFY(mCore->isSaved());
			accounts::settle();
			QCOMPARE(engineParams([](auto params) { return params->getNatPolicy()->getStunServer(); }),
			         server.toStdString());
		};
		// The server saved by the previous function; an empty one would make the first save below
		// a change of server.
		const QString server = mCore->getStunServer();
		QVERIFY(!server.isEmpty());
		// Relay-only: STUN off and TURN on, although a STUN server is set.
		setPolicy(false, true);
		// A save of other fields keeps it relay-only; no server turns STUN off, a new one on.
		save(server, 1);
		QCOMPARE(switches(), std::make_pair(false, true));
		save("", 2);
		QCOMPARE(switches(), std::make_pair(false, true));
		// Coming from no server, even the former address counts as new: STUN goes from off to on,
		// and TURN stays on as in the saves before.
		save(server, 0);
		QCOMPARE(switches(), std::make_pair(true, true));
	}

	void savedParametersSurviveARestart() {
		// The engine writes the account's section when it stops; a new core reads it again.
		mCore.reset();
		// No configuration text is passed, unlike in the first start, so the core reads what the
		// previous one wrote.
		accounts::startCore();
		// The member account belongs to the stopped core, so the restored one is taken from the
		// new core's list, which holds the single account added at the start. For the same reason
		// engineParams, which reads the member, is not used here.
		auto account = inEngine([]() { return accounts::engineCore()->getAccountList().front(); });
		auto core = coreOf(account);
		QCOMPARE(core->getIdentityAddress(), "sip:alice@test.local");
		QCOMPARE(core->getDisplayName(), "Alice");
		QCOMPARE(core->getExpire(), 200);
		QCOMPARE(core->getStunServer(), "stun.test.local:3478");
		QCOMPARE(core->getTransport(), "TCP");
		QVERIFY(core->getAudioVideoConferenceFactoryAddress().isEmpty());
		QVERIFY(!core->getNotificationsAllowed());
		QCOMPARE(core->getPresenceNote(), "Back soon");
		// The automatic presence is restored as no explicit choice, while the note set beside it
		// survives.
		QVERIFY(core->getExplicitPresence() == Presence::Undefined);
		// Values just read from the engine count as saved, since nothing has been edited yet.
		QVERIFY(core->isSaved());
	}
};

// Defines this file's runner and registers it as "account_core_test", the first argument that
// selects it. The test object is destroyed before the application is cleaned up.
TESSARON_TEST_MAIN(AccountCoreTest)
#include "account_core_test.moc"
