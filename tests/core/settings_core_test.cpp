// The settings object of the interface over a running engine: interface keys shown once the engine side has
// stored them, buffered edits saved into tessaronrc (read back by a fresh core) and undone, edits and requests
// that a save in flight must not lose, do-not-disturb, the log upload result, QML access and the platform
// settings store.
#include "SettingsFixture.hpp"
#include "TestApplication.hpp"
#include "core/setting/SettingsCore.hpp"
#include "stub-server.hh"
#include "tone.hh"
#include "tool/TessaronEnums.hpp"
#include "tool/Utils.hpp"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTcpServer>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/factory.hh>

namespace {
std::shared_ptr<tessaron::Config> config() {
	return inEngine([]() { return CoreModel::getInstance()->getCore()->getConfig(); });
}

// Lets the engine thread run everything posted to it so far, then the GUI thread the answers it posted back.
void settle() {
	// The empty job queues behind those already posted, and inEngine() comes back only after it
	// has run, so the earlier jobs are done by then.
	inEngine([]() {});
	// Delivers what is posted to this thread's objects without entering the event loop. One round
	// trip is covered: an answer that posts a further job to the engine needs another settle() or
	// a QTRY wait.
	QCoreApplication::sendPostedEvents();
}
} // namespace

// One SettingsCore serves all the slots, which Qt Test runs in the order of their declaration. A
// slot therefore has to put back what later ones start from: the theme mode, for instance, returns
// to "light" because the QML slot expects to read it first.
class SettingsCoreTest : public QObject {
	Q_OBJECT
	QSharedPointer<SettingsCore> settings;

private slots:
	void initTestCase() {
		test::writeToneWav(testFile("tone.wav").toStdString(), 1000, 1.0);
		startSettingsEngine(testFile("tone.wav"));
		// Created in the engine thread, yet it has to belong to the GUI thread: what is posted to
		// an object is delivered by the thread it lives in, which is where settle() and the QTRY
		// waits run.
		settings = inEngine([]() { return SettingsCore::create(); });
		QVERIFY(settings);
		QCOMPARE(settings->thread(), QCoreApplication::instance()->thread());
		QVERIFY(settings->isSaved());
		QCOMPARE(settings->getThemeMode(), QString("light"));
		QCOMPARE(settings->getConferenceLayouts().size(), 2);
		// The sound devices are read when the audio page asks for them, and that reading is no edit.
		QVERIFY(settings->getCaptureDevices().isEmpty());
		settings->accessCallSettings();
		QTRY_COMPARE(settings->getCaptureDevice().value("id").toString(), QString("file:capture"));
		QCOMPARE(settings->getRingerDevice().value("id").toString(), QString("file:playback"));
		QCOMPARE(settings->getPlaybackDevices().size(), 2);
		QVERIFY(settings->isSaved());
		settings->closeCallSettings();
		QTRY_VERIFY(!settings->getCaptureGraphRunning());
		// What the engine does: DTLS-SRTP too, its certificate made in the data folder.
		QCOMPARE(settings->getMediaEncryptions(),
		         TessaronEnums::mediaEncryptionsToVariant(
		             {TessaronEnums::MediaEncryption::None, TessaronEnums::MediaEncryption::Srtp,
		              TessaronEnums::MediaEncryption::Zrtp, TessaronEnums::MediaEncryption::Dtls}));
	}

