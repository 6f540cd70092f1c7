// The engine-side account: parameter changes and the addresses it refuses, voicemail indications shared by every
// model of an account, the pictures it deletes, the presence rules with the notification switch, and removal.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "model/account/AccountModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"

#include <tessaron/config.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/presence.hh>

using accounts::inEngine;
using Presence = TessaronEnums::Presence;

// Drives account models against one running core shared by the whole class. A test makes its own
// model on a fresh account, attaches signal spies, performs its calls in the engine through
// inEngine, and compares the signals and stored values afterwards from the test's side. Because
// results are read right after inEngine through captured references, the tests count on it
// returning when the lambda is done. Each test ends with release(), so that the model is let go in
// the engine as well.
class AccountModelTest : public QObject {
	Q_OBJECT

	// A model of a new account that neither registers nor needs a server.
	std::shared_ptr<AccountModel> makeModel(bool publish = false) {
		// The counter outlives the call, giving user1, user2 and so on: release() does not remove
		// accounts from the core, so a repeated name would meet an earlier test's account.
		static int count = 0;
		auto account = accounts::addAccount("user" + std::to_string(++count), "", "", false, publish);
		return inEngine([&]() {
			auto model = Utils::makeQObject_ptr<AccountModel>(account);
			model->setSelf(model);
			return model;
		});
	}
	// Taken by reference so that the caller's own pointer is emptied inside the engine; with a
	// copy, the caller's reference would be dropped later, outside it. It also undoes the
	// setSelf() of makeModel().
	void release(std::shared_ptr<AccountModel> &model) {
		inEngine([&]() {
			model->setSelf(nullptr);
			model.reset();
		});
	}

private slots:
	// Runs once before the tests, so accounts pile up in the same core and a test must not expect
	// an empty account list.
	void initTestCase() {
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
	}

