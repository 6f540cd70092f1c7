// A local conference as the interface shows it. The application is alice; bob (a 1 kHz tone as his microphone)
// and carol (silence) are engine cores run in the engine thread that answer every call. Alice calls both and
// merges the calls: the conference of the call, its devices and its participants follow the engine, bob becomes
// the active speaker, admin rights and invitations go through the participant list, and removing carol turns
// bob's call back into an ordinary call. The lists and their proxies run under Qt's model tester.
#include "AccountFixture.hpp"
#include "EnginePeer.hpp"
#include "TestApplication.hpp"
#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "core/conference/ConferenceCore.hpp"
#include "core/conference/ConferenceGui.hpp"
#include "core/participant/ParticipantCore.hpp"
#include "core/participant/ParticipantDeviceCore.hpp"
#include "core/participant/ParticipantDeviceGui.hpp"
#include "core/participant/ParticipantDeviceList.hpp"
#include "core/participant/ParticipantDeviceProxy.hpp"
#include "core/participant/ParticipantGui.hpp"
#include "core/participant/ParticipantList.hpp"
#include "core/participant/ParticipantProxy.hpp"
#include "harness.hh"
#include "kamailio.hh"
#include "model/conference/ConferenceModel.hpp"
#include "tone.hh"

#include <QAbstractItemModelTester>
#include <QTimer>

#include <tessaron/call.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>

using accounts::inEngine;
using DeviceState = TessaronEnums::ParticipantDeviceState;

namespace {
using Peer = EnginePeer;

template <class Core> QList<QSharedPointer<Core>> rowsOf(const ListProxy &list) {
	return list.getSharedList<Core>();
}
} // namespace

class ConferenceTest : public QObject {
	Q_OBJECT

	test::TempDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;
	std::unique_ptr<Peer> mBob;
	std::unique_ptr<Peer> mCarol;
	QSharedPointer<CallList> mCalls;

	void test(QAbstractItemModel *model) {
		new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
	}
	QSharedPointer<CallCore> callTo(const QString &user) const {
		for (const auto &call : mCalls->getSharedList<CallCore>())
			if (call->getRemoteAddress().startsWith("sip:" + user + "@")) return call;
		return nullptr;
	}

private slots:
	void initTestCase() {
		letObjectsReadAsText<ParticipantGui>();
		letObjectsReadAsText<ParticipantDeviceGui>();
		mKamailio = std::make_unique<test::Kamailio>(mServices.path());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		QVERIFY(accounts::startWithRegisteredAccount(*mKamailio, "alice"));
		mBob = std::make_unique<Peer>("bob", 1000, *mKamailio);
		mCarol = std::make_unique<Peer>("carol", 0, *mKamailio);
		QTRY_VERIFY_WITH_TIMEOUT(mBob->registered() && mCarol->registered(), 10000);
		mCalls = CallList::create();
		App::getInstance()->setCallList(mCalls);
	}

	void cleanupTestCase() {
		mBob = nullptr;
		mCarol = nullptr;
	}

