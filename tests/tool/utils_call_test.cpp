// Calls from the interface end to end, on loopback: a call asked for before the account registers waits (the
// last one asked for only, and not for ever) and is placed once the account has registered at the test
// registrar; the scripted callee rings, answers, and the call is ended and leaves one call log. Refused addresses
// show their error toast, as text. Then the engine look-ups handed to QML as asynchronous values, with the
// registered account.
#include "SettingsFixture.hpp"
#include "TestApplication.hpp"
#include "core/account/AccountCore.hpp"
#include "core/account/AccountGui.hpp"
#include "core/utils/AppUtils.hpp"
#include "core/variant/VariantObject.hpp"
#include "kamailio.hh"
#include "model/tool/ToolModel.hpp"
#include "sipp.hh"
#include "tool/Utils.hpp"

#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/call-log.hh>
#include <tessaron/call-params.hh>
#include <tessaron/factory.hh>

namespace {
// The states every call went through, recorded in the engine thread.
class CallStates {
public:
	void record(tessaron::Call::State state) {
		QMutexLocker locker(&mMutex);
		mStates.append(int(state));
	}
	bool has(tessaron::Call::State state) {
		QMutexLocker locker(&mMutex);
		return mStates.contains(int(state));
	}

private:
	QMutex mMutex;
	QList<int> mStates;
};

std::shared_ptr<tessaron::Core> core() {
	return CoreModel::getInstance()->getCore();
}

// The value of an asynchronous look-up once the engine thread has answered: its computation, queued before,
// has run when a later task has, and its answer is taken with the events of this thread.
QVariant answered(VariantObject *value) {
	std::unique_ptr<VariantObject> owned(value);
	inEngine([] {});
	QCoreApplication::processEvents();
	return owned->getValue();
}
} // namespace

class UtilsCallTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		// The main window as the toasts see it.
		QQmlComponent component(&mQml);
		component.setData("import QtQuick\nWindow {\n property var toasts: []\n"
		                  " function showInformationPopup(title, description, isSuccess) {\n"
		                  "  toasts = toasts.concat([title + '|' + description + '|' + isSuccess])\n }\n}",
		                  QUrl());
		mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
		QVERIFY2(mWindow, qPrintable(component.errorString()));
		App::getInstance()->setMainWindow(mWindow.get());
		// Alice does not register yet.
		startSettingsEngine(testFile("silence.wav"),
		                    QString("[sip]\ndefault_proxy=0\n[proxy_0]\nreg_identity=sip:alice@test.local\n"
		                            "reg_proxy=<%1>\nreg_sendregister=0\n"
		                            "[auth_info_0]\nusername=alice\npasswd=alice-secret\nrealm=test.local\n"
		                            "domain=test.local\n")
		                        .arg(QString::fromStdString(mKamailio->uri())));
	}

	void waitForRegistrationHasALimit() {
		ToolModel::setRegistrationWait(300);
		AppUtils::createCall("sip:nobody@test.local");
		QTRY_COMPARE(toasts(), (QStringList{"Call pending|The call will start once your account is connected.|true",
		                                    "Call not placed|Your account did not connect in time: the call was "
		                                    "given up.|false"}));
		ToolModel::setRegistrationWait(30000);
		mWindow->setProperty("toasts", QStringList());
	}

	void callWaitsForRegistrationThenRingsAndEnds() {
		test::Sipp callee(mServices.path().toStdString(), "uas_answer.xml", "");
		auto states = std::make_shared<CallStates>();
		std::shared_ptr<tessaron::Call> call;
		// Scopes the recording to this test; the recorders run in the engine thread.
		QObject context;
		auto coreModel = CoreModel::getInstance();
		connect(
		    coreModel.get(), &CoreModel::callStateChanged, &context,
		    [states](const auto &, const auto &, tessaron::Call::State state, const auto &) { states->record(state); },
		    Qt::DirectConnection);
		connect(
		    coreModel.get(), &CoreModel::callCreated, &context, [&call](const auto &created) { call = created; },
		    Qt::DirectConnection);

		AppUtils::createCall(QString::fromStdString(callee.uri("first")));
		AppUtils::createCall(QString::fromStdString(callee.uri("service")), {}, TessaronEnums::MediaEncryption::None,
		                     {}, {{"X-Test", "waited"}});
		QTRY_COMPARE(toasts().size(), 2);
		for (const QString &toast : toasts())
			QCOMPARE(toast, "Call pending|The call will start once your account is connected.|true");
		QVERIFY(!inEngine([&] { return call; }));

		inEngine([] {
			auto account = core()->getDefaultAccount();
			auto params = account->getParams()->clone();
			params->enableRegister(true);
			account->setParams(params);
		});
		QTRY_VERIFY_WITH_TIMEOUT(states->has(tessaron::Call::State::StreamsRunning), 10000);
		QVERIFY(states->has(tessaron::Call::State::OutgoingRinging));
		inEngine([&] {
			QCOMPARE(QString::fromStdString(call->getRemoteAddress()->getUsername()), "service");
			const auto params = call->getParams();
			QCOMPARE(params->getCustomHeader("X-Test"), std::string("waited"));
			QCOMPARE(params->getVideoDirection(), tessaron::MediaDirection::RecvOnly);
			QVERIFY(params->micEnabled());
			QCOMPARE(call->terminate(), 0);
		});
		QTRY_VERIFY(states->has(tessaron::Call::State::Released));
		QTRY_VERIFY(callee.finished());
		QVERIFY2(callee.exitCode() == 0, callee.log().c_str());
		inEngine([] {
			const auto logs = core()->getCallLogs();
			QCOMPARE(logs.size(), size_t(1));
			QCOMPARE(logs.front()->getStatus(), tessaron::Call::Status::Success);
			QCOMPARE(QString::fromStdString(logs.front()->getRemoteAddress()->getUsername()), "service");
		});
		QCOMPARE(toasts().size(), 2);
	}

	void refusedAddressesShowTheirError_data() {
		QTest::addColumn<QString>("address");
		QTest::addColumn<QString>("toast");
		QTest::newRow("not an address")
		    << "not a uri"
		    << "Error|The calling address is not an interpretable SIP address : not a uri|false";
		QTest::newRow("markup") << "<b>not a uri</b>"
		                        << "Error|The calling address is not an interpretable SIP address : &lt;b&gt;not a "
		                           "uri&lt;/b&gt;|false";
		QTest::newRow("saved messages") << "sip:selfchat@test.local"
		                                << "Error|Calls to the saved messages contact are not allowed|false";
	}
	void refusedAddressesShowTheirError() {
		QFETCH(QString, address);
		QFETCH(QString, toast);
		const qsizetype before = toasts().size();
		AppUtils::createCall(address);
		QTRY_COMPARE(toasts().size(), before + 1);
		QCOMPARE(toasts().last(), toast);
	}

	void lookUps() {
		const QString contact = inEngine(
		    [] { return QString::fromStdString(core()->getDefaultAccount()->getContactAddress()->asString()); });
		QCOMPARE(answered(AppUtils::isMe(contact)), true);
		QCOMPARE(answered(AppUtils::isLocal(contact)), true);
		QCOMPARE(answered(AppUtils::isMe("sip:bob@test.local")), false);
		QCOMPARE(answered(AppUtils::haveAccount()), true);
		// The handle of an answer goes with the value that carries it.
		std::unique_ptr<VariantObject> account(AppUtils::findLocalAccountByAddress("sip:alice@test.local"));
		QTRY_VERIFY(account->getValue().value<AccountGui *>());
		const auto *handle = account->getValue().value<AccountGui *>();
		QCOMPARE(handle->getCore()->property("identityAddress").toString(), "sip:alice@test.local");
		QCOMPARE(answered(AppUtils::findLocalAccountByAddress("sip:bob@test.local")), QVariant());

		std::unique_ptr<VariantObject> name(AppUtils::getDisplayName("sip:erin@test.local;transport=udp"));
		QCOMPARE(name->getValue(), "erin");
		QTRY_COMPARE(name->getValue(), "Erin");
		QVERIFY(!AppUtils::getDisplayName("sip"));
		QCOMPARE(answered(AppUtils::interpretUrl("bob")), "sip:bob@test.local");
		// An address with "@" is taken as written.
		std::unique_ptr<VariantObject> typed(AppUtils::interpretUrl("bob@test.local"));
		QCOMPARE(typed->getValue(), "sip:bob@test.local");
		std::unique_ptr<VariantObject> secure(AppUtils::interpretUrl("sips:bob@test.local"));
		QCOMPARE(secure->getValue(), "sips:bob@test.local");
		QCOMPARE(answered(AppUtils::encodeTextToQmlRichFormat("<www.a.org>")),
		         QChar(0x2063) +
		             QString("&lt;<a style=\"color:#4aa8ff;\" href=\"http://www.a.org\">www.a.org</a> &gt;"));

		// The picture follows the contact of its address: none, then the one of the new contact.
		std::unique_ptr<VariantObject> avatar(AppUtils::findAvatarByAddress("sip:carol@test.local"));
		QTRY_COMPARE(avatar->getValue(), QVariant(QString()));
		QCOMPARE(answered(AppUtils::getFriendSecurityLevel("sip:carol@test.local")), QVariant());
		inEngine([] {
			auto carol = core()->createFriend();
			carol->setName("Carol");
			carol->setAddress(tessaron::Factory::get()->createAddress("sip:carol@test.local"));
			carol->setPhoto("file:///carol.png");
			ToolModel::getAppFriendList()->addFriend(carol);
			emit CoreModel::getInstance()->friendCreated(carol);
		});
		QTRY_COMPARE(avatar->getValue(), "file:///carol.png");
		QCOMPARE(answered(AppUtils::getFriendSecurityLevel("sip:carol@test.local")),
		         QVariant::fromValue(TessaronEnums::SecurityLevel::None));
	}

	void valueMaps() {
		QCOMPARE(Utils::createDialPlanVariant("FR", "+33"), (QVariantMap{{"flag", "FR"}, {"text", "+33"}}));
		QCOMPARE(Utils::createFriendAddressVariant("work", "sip:a@b"),
		         (QVariantMap{{"label", "work"}, {"address", "sip:a@b"}}));
		// The level keeps its enumeration type for the views.
		const QVariant level = Utils::createFriendDeviceVariant(
		                           "pc", "sip:a@b", TessaronEnums::SecurityLevel::EndToEndEncryptedAndVerified)
		                           .value("securityLevel");
		QCOMPARE(level.metaType(), QMetaType::fromType<TessaronEnums::SecurityLevel>());
		QCOMPARE(level.toInt(), 3);
	}

	void cleanupTestCase() {
		App::getInstance()->setMainWindow(nullptr);
	}

private:
	QStringList toasts() const {
		return mWindow->property("toasts").toStringList();
	}

	QTemporaryDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;
	QQmlEngine mQml;
	std::unique_ptr<QQuickWindow> mWindow;
};

TESSARON_TEST_MAIN(UtilsCallTest)
#include "utils_call_test.moc"
