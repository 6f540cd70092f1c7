// Two instances of the program behind two NATs, in network namespaces the test makes: alice (this process) at home
// behind the endpoint-independent NAT, bob (this test started again with --peer, from a thread in his home) behind
// the symmetric one, both registered at the registrar in the public network between them. Each account's STUN
// server and ICE switch are set from the program's account settings: alice's candidates include where her NAT shows
// her; bob's NAT shows every peer another port, so his reachable candidate is his relay on the TURN server (the
// relay's user and password are not among the account settings: they come from his configuration and his
// credentials). Alice's NAT lets in only what answers her own packets: bob's audio reaches her only if all of it
// leaves by his relay. Alice calls bob from the calls tab, bob answers from the notification, each hears the other's
// tone; then a message each way through the conversation views, each read in the other's view. Skipped, with the
// reason, where namespaces cannot be made.
#include "ChatViews.hpp"
#include "PhoneWindows.hpp"

#include <cstring>

#include "core/account/AccountCore.hpp"
#include "core/account/AccountList.hpp"
#include "core/chat/ChatCore.hpp"
#include "core/chat/ChatGui.hpp"

#include "coturn.hh"
#include "kamailio.hh"
#include "nat-network.hh"

using namespace phones;
using MessageState = TessaronEnums::ChatMessageState;
using Place = test::NatNetwork::Place;

namespace {
const char *const AliceWrites = "hello from behind the easy NAT";
const char *const BobWrites = "hello from behind the symmetric NAT";
// Bob has seen the call running: alice may hang up (ended before, it never reads as running at bob's, who waits for
// that).
const char *const RunningSeen = "RUNNING SEEN";
} // namespace

// What both phones behind their NATs do: the account's STUN server set in its settings, and the conversation views.
class NatPhone : public Phone {
public:
	using Phone::Phone;

protected:
	QPointer<QQuickItem> mChatView;

	// The STUN server and ICE set in the account's settings and saved: the account's NAT policy then uses them.
	void setStunServerAndIce(const QString &server) {
		QSharedPointer<AccountCore> account;
		QTRY_VERIFY((account = mApp->getAccountList()->getDefaultAccountCore()));
		account->setStunServer(server);
		account->setIceEnabled(true);
		account->save();
		QTRY_VERIFY(account->isSaved());
		QTRY_VERIFY(inEngine([] {
			auto policy = accounts::engineCore()->getDefaultAccount()->getParams()->getNatPolicy();
			return policy && policy->stunEnabled() && policy->iceEnabled();
		}));
	}
	ChatCore *shownChat() const {
		auto chat = mChatView ? mChatView->property("chat").value<ChatGui *>() : nullptr;
		return chat ? chat->getCore() : nullptr;
	}
	void openConversation(const QString &peer) {
		QMetaObject::invokeMethod(mainWindow(), "displayChatPage", Q_ARG(QVariant, peer));
		QTRY_VERIFY_WITH_TIMEOUT((mChatView = child(mainWindow(), "selectedChatView")) && shownChat() &&
		                             shownChat()->getParticipantAddress() == peer,
		                         10000);
	}
	// The texts of the messages the conversation view shows.
	QStringList shownTexts() const {
		QStringList shown;
		for (QQuickItem *row : views::allNamed(child(mChatView, "chatMessagesListView"), "chatMessage"))
			shown << views::shownText(row);
		return shown;
	}
	void waitForShown(const QString &text) {
		QTRY_VERIFY2_WITH_TIMEOUT(shownTexts().contains(text), qPrintable(shownTexts().join('|')), 20000);
	}
	// Typed into the composer and sent with Enter; the peer's phone took it.
	void send(const QString &text) {
		QQuickItem *composer = child(mChatView, "messageSender");
		QVERIFY(composer);
		mainWindow()->requestActivate();
		QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
		composer->setProperty("text", text);
		QMetaObject::invokeMethod(composer, "focusTextArea");
		QTRY_VERIFY(child(composer, "sendingTextArea")->hasActiveFocus());
		QTest::keyClick(mainWindow(), Qt::Key_Return);
		const auto state = [&] { return shownChat()->getLastMessageState(); };
		QTRY_VERIFY_WITH_TIMEOUT(shownChat()->getLastMessageText() == text && state() != MessageState::StateIdle &&
		                             state() != MessageState::StateInProgress,
		                         20000);
		QVERIFY(state() != MessageState::StateNotDelivered);
		waitForShown(text);
	}
};

// Bob, in the process started with --peer in his home: answers alice's call, reads her message and answers it.
class NatBobPhone : public NatPhone {
	Q_OBJECT
public:
	using NatPhone::NatPhone;

private slots:
	void initTestCase() {
		startWithAccount("bob");
		if (QTest::currentTestFailed()) return;
		// The relay's password, asked by the TURN server (his STUN server) for the user his configuration names.
		inEngine([server = qEnvironmentVariable("PHONES_STUN").toStdString()] {
			auto relay = tessaron::Factory::get()->createAuthInfo(test::Coturn::user("bob"), "",
			                                                      test::Coturn::password("bob"), "", "", "");
			relay->setKind(tessaron::AuthInfo::Kind::Turn);
			relay->setServer(server);
			accounts::engineCore()->addAuthInfo(relay);
		});
		setStunServerAndIce(qEnvironmentVariable("PHONES_STUN"));
		if (QTest::currentTestFailed()) return;
		say(PeerReady);
	}