	void interfaceKeysShowOnceTheEngineHasThem() {
		QSignalSpy hideSpy(settings.get(), &SettingsCore::hideSettingsChanged);
		QVERIFY(settings->setProperty("hideSettings", true));
		// The setter only sends a request. The getter must still say false here, as no answer can
		// be delivered before QTRY_VERIFY runs the event loop.
		QVERIFY(!settings->getHideSettings());
		QTRY_VERIFY(settings->getHideSettings());
		QCOMPARE(hideSpy.count(), 1);
		QVERIFY(settings->isSaved());
		QVERIFY(inEngine([]() { return SettingsModel::getInstance()->getHideSettings(); }));

		// Two quick writes: both shown in turn, the last one stored.
		QSignalSpy modeSpy(settings.get(), &SettingsCore::themeModeChanged);
		settings->setProperty("themeMode", "dark");
		settings->setProperty("themeMode", "system");
		QTRY_COMPARE(modeSpy.count(), 2);
		QCOMPARE(settings->getThemeMode(), QString("system"));
		QCOMPARE(config()->getString("ui", "theme_mode", ""), std::string("system"));

		// undo() leaves them as stored.
		settings->undo();
		// Lets the answer to undo() in. Without this the check would look at the value from before
		// the undo and prove nothing.
		settle();
		QVERIFY(settings->getHideSettings());
		settings->setProperty("hideSettings", false);
		settings->setProperty("themeMode", "light");
		// The requests are answered in order, so once "light" shows, the earlier hideSettings
		// request has been answered too and needs no wait of its own.
		QTRY_COMPARE(settings->getThemeMode(), QString("light"));
		QVERIFY(!settings->getHideSettings());
	}

	void saveWritesTheConfigurationFileAndUndoReadsItBack() {
		const QVariantMap srtp = TessaronEnums::toVariant(TessaronEnums::MediaEncryption::Srtp);
		const QVariantMap activeSpeaker = TessaronEnums::toVariant(TessaronEnums::ConferenceLayout::ActiveSpeaker);
		QSignalSpy autoStartSpy(settings.get(), &SettingsCore::autoStartChanged);
		settings->setIpv6Enabled(true);
		settings->setEchoCancellationEnabled(false);
		settings->setShowPastMeetings(true);
		settings->setAutomaticallyRecordCallsEnabled(true);
		// The getter gives a tidied path while the stored text stays as entered: this reads back
		// as "/tmp/received/", and the file still holds "/tmp//received/" after the save.
		settings->setDownloadFolder("/tmp//received/");
		settings->setCallForwardToAddress("voicemail");
		settings->setMediaEncryption(srtp);
		settings->setConferenceLayout(activeSpeaker);
		settings->setAutoStart(true);
		// The edit itself stays silent; save() emits autoStartChanged before it returns. Hence
		// both counts are compared without a wait, 0 before the call and 1 right after it.
		QCOMPARE(autoStartSpy.count(), 0);
		QVERIFY(!settings->isSaved());
		QCOMPARE(settings->getDownloadFolder(), QString("/tmp/received/"));

		settings->save();
		QCOMPARE(autoStartSpy.count(), 1);
		// The flag comes back with the engine side's answer, once the file is written. Opening the
		// second core before that could read the old values.
		QTRY_VERIFY(settings->isSaved());
		QCOMPARE(settings->getMediaEncryption(), srtp);

		// Written to the file at once: a fresh core over it reads the saved values.
		auto fresh =
		    tessaron::Factory::get()->createCore(Utils::appStringToCoreString(Paths::getConfigFilePath()), "", nullptr);
		QVERIFY(fresh->ipv6Enabled());
		QVERIFY(!fresh->echoCancellationEnabled());
		QCOMPARE(fresh->getMediaEncryption(), tessaron::MediaEncryption::SRTP);
		QCOMPARE(fresh->getDefaultConferenceLayout(), tessaron::Conference::Layout::ActiveSpeaker);
		auto rc = fresh->getConfig();
		QCOMPARE(rc->getInt("ui", "show_past_meetings", 0), 1);
		QCOMPARE(rc->getInt("ui", "automatically_record_calls", 0), 1);
		QCOMPARE(rc->getString("ui", "download_folder", ""), std::string("/tmp//received/"));
		QCOMPARE(rc->getString("ui", "call_forward_to_address", ""), std::string("voicemail"));
		QVERIFY(rc->getBool("ui", "auto_start", false));
		fresh.reset();

		// Undo brings back what the engine side holds.
		settings->setIpv6Enabled(false);
		settings->setCallForwardToAddress(QString());
		settings->setRingtone(testFile("tone.wav"));
		// Nothing is left unsaved after an undo, and it is not announced as a save.
		QSignalSpy changesSaved(settings.get(), &SettingsCore::changesSaved);
		settings->undo();
		// Only the IPv6 value is waited for, so undo() has to bring back the other fields no later
		// than that one. The emptied forward address and the chosen ringtone would otherwise still
		// be seen below.
		QTRY_VERIFY(settings->getIpv6Enabled());
		QCOMPARE(settings->getCallForwardToAddress(), QString("voicemail"));
		QVERIFY(settings->getRingtonePath() != testFile("tone.wav"));
		QTRY_VERIFY(settings->isSaved());
		QCOMPARE(changesSaved.count(), 0);

		settings->setIpv6Enabled(false);
		settings->setEchoCancellationEnabled(true);
		settings->setAutoStart(false);
		settings->save();
		QTRY_VERIFY(settings->isSaved());
		QCOMPARE(changesSaved.count(), 1);
		// A save with nothing pending announces nothing.
		settings->save();
		settle();
		QCOMPARE(changesSaved.count(), 1);
	}