	// An empty refusal means the text must be accepted; otherwise it is the translation key of the
	// expected error, which takes the text as its argument.
	void addressesAreAppliedOrRefused_data() {
		QTest::addColumn<QString>("parameter");
		QTest::addColumn<QString>("text");
		QTest::addColumn<QString>("refusal");
		QTest::newRow("registrar") << "registrar"
		                           << "sip:127.0.0.1:5070;transport=tcp"
		                           << "";
		QTest::newRow("registrar not an address") << "registrar"
		                                          << "sip:nohost"
		                                          << "set_server_address_failed_error_message";
		// Unlike the outbound proxy and the voicemail address, which an empty text clears, the
		// registrar cannot be emptied.
		QTest::newRow("empty registrar") << "registrar"
		                                 << ""
		                                 << "set_server_address_failed_error_message";
		QTest::newRow("outbound proxy") << "outbound"
		                                << "sip:127.0.0.1:5080"
		                                << "";
		QTest::newRow("no outbound proxy") << "outbound"
		                                   << ""
		                                   << "";
		QTest::newRow("outbound proxy not an address") << "outbound"
		                                               << "proxy here"
		                                               << "set_outbound_proxy_uri_failed_error_message";
		QTest::newRow("voicemail") << "voicemail"
		                           << "sip:voicemail@test.local"
		                           << "";
		QTest::newRow("no voicemail") << "voicemail"
		                              << ""
		                              << "";
		QTest::newRow("voicemail not an address") << "voicemail"
		                                          << "sip:nohost"
		                                          << "set_voicemail_address_failed_error_message";
		QTest::newRow("meeting server not an address") << "meetings"
		                                               << "sip:nohost"
		                                               << "set_audio_conference_factory_address_failed_error_message";
	}
	void addressesAreAppliedOrRefused() {
		QFETCH(QString, parameter);
		QFETCH(QString, text);
		QFETCH(QString, refusal);
		auto model = makeModel();
		QSignalSpy failed(model.get(), &AccountModel::setValueFailed);
		QSignalSpy registrar(model.get(), &AccountModel::registrarUriChanged);
		QSignalSpy transport(model.get(), &AccountModel::transportChanged);
		QSignalSpy outbound(model.get(), &AccountModel::outboundProxyUriChanged);
		QSignalSpy voicemail(model.get(), &AccountModel::voicemailAddressChanged);
		QSignalSpy meetings(model.get(), &AccountModel::audioVideoConferenceFactoryAddressChanged);
		// A message announced to ignoreMessage must also appear, or the test fails. The outbound
		// proxy is left out because its refusal is not expected to log this warning.
		if (!refusal.isEmpty() && parameter != "outbound")
			QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[AccountModel\\]: Unable to set .* from"));
		bool applied = false;
		QString after;
		inEngine([&]() {
			if (parameter == "registrar") {
				applied = model->setRegistrarUri(text);
				after = model->getRegistrarUri();
			} else if (parameter == "outbound") {
				// A first proxy gives the empty text something to clear and the refused text
				// something to leave in place. It also emits one outboundProxyUriChanged before
				// the row's own value is tried.
				model->setOutboundProxyUri("sip:127.0.0.1:5090");
				applied = model->setOutboundProxyUri(text);
				after = model->getOutboundProxyUri();
			} else if (parameter == "voicemail") {
				applied = model->setVoicemailAddress(text);
				after = model->getVoicemailAddress();
			} else {
				applied = model->setAudioVideoConferenceFactoryAddress(text);
				after = model->getAudioVideoConferenceFactoryAddress();
			}
		});
		QCOMPARE(applied, refusal.isEmpty());
		if (!refusal.isEmpty()) {
			QCOMPARE(failed.size(), 1);
			QCOMPARE(failed.first().first().toString(),
			         QCoreApplication::translate("AccountModel", refusal.toUtf8().constData()).arg(text));
			QCOMPARE(registrar.size() + voicemail.size() + meetings.size(), 0);
			// The one outbound signal is that of the preset proxy on port 5090; the refused text
			// must add none.
			QCOMPARE(outbound.size(), parameter == "outbound" ? 1 : 0);
			// The refused text must not show in the getter. The empty registrar is exempt, since
			// there the getter may rightly be empty too.
			QVERIFY(after != text || text.isEmpty());
		} else {
			QCOMPARE(failed.size(), 0);
			// What the getters show is the URI alone, without its parameters.
			QCOMPARE(after, QString(text).remove(";transport=tcp"));
			// No row has an accepted meeting server, so voicemail is the one case left for the
			// last branch.
			QSignalSpy &announced = parameter == "registrar"  ? registrar
			                        : parameter == "outbound" ? outbound
			                                                  : voicemail;
			QCOMPARE(announced.last().first().toString(), text);
			if (parameter == "registrar")
				QCOMPARE(transport.last().first().value<tessaron::TransportType>(), tessaron::TransportType::Tcp);
		}
		release(model);
	}

	void sameVoicemailServerAndDialPlansOutOfRange() {
		auto model = makeModel();
		QSignalSpy mwi(model.get(), &AccountModel::mwiServerAddressChanged);
		QSignalSpy dialPlan(model.get(), &AccountModel::dialPlanChanged);
		QTest::ignoreMessage(QtWarningMsg, "[AccountModel]: No dial plan at -2");
		inEngine([&]() {
			// Three accepted calls, one signal expected: an empty address on a new account changes
			// nothing, and the form in angle brackets is the same address as the one before it.
			QVERIFY(model->setMwiServerAddress(QString()));
			QVERIFY(model->setMwiServerAddress("sip:voicemail@test.local"));
			QVERIFY(model->setMwiServerAddress("<sip:voicemail@test.local>"));
			// -2 is refused with the warning and no signal, while 0 and -1 are both announced,
			// hence two signals. -1 is thus a valid value, below the first index.
			model->setDialPlan(-2);
			model->setDialPlan(0);
			model->setDialPlan(-1);
		});
		QCOMPARE(mwi.size(), 1);
		QCOMPARE(dialPlan.size(), 2);
		QCOMPARE(dialPlan.last().first().toInt(), -1);
		release(model);
	}