	void theListsFollowALocalConference() {
		for (Peer *peer : {mBob.get(), mCarol.get()})
			inEngine([peer] { return (*peer->core)->invite("sip:alice@test.local") != nullptr; });
		for (const char *user : {"bob", "carol"}) {
			QTRY_VERIFY_WITH_TIMEOUT(callTo(user), 10000);
			QTRY_VERIFY(callTo(user)->getState() == TessaronEnums::CallState::IncomingReceived);
			emit callTo(user)->lAccept(false);
			QTRY_VERIFY_WITH_TIMEOUT(callTo(user)->getState() == TessaronEnums::CallState::StreamsRunning, 5000);
		}
		auto bobCall = callTo("bob");
		CallGui bobCallGui(bobCall);
		ParticipantDeviceProxy devices;
		devices.setQmlName("G");
		ParticipantProxy participants;
		test(&devices);
		test(devices.getList());
		test(&participants);
		test(participants.getList());
		devices.setCurrentCall(&bobCallGui);
		participants.setCurrentCall(&bobCallGui);
		// A one-to-one call has no conference: nothing is listed.
		QVERIFY(!bobCall->getConferenceCore());
		QCOMPARE(devices.getCount(), 0);
		QCOMPARE(participants.getCount(), 0);

		emit mCalls->lMergeAll();
		QTRY_VERIFY_WITH_TIMEOUT(bobCall->getConferenceCore(), 5000);
		const auto conference = bobCall->getConferenceCore();
		QTRY_COMPARE_WITH_TIMEOUT(conference->getParticipantDeviceCount(), 3, 5000);
		QCOMPARE(conference->getSubject(), "Local group call");
		QTRY_COMPARE(devices.getCount(), 3);
		// Our own device is `me`, and it is ours.
		std::unique_ptr<ParticipantDeviceGui> me(devices.getMe());
		QVERIFY(me && me->getCore()->isLocal());
		QCOMPARE(me->getCore()->getAddress(), "sip:alice@test.local");
		QCOMPARE(me->getCore()->getState(), DeviceState::Present);
		const auto deviceRows = rowsOf<ParticipantDeviceCore>(*devices.getList());
		QCOMPARE(deviceRows.size(), 3);
		for (const auto &device : deviceRows.mid(1)) {
			QVERIFY(!device->isLocal());
			QTRY_COMPARE_WITH_TIMEOUT(device->getState(), DeviceState::Present, 5000);
			QVERIFY(!device->getPaused());
		}
		// The others in joining order, the user last; the proxy shows the user last as well.
		QTRY_COMPARE(participants.getCount(), 3);
		const auto people = rowsOf<ParticipantCore>(*participants.getList());
		QCOMPARE(people.last()->getSipAddress(), "sip:alice@test.local");
		QVERIFY(people.last()->isMe() && people.last()->isAdmin());
		QVERIFY(!people.first()->isAdmin());
		QCOMPARE(participants.getAt(2).value<ParticipantGui *>()->getCore()->getSipAddress(), "sip:alice@test.local");
		std::unique_ptr<ParticipantGui> conferenceMe(conference->getMeGui());
		QCOMPARE(conferenceMe->getCore()->getSipAddress(), "sip:alice@test.local");

		// Only bob's microphone carries a tone: his device speaks and he becomes the active speaker.
		const auto bobDevice = [&]() -> QSharedPointer<ParticipantDeviceCore> {
			for (const auto &device : rowsOf<ParticipantDeviceCore>(*devices.getList()))
				if (device->getAddress().startsWith("sip:bob@")) return device;
			return nullptr;
		};
		QVERIFY(bobDevice());
		// A device reported again is not listed twice.
		inEngine([&] {
			const auto engineDevices = conference->getModel()->getMonitor()->getParticipantDeviceList();
			emit conference->getModel()->participantDeviceAdded(engineDevices.back());
		});
		accounts::settle();
		QCOMPARE(devices.getCount(), 3);
		QTRY_VERIFY_WITH_TIMEOUT(bobDevice()->getIsSpeaking(), 5000);
		QTRY_VERIFY_WITH_TIMEOUT(conference->getActiveSpeakerDevice() &&
		                             conference->getActiveSpeakerDevice()->getAddress().startsWith("sip:bob@"),
		                         5000);

		// Admin rights: the rows are rebuilt with the engine's answer.
		const auto bob = [&]() -> QSharedPointer<ParticipantCore> {
			for (const auto &person : rowsOf<ParticipantCore>(*participants.getList()))
				if (person->getSipAddress().startsWith("sip:bob@")) return person;
			return nullptr;
		};
		participants.setParticipantAdminStatus(bob().get(), true);
		QTRY_VERIFY(bob() && bob()->isAdmin());

		// Inviting somebody listed already adds nothing; somebody new is listed until the next rebuild.
		participants.addAddress("sip:bob@test.local");
		QCOMPARE(participants.getCount(), 3);
		participants.addAddress("sip:dave@test.local");
		QCOMPARE(participants.getCount(), 4);
		QCOMPARE(participants.getAt(2).value<ParticipantGui *>()->getCore()->getSipAddress(), "sip:dave@test.local");
		QCOMPARE(participants.getAt(3).value<ParticipantGui *>()->getCore()->getSipAddress(), "sip:alice@test.local");

		// Removing carol leaves bob alone with alice: the conference ends and bob's call is ordinary again.
		const auto carol = [&]() -> QSharedPointer<ParticipantCore> {
			for (const auto &person : rowsOf<ParticipantCore>(*participants.getList()))
				if (person->getSipAddress().startsWith("sip:carol@")) return person;
			return nullptr;
		};
		QVERIFY(carol());
		participants.removeParticipant(carol().get());
		QTRY_VERIFY_WITH_TIMEOUT(!callTo("carol"), 5000);
		QTRY_VERIFY_WITH_TIMEOUT(!bobCall->getConferenceCore(), 5000);
		QCOMPARE(devices.getCount(), 0);
		QCOMPARE(participants.getCount(), 0);
		QVERIFY(!bobCall->isConference());
		QCOMPARE(bobCall->getState(), TessaronEnums::CallState::StreamsRunning);

		emit bobCall->lTerminate();
		QTRY_COMPARE_WITH_TIMEOUT(mCalls->getCount(), 0, 5000);
	}

	// The newest first, invitations without a time after them, the user last, the list's order otherwise.
	void participantsAreSortedByJoiningTime() {
		ParticipantProxy proxy;
		test(&proxy);
		const QDateTime ten = QDateTime::fromSecsSinceEpoch(36000);
		const struct {
			const char *address;
			QDateTime time;
			bool me;
		} rows[] = {{"sip:me@test.local", ten.addSecs(-60), true},
		            {"sip:invited@test.local", {}, false},
		            {"sip:ten@test.local", ten, false},
		            {"sip:tenfive@test.local", ten.addSecs(300), false},
		            {"sip:alsoten@test.local", ten, false},
		            {"sip:invited2@test.local", {}, false}};
		for (const auto &row : rows) {
			QSharedPointer<ParticipantCore> core(new ParticipantCore(nullptr), &QObject::deleteLater);
			core->setSipAddress(row.address);
			core->setCreationTime(row.time);
			core->setIsMe(row.me);
			proxy.getList()->add(core);
		}
		QStringList shown;
		for (int row = 0; row < proxy.getCount(); ++row)
			shown << proxy.getAt(row).value<ParticipantGui *>()->getCore()->getSipAddress();
		QCOMPARE(shown, (QStringList{"sip:tenfive@test.local", "sip:ten@test.local", "sip:alsoten@test.local",
		                             "sip:invited@test.local", "sip:invited2@test.local", "sip:me@test.local"}));
	}
};

TESSARON_TEST_MAIN(ConferenceTest)
#include "conference_test.moc"