	void anEditDuringASaveStaysUnsaved() {
		settings->setVfsEnabled(true);
		settings->save();
		// No event is processed between save() and this edit, so the save is still unanswered when
		// the edit is made. The save must carry the values of its own moment: VFS on, noise
		// suppression still off.
		settings->setNoiseSuppressionEnabled(true);
		settle();
		QVERIFY(inEngine([]() { return SettingsModel::getInstance()->getVfsEnabled(); }));
		QVERIFY(!inEngine([]() { return SettingsModel::getInstance()->getNoiseSuppressionEnabled(); }));
		// The answer to the save has arrived by now, but it confirms an older state. Raising the
		// flag on it would make the noise suppression edit look stored when it is not.
		QVERIFY(!settings->isSaved());

		settings->setVfsEnabled(false);
		settings->setNoiseSuppressionEnabled(false);
		settings->save();
		QTRY_VERIFY(settings->isSaved());
	}

	void aSaveBeforeTheDevicesAreReadLeavesThem() {
		const auto ringer = []() {
			return inEngine([]() { return SettingsModel::getInstance()->getRingerDevice().value("id").toString(); });
		};
		// A ringer other than the default one, so that a save writing an empty device over it
		// shows: an empty map leads back to "file:playback", as the end of this slot checks.
		inEngine([]() { SettingsModel::getInstance()->setRingerDevice({{"id", "null:playback"}}); });
		// This object never calls accessCallSettings(), so its device fields are unread and must
		// stay out of the save. IPv6 is flipped just to have something to save, and flipped back
		// by the second save.
		auto unread = inEngine([]() { return SettingsCore::create(); });
		unread->setIpv6Enabled(!unread->getIpv6Enabled());
		unread->save();
		QTRY_VERIFY(unread->isSaved());
		QCOMPARE(ringer(), QString("null:playback"));
		unread->setIpv6Enabled(!unread->getIpv6Enabled());
		unread->save();
		QTRY_VERIFY(unread->isSaved());
		inEngine([]() { SettingsModel::getInstance()->setRingerDevice({}); });
		QCOMPARE(ringer(), QString("file:playback"));
		settle();
	}

	void aSaveDoesNotRevertAChangeOnItsWay() {
		// An interface key written just before the save.
		settings->setProperty("disableChatFeature", true);
		settings->save();
		settle();
		QVERIFY(inEngine([]() { return SettingsModel::getInstance()->getDisableChatFeature(); }));
		QVERIFY(settings->getDisableChatFeature());

		// A device chosen in the call window just before the save: applied at once, kept, not an edit.
		const QVariantMap nullCapture{{"id", "null:capture"}, {"display_name", "Null: capture"}};
		// The request signal is emitted directly, past any buffered edit. The object still holds
		// "file:capture" when save() runs, and that older device must not replace "null:capture"
		// on the engine side.
		emit settings->lSetCaptureDevice(nullCapture);
		settings->save();
		settle();
		QTRY_VERIFY(settings->isSaved());
		QCOMPARE(inEngine([]() { return SettingsModel::getInstance()->getCaptureDevice().value("id").toString(); }),
		         QString("null:capture"));
		QCOMPARE(settings->getCaptureDevice().value("id").toString(), QString("null:capture"));

		emit settings->lSetCaptureDevice({{"id", "file:capture"}});
		settings->setProperty("disableChatFeature", false);
		QTRY_VERIFY(!settings->getDisableChatFeature());
		QTRY_COMPARE(settings->getCaptureDevice().value("id").toString(), QString("file:capture"));
		QVERIFY(settings->isSaved());
	}

