// A local conference as the interface shows it. The application is alice; bob (a 1 kHz tone as his microphone)
// and carol (silence) are engine cores run in the engine thread that answer every call. Alice calls both and
// merges the calls: the conference of the call, its devices and its participants follow the engine, bob becomes
// the active speaker, admin rights and invitations go through the participant list, and removing carol turns
// bob's call back into an ordinary call. Alice's mute and hold act on the whole conference: muted, neither member
// hears her; on hold she is out of the mix while bob and carol keep hearing each other (their speaker files tell);
// hanging the conference up ends both members' calls.
// The lists and their proxies run under Qt's model tester.
#include <QFileInfo>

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
#include "model/call/CallModel.hpp"
#include "model/conference/ConferenceModel.hpp"
#include "tone.hh"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <tessaron/call.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>

#include <chrono>
#include <map>

using accounts::inEngine;
using DeviceState = TessaronEnums::ParticipantDeviceState;

namespace {
using Peer = EnginePeer;
// Alice's microphone: silence, then this tone for the mute and hold case.
constexpr double AliceTone = 2000;
// A tone is heard in a 20 ms window that it carries this much of the power of (two equal tones: about -3 dB each).
constexpr double CarriedDb = -15;

template <class Core> QList<QSharedPointer<Core>> rowsOf(const ListProxy &list) {
	return list.getSharedList<Core>();
}

// The file of the peer's speaker's latest opening (the call's).
std::string speakerFile(const Peer &peer) {
	std::string last;
	for (int opening = 1;
	     QFile::exists(QString::fromStdString(peer.files.file("out-" + std::to_string(opening) + ".wav"))); ++opening)
		last = peer.files.file("out-" + std::to_string(opening) + ".wav");
	return last;
}

// What the peer's speaker wrote in its latest opening.
test::Wav heard(const Peer &peer) {
	return test::readWav(speakerFile(peer));
}

// How much the peer's speaker has written so far (its file's size): where it is in what it plays.
qint64 written(const Peer &peer) {
	return QFileInfo(QString::fromStdString(speakerFile(peer))).size();
}

// Where in the finished file (seconds of sound) the speaker was when its file had that size.
double secondsAt(const test::Wav &wav, qint64 size, qint64 finalSize) {
	const qint64 header = finalSize - static_cast<qint64>(wav.samples.size() * sizeof(int16_t));
	return double(size - header) / double(sizeof(int16_t) * wav.channels * wav.rate);
}
} // namespace

class ConferenceTest : public QObject {
	Q_OBJECT