	void answersAndWritesBack() {
		answerFromNotification("alice");
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::StreamsRunning, 10000);
		say(RunningSeen);
		// Alice hangs up.
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 30000);
		checkClosedAndListed("Incoming call");

		openConversation("sip:alice@test.local");
		if (QTest::currentTestFailed()) return;
		waitForShown(AliceWrites);
		send(BobWrites);
	}
};

// Alice, the test's own process living in her home: the network, the servers in its public part, bob's process in
// his home, the call placed from the calls tab and the sound each side heard, and the messages.
class NatAlicePhone : public NatPhone {
	Q_OBJECT
public:
	NatAlicePhone(QSharedPointer<App> app, const QString &folder, test::NatNetwork &network) :
	    NatPhone(app), mFolder(folder), mNetwork(network) {}

private:
	QString mFolder;
	test::NatNetwork &mNetwork;
	QTemporaryDir mServices;
	QTemporaryDir mBobFolder;
	std::unique_ptr<test::Kamailio> mKamailio;
	std::unique_ptr<test::Coturn> mCoturn;
	PeerProgram mBob;

	// What is started in `place` from this thread, which then goes back home.
	template <typename Start> void startIn(Place place, Start start) {
		QVERIFY(mNetwork.enter(place));
		start();
		QVERIFY(mNetwork.enter(Place::Home1));
	}

private slots:
	void initTestCase() {
		if (!mNetwork.available()) QSKIP(mNetwork.why().c_str());
		const std::string outside = test::NatNetwork::kPublicAddress;
		startIn(Place::Public, [&] {
			mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString(), "MD5", 0, 0, outside);
			mCoturn = std::make_unique<test::Coturn>(mServices.path().toStdString(), outside);
		});
		QVERIFY2(mKamailio && mKamailio->isRunning(), mKamailio ? mKamailio->log().c_str() : "");
		QVERIFY2(mCoturn && mCoturn->isRunning(), mCoturn ? mCoturn->log().c_str() : "");
		qputenv("PHONES_REGISTRAR", QByteArray::fromStdString(mKamailio->uri()));
		qputenv("PHONES_STUN", QByteArray::fromStdString(mCoturn->server()));
		test::writeToneWav(mBobFolder.filePath("tone.wav").toStdString(), BobTone, 1.0);
		bool started = false;
		startIn(Place::Home2, [&] { started = mBob.start({{"PHONES_FOLDER", mBobFolder.path()}}); });
		QVERIFY(started);
		startWithAccount("alice");
		if (QTest::currentTestFailed()) return;
		setStunServerAndIce(QString::fromStdString(mCoturn->server()));
		QTRY_VERIFY2_WITH_TIMEOUT(mBob.said(PeerReady), qPrintable(mBob.output()), 30000);
	}
	void cleanup() {
		endLeftCalls();
	}

	void callsBobAndEachHearsTheOther() {
		callFromTheCallsTab("sip:bob@test.local");
		if (QTest::currentTestFailed()) return;
		waitForAnswer(mBob);
		if (QTest::currentTestFailed()) return;
		checkRunningBar();
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getDuration) >= 2, 10000);
		QTRY_VERIFY2_WITH_TIMEOUT(mBob.said(RunningSeen), qPrintable(mBob.results()), 30000);
		views::screenshot(mCallsWindow, "calls-window-across-nats");
		click(mCallsWindow, item("endCallButton"));
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 10000);
		checkClosedAndListed("Outgoing call");

		// Each heard the other.
		checkEachHeardTheOther(mFolder, mBobFolder.path());
	}

	void writesToBobAndReadsHisAnswer() {
		openConversation("sip:bob@test.local");
		if (QTest::currentTestFailed()) return;
		send(AliceWrites);
		if (QTest::currentTestFailed()) return;
		waitForShown(BobWrites);
		QTRY_VERIFY_WITH_TIMEOUT(!mBob.running(), 30000);
		QVERIFY2(mBob.passed(), qPrintable(mBob.results()));
	}
};

TEST_MAIN {
	if (argc > 1 && std::strcmp(argv[1], "--peer") == 0) {
		// Bob, already in his home: his accounts are made with the NAT policy that relays through the TURN server
		// as his relay's user.
		argv[1] = argv[0];
		const QString relays = QStringLiteral("[proxy_default_values]\nnat_policy_ref=relays\n"
		                                      "[nat_policy_0]\nref=relays\nprotocols=turn\nstun_server_username=%1\n")
		                           .arg(QString::fromStdString(test::Coturn::user("bob")));
		const QString home = QString::fromStdString(test::NatNetwork::homeAddress(Place::Home2));
		return runInProgram<NatBobPhone>(argc - 1, argv + 1,
		                                 phoneConfig(qEnvironmentVariable("PHONES_FOLDER"), home, relays).constData());
	}
	// Alice's whole program lives in her home (namespaces are per thread: what this thread starts from now on stays
	// there, her session bus too); it only leaves it to start the servers and bob.
	test::NatNetwork network;
	QString home = "127.0.0.1";
	if (network.available()) {
		if (!network.enter(Place::Home1)) return 1;
		home = QString::fromStdString(test::NatNetwork::homeAddress(Place::Home1));
	}
	QTemporaryDir media;
	test::writeToneWav(media.filePath("tone.wav").toStdString(), AliceTone, 1.0);
	return runInProgram<NatAlicePhone>(argc, argv, phoneConfig(media.path(), home).constData(), media.path(), network);
}

#include "tst_nat_phones.moc"