	void engineSideChangesReachTheObject() {
		// Do-not-disturb is written at once and shows when the engine side has applied it.
		settings->setProperty("dnd", true);
		QVERIFY(!settings->dndEnabled());
		QTRY_VERIFY(settings->dndEnabled());
		QTRY_VERIFY(!settings->getCallToneIndicationsEnabled());
		auto rc = config();
		QCOMPARE(rc->getInt("ui", "do_not_disturb", 0), 1);
		QCOMPARE(rc->getInt("sound", "disable_ringing", 0), 1);
		settings->setProperty("dnd", false);
		QTRY_VERIFY(!settings->dndEnabled());
		QTRY_VERIFY(settings->getCallToneIndicationsEnabled());

		// The crash reporter follows the logs switch.
		inEngine([]() { SettingsModel::getInstance()->setLogsEnabled(false); });
		QTRY_VERIFY(!settings->getLogsEnabled());
		QVERIFY(!settings->getCrashReporterEnabled());
		inEngine([]() { SettingsModel::getInstance()->setLogsEnabled(true); });
		QTRY_VERIFY(settings->getCrashReporterEnabled());

		// A reload takes what the configuration holds now.
		inEngine([]() { CoreModel::getInstance()->getCore()->getConfig()->setInt("ui", "vfs_enabled", 1); });
		inEngine([&]() { settings->reloadSettings(); });
		QTRY_VERIFY(settings->getVfsEnabled());
		inEngine([]() { SettingsModel::getInstance()->setVfsEnabled(false); });
		QTRY_VERIFY(!settings->getVfsEnabled());
		settings->setIsSaved(true);

		// The microphone test and its level.
		QSignalSpy volumeSpy(settings.get(), &SettingsCore::micVolumeChanged);
		settings->accessCallSettings();
		QTRY_VERIFY(settings->getCaptureGraphRunning());
		// The lambda runs again on each try, for up to 5 seconds: it asks for the level, lets one
		// round trip finish and looks at the latest signal. isEmpty() is tested first because
		// last() needs an entry.
		QTRY_VERIFY_WITH_TIMEOUT(
		    [&]() {
			    settings->updateMicVolume();
			    settle();
			    return !volumeSpy.isEmpty() && volumeSpy.last().first().toFloat() > 0.01f;
		    }(),
		    5000);
		settings->closeCallSettings();
		QTRY_VERIFY(!settings->getCaptureGraphRunning());
		QVERIFY(settings->isSaved());
	}

	void accountDevicesForAnAccountOfTheServiceDomain() {
		QVERIFY(!settings->getShowAccountDevices());
		std::shared_ptr<tessaron::Account> own, other;
		inEngine([&]() {
			auto core = CoreModel::getInstance()->getCore();
			for (auto [account, identity] :
			     {std::pair{&own, "sip:alice@sip.orvane.org"}, std::pair{&other, "sip:bob@example.org"}}) {
				auto params = core->createAccountParams();
				params->setIdentityAddress(tessaron::Factory::get()->createAddress(identity));
				params->enableRegister(false);
				*account = core->createAccount(params);
				core->addAccount(*account);
			}
		});
		QTRY_VERIFY(settings->getShowAccountDevices());
		// An account of another domain.
		inEngine([&]() { CoreModel::getInstance()->getCore()->setDefaultAccount(other); });
		QTRY_VERIFY(!settings->getShowAccountDevices());
		inEngine([&]() {
			auto core = CoreModel::getInstance()->getCore();
			core->removeAccount(other);
			core->removeAccount(own);
		});
	}