	test::TempDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;
	std::unique_ptr<Peer> mBob;
	std::unique_ptr<Peer> mCarol;
	QSharedPointer<CallList> mCalls;
	QTemporaryDir mMicrophone;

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
		const QString microphone = mMicrophone.filePath("mic.wav");
		test::writeToneWav(microphone.toStdString(), 0, 2.0, 48000);
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig) +
		                    QStringLiteral("file_capture_path=%1\ncapture_dev_id=file:capture\n").arg(microphone));
		QVERIFY(accounts::registerAccount(*mKamailio, "alice"));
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
		// His device is named by the Contact of his phone.
		const QString bobContact =
		    QString::fromStdString(inEngine([&] { return mBob->account->getContactAddress()->getUsername(); }));
		const auto bobDevice = [&]() -> QSharedPointer<ParticipantDeviceCore> {
			for (const auto &device : rowsOf<ParticipantDeviceCore>(*devices.getList()))
				if (device->getAddress().startsWith("sip:" + bobContact + "@")) return device;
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
		QTRY_VERIFY_WITH_TIMEOUT(
		    conference->getActiveSpeakerDevice() &&
		        conference->getActiveSpeakerDevice()->getAddress().startsWith("sip:" + bobContact + "@"),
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
		// A call placed to join the conference holds nothing of it: the user stays in.
		QVERIFY(inEngine([&] { return conference->getModel()->getMonitor()->isIn(); }));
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

	void muteAndHoldActOnTheWholeConference() {
		// Alice's microphone plays a tone from now on (the file is read when her microphone opens).
		test::writeToneWav(mMicrophone.filePath("mic.wav").toStdString(), AliceTone, 2.0, 48000);
		for (Peer *peer : {mBob.get(), mCarol.get()})
			inEngine([peer] { return (*peer->core)->invite("sip:alice@test.local") != nullptr; });
		for (const char *user : {"bob", "carol"}) {
			QTRY_VERIFY_WITH_TIMEOUT(callTo(user), 10000);
			QTRY_VERIFY(callTo(user)->getState() == TessaronEnums::CallState::IncomingReceived);
			emit callTo(user)->lAccept(false);
			QTRY_VERIFY_WITH_TIMEOUT(callTo(user)->getState() == TessaronEnums::CallState::StreamsRunning, 5000);
		}
		const auto bobCall = callTo("bob"), carolCall = callTo("carol");
		emit mCalls->lMergeAll();
		QTRY_VERIFY_WITH_TIMEOUT(bobCall->getConferenceCore() && carolCall->getConferenceCore() &&
		                             bobCall->getConferenceCore()->getParticipantDeviceCount() == 3,
		                         5000);
		// Neither call is encrypted: neither is the mix.
		QCOMPARE(bobCall->getConferenceSecurityLevel(), TessaronEnums::ConferenceSecurityLevel::None);
		// Held when carol's call was answered, taken up again as a member.
		QTRY_COMPARE(bobCall->getState(), TessaronEnums::CallState::StreamsRunning);
		// A step lasts at least four seconds of the call.
		const auto aStep = [&] {
			const int duration = bobCall->getDuration();
			QTRY_VERIFY_WITH_TIMEOUT(bobCall->getDuration() >= duration + 5, 10000);
		};
		// Each step: where bob's and carol's speakers were in their files when it began and when it ended (the
		// test's own clock would not tell: a loaded machine delays what it sees of the calls). A speaker writes its
		// file a second at a time: it was up to a second further than its file's size.
		struct Marks {
			qint64 bob, carol;
		};
		std::map<std::string, std::pair<Marks, Marks>> steps;
		const auto mark = [&] { return Marks{written(*mBob), written(*mCarol)}; };
		const auto step = [&](const std::string &name) {
			const Marks from = mark();
			aStep();
			steps[name] = {from, mark()};
		};
		// Both hear the conference before it is listened to.
		const auto sounding = [&] {
			return inEngine([&] {
				for (Peer *peer : {mBob.get(), mCarol.get()}) {
					const auto calls = (*peer->core)->getCalls();
					if (std::none_of(calls.begin(), calls.end(), [](const auto &call) {
						    return call->getState() == tessaron::Call::State::StreamsRunning &&
						           call->getPlayVolume() > -60.0f;
					    }))
						return false;
				}
				return true;
			});
		};
		const auto calls = [&] {
			return inEngine([&] {
				QString text;
				for (Peer *peer : {mBob.get(), mCarol.get()})
					for (const auto &call : (*peer->core)->getCalls())
						text +=
						    QStringLiteral("[state %1, %2 dB] ").arg(int(call->getState())).arg(call->getPlayVolume());
				return text.toUtf8();
			});
		};
		QTRY_VERIFY2_WITH_TIMEOUT(sounding(), calls().constData(), 10000);
		step("in");

		// Muted from bob's call: the conference's microphone, for both calls.
		emit bobCall->lSetMicrophoneMuted(true);
		QTRY_VERIFY(bobCall->getMicrophoneMuted() && carolCall->getMicrophoneMuted());
		QVERIFY(inEngine([&] { return bobCall->getModel()->getConference()->getMicrophoneMuted(); }));
		step("muted");
		emit carolCall->lSetMicrophoneMuted(false);
		QTRY_VERIFY(!bobCall->getMicrophoneMuted() && !carolCall->getMicrophoneMuted());

		// Held from bob's call: alice leaves the mix, both calls read paused and go on running.
		emit bobCall->lSetPaused(true);
		QTRY_VERIFY(bobCall->getPaused() && carolCall->getPaused());
		QCOMPARE(bobCall->getState(), TessaronEnums::CallState::StreamsRunning);
		QVERIFY(inEngine([&] { return !bobCall->getModel()->getConference()->isIn(); }));
		step("out");
		emit carolCall->lSetPaused(false);
		QTRY_VERIFY(!bobCall->getPaused() && !carolCall->getPaused());
		QTRY_VERIFY2_WITH_TIMEOUT(sounding(), calls().constData(), 10000);
		step("back");

		// Hung up as a group call: both members' calls end.
		emit bobCall->getConferenceCore()->lTerminate();
		QTRY_COMPARE_WITH_TIMEOUT(mCalls->getCount(), 0, 5000);
		// The speakers' files are complete once the peers' calls are gone.
		QTRY_VERIFY_WITH_TIMEOUT(
		    inEngine([&] { return (*mBob->core)->getCalls().empty() && (*mCarol->core)->getCalls().empty(); }), 5000);
		const auto byBob = inEngine([&] { return heard(*mBob); });
		const auto byCarol = inEngine([&] { return heard(*mCarol); });
		QVERIFY(byBob.valid && byCarol.valid);
		const Marks finalSizes = mark();
		const struct {
			const char *step;
			bool aliceHeard;
		} expected[] = {{"in", true}, {"muted", false}, {"out", false}, {"back", true}};
		for (const auto &[name, aliceHeard] : expected) {
			const auto [from, to] = steps[name];
			const auto part = [&](const test::Wav &wav, qint64 begun, qint64 ended, qint64 finalSize) {
				// From where the speaker may have been when the step began, once the change came through (half a
				// second), to where it surely was when the step ended.
				return test::slice(wav, secondsAt(wav, begun, finalSize) + 1.5, secondsAt(wav, ended, finalSize));
			};
			const auto bobPart = part(byBob, from.bob, to.bob, finalSizes.bob);
			const auto carolPart = part(byCarol, from.carol, to.carol, finalSizes.carol);
			// Carol's mix of two tones comes through the speech codec with noise between them that can come within
			// 20 dB of them: each tone is found by its share of the window's power.
			const double aliceAtBob = test::toneShareWindows(bobPart, 48000, AliceTone, CarriedDb);
			const double aliceAtCarol = test::toneShareWindows(carolPart, 48000, AliceTone, CarriedDb);
			const double bobAtCarol = test::toneShareWindows(carolPart, 48000, 1000, CarriedDb);
			const QByteArray shares = QStringLiteral("%1: alice at bob %2, alice at carol %3, bob at carol %4")
			                              .arg(name)
			                              .arg(aliceAtBob)
			                              .arg(aliceAtCarol)
			                              .arg(bobAtCarol)
			                              .toUtf8();
			QVERIFY2(aliceHeard ? aliceAtBob >= 0.8 && aliceAtCarol >= 0.8 : aliceAtBob <= 0.1 && aliceAtCarol <= 0.1,
			         shares.constData());
			QVERIFY2(bobAtCarol >= 0.8, shares.constData());
		}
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