	void voicemailIndicationIsSharedByTheModelsOfAnAccount() {
		auto model = makeModel();
		QSignalSpy counts(model.get(), &AccountModel::voicemailCountChanged);
		QSignalSpy shows(model.get(), &AccountModel::showMwiChanged);
		using Summary = tessaron::MessageWaitingIndicationSummary;
		// The summary's numbers are new, old, new urgent and old urgent, in that order: 3, 7, 1, 2
		// is logged as new 3, new+urgent 1, old 7, old+urgent 2.
		auto indication = std::make_shared<tessaron::MessageWaitingIndication>(
		    true, nullptr,
		    std::list<std::shared_ptr<const Summary>>{
		        std::make_shared<Summary>(Summary::ContextClass::Voice, 3, 7, 1, 2),
		        std::make_shared<Summary>(Summary::ContextClass::Fax, 2, 0, 0, 0)});
		QTest::ignoreMessage(QtInfoMsg, "[MWI] new 3 new+urgent 1 old 7 old+urgent 2");
		QTest::ignoreMessage(QtInfoMsg, "[MWI] new 2 new+urgent 0 old 0 old+urgent 0");
		int otherCount = 0;
		bool otherShows = false;
		inEngine([&]() {
			model->onMessageWaitingIndicationChanged(model->getAccount(), indication);
			// This model is made after the indication and never receives it, so what it reports
			// can only come from state kept with the account.
			auto other = Utils::makeQObject_ptr<AccountModel>(model->getAccount());
			otherCount = other->getVoicemailCount();
			otherShows = other->getShowMwi();
		});
		// One count signal per summary, and the last one stands: 2 from the fax summary, not the
		// sum of 5. The indicator itself is announced once for the whole indication.
		QCOMPARE(counts.size(), 2);
		QCOMPARE(counts.last().first().toInt(), 2);
		QCOMPARE(shows.size(), 1);
		QCOMPARE(otherCount, 2);
		QVERIFY(otherShows);
		// Dropping the account's shared data brings the count back to 0 for a model that still
		// exists.
		inEngine([&]() { AccountModel::removeUserData(model->getAccount()); });
		QCOMPARE(inEngine([&]() { return model->getVoicemailCount(); }), 0);
		release(model);
	}

	void onlyTheApplicationsOwnAvatarIsDeleted() {
		auto model = makeModel();
		const QString avatars = Paths::getAvatarsDirPath();
		QTemporaryDir elsewhere;
		const auto makeFile = [](const QString &path) {
			QFile file(path);
			file.open(QIODevice::WriteOnly);
			file.write("picture");
			return path;
		};
		const QString own = makeFile(avatars + "own.png");
		const QString second = makeFile(avatars + "second.png");
		const QString users = makeFile(elsewhere.filePath("mine.png"));
		// Lies beside the avatars folder, exactly where joining "../outside.png" to that folder
		// would lead.
		const QString outside = makeFile(QFileInfo(avatars + "../outside.png").absoluteFilePath());
		const auto setPicture = [&](const QString &uri) { inEngine([&]() { model->setPictureUri(uri); }); };
		QSignalSpy pictures(model.get(), &AccountModel::pictureUriChanged);

		// Whether a file is deleted is decided when its picture is replaced, so each check below
		// concerns the picture set one step earlier.
		setPicture("image://avatar/own.png");
		setPicture("image://avatar/own.png");
		QVERIFY2(QFile::exists(own), "setting the same picture again keeps it");
		setPicture(users);
		QVERIFY(!QFile::exists(own));
		setPicture("image://avatar/../outside.png");
		QVERIFY2(QFile::exists(users), "a picture the user chose elsewhere is the user's");
		setPicture("image://avatar/second.png");
		QVERIFY2(QFile::exists(outside), "a name climbing out of the avatars folder deletes nothing");
		setPicture(QString());
		QVERIFY(!QFile::exists(second));
		QCOMPARE(pictures.last().first().toString(), QString());
		release(model);
	}