	void logUploadEndsDeliveredOrNot() {
		QTemporaryDir root;
		test::StubServer stub("stub_http.py", {"--root", root.path().toStdString()});
		QVERIFY(stub.port());
		// One spy covers both uploads, so the count goes to 1 and then to 2. The first argument
		// tells success; the second is the address of the uploaded file, or a text that must not
		// be empty after a failure.
		QSignalSpy terminated(settings.get(), &SettingsCore::logsUploadTerminated);
		const QString url = QString::fromStdString(stub.url("/upload"));
		inEngine([&]() { SettingsModel::getInstance()->setLogsUploadUrl(url); });
		settings->sendLogs();
		QTRY_COMPARE_WITH_TIMEOUT(terminated.count(), 1, 10000);
		QVERIFY(terminated.first().at(0).toBool());
		QVERIFY(terminated.first().at(1).toString().startsWith(QString::fromStdString(stub.url("/uploads/"))));

		// Listening and closing again yields a port on which nothing answers, so the second upload
		// cannot connect. The number is read before close(), as a server that no longer listens
		// reports 0.
		QTcpServer closed;
		QVERIFY(closed.listen(QHostAddress::LocalHost));
		const quint16 port = closed.serverPort();
		closed.close();
		const QString closedUrl = QString("http://127.0.0.1:%1/upload").arg(port);
		inEngine([&]() { SettingsModel::getInstance()->setLogsUploadUrl(closedUrl); });
		settings->sendLogs();
		QTRY_COMPARE_WITH_TIMEOUT(terminated.count(), 2, 10000);
		QVERIFY(!terminated.last().at(0).toBool());
		QVERIFY(!terminated.last().at(1).toString().isEmpty());
	}

	void qmlReadsAndWritesTheSingleton() {
		SettingsCore::registerQmlSingleton(settings);
		QQmlEngine engine;
		QQmlComponent component(&engine);
		component.setData("import QtQml\nimport SettingsCpp\nQtObject {\n"
		                  "  property string mode: SettingsCpp.themeMode\n"
		                  "  function write() { SettingsCpp.themeMode = 'dark' }\n}",
		                  QUrl());
		std::unique_ptr<QObject> object(component.create());
		QVERIFY2(object, qPrintable(component.errorString()));
		QCOMPARE(object->property("mode").toString(), QString("light"));
		// A write from QML is a request too: the bound property still reads "light" right after
		// it, and follows once the engine side has answered.
		QMetaObject::invokeMethod(object.get(), "write");
		QCOMPARE(object->property("mode").toString(), QString("light"));
		QTRY_COMPARE(object->property("mode").toString(), QString("dark"));
		settings->setProperty("themeMode", "light");
		QTRY_COMPARE(object->property("mode").toString(), QString("light"));
	}

	void preferencesOfThePlatformStore() {
		// The values of a store nobody has written to, so no earlier slot may touch these three
		// preferences.
		QVERIFY(settings->getFirstLaunch());
		QVERIFY(settings->getDisplayDeviceCheckConfirmation());
		QCOMPARE(settings->getLastActiveTabIndex(), 1);
		QSignalSpy firstSpy(settings.get(), &SettingsCore::firstLaunchChanged);
		settings->setFirstLaunch(false);
		settings->setFirstLaunch(false);
		QCOMPARE(firstSpy.count(), 1);
		settings->setDisplayDeviceCheckConfirmation(false);
		settings->setLastActiveTabIndex(3);
		// Another handle on the store (a snapshot has its own) reads what was written.
		SettingsCore snapshot(*settings);
		QVERIFY(!snapshot.getFirstLaunch());
		QVERIFY(!snapshot.getDisplayDeviceCheckConfirmation());
		QCOMPARE(snapshot.getLastActiveTabIndex(), 3);
	}
};

TESSARON_TEST_MAIN(SettingsCoreTest)
#include "settings_core_test.moc"