	void presenceRulesKeepTheUsersNotificationSwitch() {
		auto model = makeModel(true);
		// The second account does not publish its presence; a request on it must emit nothing.
		auto silent = makeModel(false);
		QSignalSpy presences(model.get(), &AccountModel::presenceChanged);
		QSignalSpy silentPresences(silent.get(), &AccountModel::presenceChanged);
		std::string section;
		std::shared_ptr<tessaron::Config> config;
		std::shared_ptr<tessaron::FriendList> friends;
		inEngine([&]() {
			config = accounts::engineCore()->getConfig();
			section = ToolModel::configAccountSection(model->getAccount());
			friends = accounts::engineCore()->getDefaultFriendList();
		});
		const auto request = [&](Presence presence, bool user, bool reset, const QString &note = QString()) {
			inEngine([&]() { model->setPresence(presence, user, reset, note); });
		};
		// Gives the published presence, the user's stored choice and note, the user's switch, and
		// whether notifications really pass. The last two differ when a presence silences while
		// the switch is on.
		const auto state = [&]() {
			return inEngine([&]() {
				return QStringList{TessaronEnums::toString(ToolModel::corePresenceModelToAppPresence(
				                       model->getAccount()->getPresenceModel())),
				                   QString::fromStdString(config->getString(section, "explicit_presence", "")),
				                   QString::fromStdString(config->getString(section, "presence_note", "")),
				                   model->getNotificationsSwitch() ? "switch on" : "switch off",
				                   model->getNotificationsAllowed() ? "notified" : "silent"};
			});
		};

		inEngine([&]() { silent->setPresence(Presence::Away, true, false, "x"); });
		QCOMPARE(silentPresences.size(), 0);

		inEngine([&]() { model->setNotificationsAllowed(false); });
		request(Presence::Online, false, false);
		QCOMPARE(state(), (QStringList{"Online", "", "", "switch off", "silent"}));
		inEngine([&]() { model->setNotificationsAllowed(true); });
		request(Presence::DoNotDisturb, true, false, "Busy writing");
		QCOMPARE(state(), (QStringList{"DoNotDisturb", "DoNotDisturb", "Busy writing", "switch on", "silent"}));
		QVERIFY(!inEngine(
		    [&]() { return accounts::engineCore()->getConfig()->getInt("sound", "disable_ringing", 0) == 0; }));

		// The user's choice wins over the application's requests until given back.
		request(Presence::Busy, false, false);
		QCOMPARE(state().at(0), "DoNotDisturb");
		QCOMPARE(presences.size(), 2);
		// With reset set, the request applies Offline and also erases the stored choice and note,
		// so later requests by the application take effect again.
		request(Presence::Offline, true, true);
		QCOMPARE(state(), (QStringList{"Offline", "", "", "switch on", "silent"}));
		QVERIFY(!inEngine([&]() { return friends->subscriptionsEnabled(); }));
		// Makes Away silence this account's notifications. Ringing stays enabled nevertheless,
		// unlike under DoNotDisturb, as the check of disable_ringing shows.
		inEngine([&]() { config->setBool(section, "allow_notifications_in_presence_away", false); });
		request(Presence::Away, false, false);
		QCOMPARE(state(), (QStringList{"Away", "", "", "switch on", "silent"}));
		QVERIFY(inEngine([&]() { return friends->subscriptionsEnabled(); }));
		QVERIFY(inEngine(
		    [&]() { return accounts::engineCore()->getConfig()->getInt("sound", "disable_ringing", 0) == 0; }));
		request(Presence::Online, false, false);
		QCOMPARE(state().last(), "notified");
		QVERIFY(presences.last().at(0).value<Presence>() == Presence::Online);
		QCOMPARE(presences.last().at(1).toBool(), false);
		QTest::ignoreMessage(QtWarningMsg, "[AccountModel]: Unable to set Undefined presence");
		request(Presence::Undefined, true, false);
		// Five signals: Online, DoNotDisturb, Offline, Away and Online. The overruled Busy and the
		// refused Undefined emit none.
		QCOMPARE(presences.size(), 5);
		release(model);
		release(silent);
	}

	void removingAnAccountThatDoesNotRegister() {
		auto model = makeModel();
		QSignalSpy removed(model.get(), &AccountModel::removed);
		inEngine([&]() { model->removeAccount(); });
		// Polls, since the signal may arrive after removeAccount() has returned.
		QTRY_COMPARE(removed.size(), 1);
		QVERIFY(inEngine([&]() {
			// Compares by pointer with the account the model still holds, which is why the model
			// is released only after this check.
			for (const auto &account : accounts::engineCore()->getAccountList())
				if (account == model->getAccount()) return false;
			return true;
		}));
		release(model);
	}
};

TESSARON_TEST_MAIN(AccountModelTest)
#include "account_model_test.moc"
