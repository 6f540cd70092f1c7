// The settings model in the engine thread over a running engine core: every application key with its default
// and setter mode, the administrator locks, the shortcut tabs, the engine-held settings, do-not-disturb, the
// audio devices and the microphone test measuring a WAV file device.
#include "SettingsFixture.hpp"
#include "TestApplication.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SimpleCaptureGraph.hpp"
#include "tone.hh"
#include "tool/Constants.hpp"
#include "tool/Utils.hpp"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/audio-device.hh>
#include <tessaron/factory.hh>

#include <QTcpServer>
#include <functional>

namespace {
// One row of the table that everyKeyHasItsDefaultAndSetterMode() walks through. Section and key
// reach the configuration entry directly, while get and set go through the model, so the two sides
// check each other. The other value must differ from the default, or an "on change" setter would
// announce nothing and the row would fail.
struct KeyCase {
	const char *section;
	const char *key;
	QVariant defaultValue;
	QVariant otherValue;
	// Always: every call writes and announces; otherwise only a new value does.
	bool always;
	// Both functions touch the model, so the test calls them through inEngine and not directly.
	std::function<QVariant(SettingsModel &)> get;
	std::function<void(SettingsModel &, const QVariant &)> set;
	// Kept as the text made by SIGNAL(), because the signals differ in their arguments and some
	// have none; one member pointer type could not hold them all.
	const char *signal;
};

// The getter's result is wrapped in a QVariant, so bool, int and QString getters share one
// function type.
#define GET(getter) [](SettingsModel &model) { return QVariant::fromValue(model.getter()); }
// The type is named by hand because QVariant::value needs it. It has to match the setter's
// argument: a value that cannot be converted silently becomes a default one, such as 0 or an empty
// string.
#define SET(setter, Type) [](SettingsModel &model, const QVariant &value) { model.setter(value.value<Type>()); }
constexpr bool Always = true;
constexpr bool OnChange = false;

// Built at the first call and kept until the program ends, so the reference stays valid for the
// loop that uses it.
const QList<KeyCase> &keyCases() {
	static const QList<KeyCase> cases = {
	    {"app", "create_e2e_encrypted_conferences", false, true, Always,
	     GET(getCreateEndToEndEncryptedMeetingsAndGroupCalls),
	     SET(setCreateEndToEndEncryptedMeetingsAndGroupCalls, bool),
	     SIGNAL(createEndToEndEncryptedMeetingsAndGroupCallsChanged(bool))},
	    {"ui", "disable_chat_feature", false, true, OnChange, GET(getDisableChatFeature),
	     SET(setDisableChatFeature, bool), SIGNAL(disableChatFeatureChanged(bool))},
	    {"ui", "disable_meetings_feature", false, true, Always, GET(getDisableMeetingsFeature),
	     SET(setDisableMeetingsFeature, bool), SIGNAL(disableMeetingsFeatureChanged(bool))},
	    {"ui", "disable_broadcast_feature", true, false, OnChange, GET(getDisableBroadcastFeature),
	     SET(setDisableBroadcastFeature, bool), SIGNAL(disableBroadcastFeatureChanged(bool))},
	    {"ui", "disable_call_forward", true, false, OnChange, GET(getDisableCallForward),
	     SET(setDisableCallForward, bool), SIGNAL(disableCallForwardChanged(bool))},
	    {"ui", "disable_call_recordings_feature", false, true, OnChange, GET(getDisableCallRecordings),
	     SET(setDisableCallRecordings, bool), SIGNAL(disableCallRecordingsChanged(bool))},
	    {"ui", "disable_command_line", false, true, OnChange, GET(getDisableCommandLine),
	     SET(setDisableCommandLine, bool), SIGNAL(disableCommandLineChanged(bool))},
	    {"ui", "hide_settings", false, true, OnChange, GET(getHideSettings), SET(setHideSettings, bool),
	     SIGNAL(hideSettingsChanged(bool))},
	    {"ui", "hide_account_settings", false, true, OnChange, GET(getHideAccountSettings),
	     SET(setHideAccountSettings, bool), SIGNAL(hideAccountSettingsChanged(bool))},
	    {"ui", "hide_fps", true, false, OnChange, GET(getHideFps), SET(setHideFps, bool), SIGNAL(hideFpsChanged(bool))},
	    {"ui", "hide_sip_addresses", false, true, OnChange, GET(getHideSipAddresses), SET(setHideSipAddresses, bool),
	     SIGNAL(hideSipAddressesChanged(bool))},
	    {"ui", "dark_mode_allowed", false, true, OnChange, GET(getDarkModeAllowed), SET(setDarkModeAllowed, bool),
	     SIGNAL(darkModeAllowedChanged(bool))},
	    {"ui", "max_account", 0, 3, OnChange, GET(getMaxAccount), SET(setMaxAccount, int),
	     SIGNAL(maxAccountChanged(int))},
	    {"ui", "assistant_hide_create_account", false, true, OnChange, GET(getAssistantHideCreateAccount),
	     SET(setAssistantHideCreateAccount, bool), SIGNAL(assistantHideCreateAccountChanged(bool))},
	    {"ui", "assistant_disable_qr_code", true, false, OnChange, GET(getAssistantDisableQrCode),
	     SET(setAssistantDisableQrCode, bool), SIGNAL(assistantDisableQrCodeChanged(bool))},
	    {"ui", "assistant_hide_third_party_account", false, true, OnChange, GET(getAssistantHideThirdPartyAccount),
	     SET(setAssistantHideThirdPartyAccount, bool), SIGNAL(assistantHideThirdPartyAccountChanged(bool))},
	    {"ui", "assistant_go_directly_to_third_party_sip_account_login", false, true, OnChange,
	     GET(getAssistantGoDirectlyToThirdPartySipAccountLogin),
	     SET(setAssistantGoDirectlyToThirdPartySipAccountLogin, bool),
	     SIGNAL(assistantGoDirectlyToThirdPartySipAccountLoginChanged(bool))},
	    {"ui", "assistant_third_party_sip_account_domain", QString(), QString("sip.example.org"), OnChange,
	     GET(getAssistantThirdPartySipAccountDomain), SET(setAssistantThirdPartySipAccountDomain, QString),
	     SIGNAL(assistantThirdPartySipAccountDomainChanged(QString))},
	    {"ui", "assistant_third_party_sip_account_transport", QString("TLS"), QString("UDP"), OnChange,
	     GET(getAssistantThirdPartySipAccountTransport), SET(setAssistantThirdPartySipAccountTransport, QString),
	     SIGNAL(assistantThirdPartySipAccountTransportChanged(QString))},
	    {"ui", "theme_main_color", QString("green"), QString("red"), OnChange, GET(getThemeMainColor),
	     SET(setThemeMainColor, QString), SIGNAL(themeMainColorChanged(QString))},
	    {"ui", "theme_mode", QString("light"), QString("dark"), OnChange, GET(getThemeMode), SET(setThemeMode, QString),
	     SIGNAL(themeModeChanged(QString))},
	    {"ui", "theme_about_picture_url", QString(), QString("https://example.org/a.png"), OnChange,
	     GET(getThemeAboutPictureUrl), SET(setThemeAboutPictureUrl, QString),
	     SIGNAL(themeAboutPictureUrlChanged(QString))},
	    {"ui", "locale", QString(), QString("fr_FR"), OnChange, GET(getConfigLocale), SET(setConfigLocale, QString),
	     SIGNAL(configLocaleChanged(QString))},
	    {"ui", "auto_start", false, true, OnChange, GET(getAutoStart), SET(setAutoStart, bool),
	     SIGNAL(autoStartChanged(bool))},
	    {"ui", "exit_on_close", false, true, OnChange, GET(getExitOnClose), SET(setExitOnClose, bool),
	     SIGNAL(exitOnCloseChanged(bool))},
	    {"ui", "show_past_meetings", false, true, Always, GET(getShowPastMeetings), SET(setShowPastMeetings, bool),
	     SIGNAL(showPastMeetingsChanged(bool))},
	    {"ui", "display_notification_content", true, false, Always, GET(getDisplayNotificationContent),
	     SET(setDisplayNotificationContent, bool), SIGNAL(displayNotificationContentChanged(bool))},
	    {"ui", "automatically_record_calls", false, true, Always, GET(getAutomaticallyRecordCallsEnabled),
	     SET(setAutomaticallyRecordCallsEnabled, bool), SIGNAL(automaticallyRecordCallsEnabledChanged(bool))},
	    {"ui", "vfs_enabled", false, true, Always, GET(getVfsEnabled), SET(setVfsEnabled, bool),
	     SIGNAL(vfsEnabledChanged(bool))},
	    {"ui", "auto_check_for_update_on_start", true, false, Always, GET(autoCheckForUpdateOnStart),
	     SET(setAutoCheckForUpdateOnStart, bool), SIGNAL(autoCheckForUpdateOnStartChanged())},
	    {"ui", "check_for_update_enabled", true, false, Always, GET(isCheckForUpdateEnabled),
	     SET(setCheckForUpdateEnabled, bool), SIGNAL(checkForUpdateEnabledChanged())},
	    {"ui", "command_line", QString(), QString("notify-send call"), OnChange, GET(getCommandLine),
	     SET(setCommandLine, QString), SIGNAL(commandLineChanged(QString))},
	    {"ui", "call_forward_to_address", QString(), QString("voicemail"), Always, GET(getCallForwardToAddress),
	     SET(setCallForwardToAddress, QString), SIGNAL(callForwardToAddressChanged(QString))},
	    {"ui", "download_folder", QString(), QString("/tmp/received"), OnChange, GET(getDownloadFolder),
	     SET(setDownloadFolder, QString), SIGNAL(downloadFolderChanged(QString))},
	    {"ui", "sync_ldap_contacts", false, true, OnChange, GET(getSyncLdapContacts), SET(setSyncLdapContacts, bool),
	     SIGNAL(syncLdapContactsChanged(bool))},
	    {"ui", "username_only_for_ldap_lookups_in_calls", false, true, OnChange,
	     GET(getUsernameOnlyForLdapLookupsInCalls), SET(setUsernameOnlyForLdapLookupsInCalls, bool),
	     SIGNAL(usernameOnlyForLdapLookupsInCallsChanged(bool))},
	    {"ui", "username_only_for_carddav_lookups_in_calls", false, true, OnChange,
	     GET(getUsernameOnlyForCardDAVLookupsInCalls), SET(setUsernameOnlyForCardDAVLookupsInCalls, bool),
	     SIGNAL(usernameOnlyForCardDAVLookupsInCallsChanged(bool))},
	    {"ui", "shortcut_count", 0, 2, OnChange, GET(getShortcutCount), SET(setShortcutCount, int),
	     SIGNAL(shortcutCountChanged(int))},
	    {"ui", "logs_enabled", true, false, Always, GET(getLogsEnabled), SET(setLogsEnabled, bool),
	     SIGNAL(logsEnabledChanged(bool))},
	    {"ui", "full_logs_enabled", false, true, Always, GET(getFullLogsEnabled), SET(setFullLogsEnabled, bool),
	     SIGNAL(fullLogsEnabledChanged(bool))},
	    {"app", "send_logs_to_crashlytics", true, false, Always, GET(getCrashReporterEnabled),
	     SET(setCrashReporterEnabled, bool), SIGNAL(crashReporterEnabledChanged(bool))},
	    {"carddav_0", "min_characters", 0, 3, Always, GET(getCardDAVMinCharResearch),
	     SET(setCardDAVMinCharResearch, int), SIGNAL(cardDAVMinCharResearchChanged(int))},
	};
	return cases;
}

// Fetching the configuration goes through the engine like other uses of the core. The shared
// pointer keeps the object alive for the lambdas that capture it.
std::shared_ptr<tessaron::Config> config() {
	return inEngine([]() { return CoreModel::getInstance()->getCore()->getConfig(); });
}

// Flattens the tabs to "id:name", so that order, ids and duplicates are compared in one step: id 4
// with the name "SHORTCUT_4" gives "4:SHORTCUT_4". A tab without an id would show as 0.
QStringList shortcutNames(const QVariantList &shortcuts) {
	QStringList names;
	for (const auto &shortcut : shortcuts)
		names << QString("%1:%2")
		             .arg(shortcut.toMap().value("id").toInt())
		             .arg(shortcut.toMap().value("name").toString());
	return names;
}
} // namespace

// Qt Test runs the slots in the order of their declaration, and all share one engine, one
// configuration and one model. What a slot leaves behind is seen by the next ones, which is why
// many of them clean their keys, remove their accounts or choose the file device again. The check
// of the defaults needs keys that were never written, so it comes first.
class SettingsModelTest : public QObject {
	Q_OBJECT
	std::shared_ptr<SettingsModel> model;

private slots:
	void initTestCase() {
		// Both files are written before the engine starts, because tone.wav is its capture file
		// from the beginning. silence.wav serves later as the second capture file and as a
		// ringtone that exists.
		test::writeToneWav(testFile("tone.wav").toStdString(), 1000, 1.0);
		test::writeToneWav(testFile("silence.wav").toStdString(), 0, 1.0);
		startSettingsEngine(testFile("tone.wav"));
		model = SettingsModel::getInstance();
		QVERIFY(model);
		// With an instance already there, create() hands out the same one instead of a second
		// model over the same core.
		QCOMPARE(inEngine([]() { return SettingsModel::create(); }), model);
	}

	void everyKeyHasItsDefaultAndSetterMode() {
		auto rc = config();
		for (const auto &c : keyCases()) {
			const QString name = QString("%1/%2").arg(c.section, c.key);
			// A stored entry would hide the built-in default, so the row is worthless unless the
			// key is absent here.
			QVERIFY2(!rc->hasEntry(c.section, c.key), qPrintable(name));
			// A new spy for each row starts counting at zero. QSignalSpy records directly in the
			// emitting thread, so the count is up to date as soon as inEngine returns.
			QSignalSpy spy(model.get(), c.signal);
			QCOMPARE(inEngine([&]() { return c.get(*model); }), c.defaultValue);

			// The current value again: only an "always" setter writes the key and announces it.
			inEngine([&]() { c.set(*model, c.defaultValue); });
			// For "disable_chat_feature", an "on change" key, writing false over the default false
			// leaves no entry and no signal. For "show_past_meetings", an "always" key, the same
			// call stores the entry and announces it once.
			QVERIFY2(rc->hasEntry(c.section, c.key) == c.always, qPrintable(name));
			QCOMPARE(spy.count(), c.always ? 1 : 0);

			inEngine([&]() { c.set(*model, c.otherValue); });
			QCOMPARE(inEngine([&]() { return c.get(*model); }), c.otherValue);
			// The number of signals is left open here; what counts is that there was one and that
			// the last carries the new value.
			QVERIFY2(!spy.isEmpty(), qPrintable(name));
			// Signals such as checkForUpdateEnabledChanged() have no argument. Taking the first
			// element of their empty list would abort the test, so for them the announcement alone
			// is checked.
			if (!spy.last().isEmpty()) QCOMPARE(spy.last().first(), c.otherValue);
			// The key goes away again, so that the slots below start from the default and not from
			// the other value.
			inEngine([&]() { rc->cleanEntry(c.section, c.key); });
		}
		// Keys read only, and their defaults.
		inEngine([&]() {
			QVERIFY(model->isSystrayNotificationBlinkEnabled());
			QVERIFY(model->isSystrayNotificationGlobal());
			QVERIFY(!model->isSystrayNotificationFiltered());
			QCOMPARE(model->getEmojiFontSize(), 10);
			QCOMPARE(model->getTextMessageFont().pointSize(), 10);
			QCOMPARE(model->getDefaultDomain(), QString("sip.orvane.org"));
			QCOMPARE(model->getLogsEmail(), QString("support@orvane.org"));
			QCOMPARE(model->getLogsFolder(), Paths::getLogsDirPath());
			QVERIFY(!model->getVfsEncrypted());
		});
	}

	void computedDefaultsAndCleanedPaths() {
		auto rc = config();
		// Inside such a lambda a failed check returns from the lambda only, skipping its remaining
		// lines. This is also why these lambdas return nothing: the check macros contain a bare
		// return.
		inEngine([&]() {
			// The first read of the release-check address stores it; a framed copy is written trimmed.
			QVERIFY(!rc->hasEntry("misc", "version_check_url_root"));
			const QString url = model->getVersionCheckUrl();
			QCOMPARE(url, QString(Constants::VersionCheckReleaseUrl));
			QCOMPARE(rc->getString("misc", "version_check_url_root", ""), url.toStdString());
			QSignalSpy versionSpy(model.get(), &SettingsModel::versionCheckUrlChanged);
			model->setVersionCheckUrl(url);
			model->setVersionCheckUrl(" " + url + " ");
			// Two calls, one with the stored address and one with blanks around it, give a single
			// announcement in all, and the stored text ends up unchanged.
			QCOMPARE(versionSpy.count(), 1);
			QCOMPARE(rc->getString("misc", "version_check_url_root", ""), url.toStdString());

			// The folder is looked up in three steps, tested from the last resort upwards: the
			// captures directory, then "saved_videos_folder", then "saved_calls_folder", which
			// wins although the videos entry is still set. The result is cleaned and ends in one
			// slash: "/tmp/calls/./x/.." becomes "/tmp/calls/".
			QCOMPARE(model->getSavedCallsFolder(), QDir::cleanPath(Paths::getCapturesDirPath()) + "/");
			rc->setString("ui", "saved_videos_folder", "/tmp//videos");
			QCOMPARE(model->getSavedCallsFolder(), QString("/tmp/videos/"));
			rc->setString("ui", "saved_calls_folder", "/tmp/calls/./x/..");
			QCOMPARE(model->getSavedCallsFolder(), QString("/tmp/calls/"));

			QVERIFY(model->getChatNotificationSoundPath().endsWith("/incoming_chat.wav"));
			QSignalSpy soundSpy(model.get(), &SettingsModel::chatNotificationSoundPathChanged);
			model->setChatNotificationSoundPath("/sounds/chat/../ding.wav");
			QCOMPARE(model->getChatNotificationSoundPath(), QString("/sounds/ding.wav"));
			// The signal has to carry the cleaned path that the getter returns, not the argument,
			// or a listener would show another path than the one in use.
			QCOMPARE(soundSpy.first().first().toString(), QString("/sounds/ding.wav"));

			QVERIFY(!SettingsModel::getCardDAVListForNewFriends());
			// A name that matches no list does not create one: the getter still finds nothing.
			SettingsModel::setCardDAVListForNewFriends("missing list");
			QVERIFY(!SettingsModel::getCardDAVListForNewFriends());
			// Both questions can be asked with a null argument and then answer no.
			QVERIFY(!SettingsModel::dndEnabled(nullptr));
			QVERIFY(!SettingsModel::clearLocalLdapFriendsUponStartup(nullptr));
		});
	}

	void readonlyLocks() {
		auto rc = config();
		inEngine([&]() {
			// Chat capability read through the lock, whose entry carries the locked value.
			rc->setInt("ui", "standard_chat_enabled", 1);
			QVERIFY(!model->isReadOnly("ui", "standard_chat_enabled"));
			QCOMPARE(model->getEntryFullName("ui", "standard_chat_enabled"), std::string("standard_chat_enabled"));
			QVERIFY(model->getStandardChatEnabled());
			// The lock is a second entry beside the first, and its presence is what locks, not its
			// value: 0 locks as well. The plain entry still holds 1, yet the getter now reads 0
			// from the lock and reports the chat as off.
			rc->setInt("ui", "standard_chat_enabled/readonly", 0);
			QVERIFY(model->isReadOnly("ui", "standard_chat_enabled"));
			QCOMPARE(model->getEntryFullName("ui", "standard_chat_enabled"),
			         std::string("standard_chat_enabled/readonly"));
			QVERIFY(!model->getStandardChatEnabled());
			rc->cleanEntry("ui", "standard_chat_enabled/readonly");

			// A locked engine setting keeps its value, and the model says so.
			rc->setInt("sip", "use_ipv6/readonly", 0);
			QSignalSpy spy(model.get(), &SettingsModel::ipv6EnabledChanged);
			// The call asks for true, but the signal brings false, the value in force. A view that
			// has already moved its switch can go back by it.
			model->setIpv6Enabled(true);
			QVERIFY(!model->getIpv6Enabled());
			QCOMPARE(spy.count(), 1);
			QCOMPARE(spy.first().first().toBool(), false);
			rc->cleanEntry("sip", "use_ipv6/readonly");
			// The same call takes effect once the lock entry is gone, so the refusal above came
			// from the lock alone.
			model->setIpv6Enabled(true);
			QVERIFY(model->getIpv6Enabled());
			QCOMPARE(spy.last().first().toBool(), true);
			model->setIpv6Enabled(false);
		});
	}

	void shortcutSections() {
		auto rc = config();
		inEngine([&]() {
			// Each section stores its own name as the tab's name, so the result tells which ones
			// were taken. Six of the seven are: the prefix matches in any case, but "shortcut"
			// without an underscore is no tab.
			for (const char *section : {"SHORTCUT_4", "shortcut", "ShortCut_x", "shortcut_2_extra", "shortcut_",
			                            "shortcut_2", "shortcut_99999999999"})
				rc->setString(section, "name", section);
			rc->setString("SHORTCUT_4", "link", "https://example.org");
			rc->setString("SHORTCUT_4", "icon", "qrc:/icon.svg");
			const QVariantList shortcuts = model->getShortcuts();
			// Configuration order; ids from the second part (0 when it is no 32-bit number); duplicates kept.
			QCOMPARE(shortcutNames(shortcuts), QStringList({"4:SHORTCUT_4", "0:ShortCut_x", "2:shortcut_2_extra",
			                                                "0:shortcut_", "2:shortcut_2", "0:shortcut_99999999999"}));
			QCOMPARE(shortcuts.first().toMap().value("link").toString(), QString("https://example.org"));
			QCOMPARE(shortcuts.first().toMap().value("icon").toString(), QString("qrc:/icon.svg"));

			QSignalSpy spy(model.get(), &SettingsModel::shortcutsChanged);
			// Handing back the list just read is no change, so nothing is announced, even though
			// its ids have gaps and duplicates.
			model->setShortcuts(shortcuts);
			QCOMPARE(spy.count(), 0);
			// Rewritten numbered by position; the other sections stay.
			QVariantMap tab{{"id", 7}, {"name", "Help"}, {"link", "https://help.example.org"}, {"icon", "help.svg"}};
			model->setShortcuts({tab});
			QCOMPARE(spy.count(), 1);
			// The id passed in does not count: the tab came in with 7 and is read back with 0, its
			// position in the list. The six tabs from before are gone.
			tab["id"] = 0;
			QCOMPARE(model->getShortcuts(), QVariantList({tab}));
			// The plain "shortcut" section was never a tab, so rewriting the tabs must not remove
			// it. For the same reason the empty list below leaves it, and the test cleans it by
			// hand.
			QVERIFY(rc->hasSection("shortcut"));
			model->setShortcuts({});
			QVERIFY(model->getShortcuts().isEmpty());
			QCOMPARE(spy.count(), 2);
			rc->cleanSection("shortcut");
		});
	}

	void engineHeldSettingsAndDoNotDisturb() {
		auto rc = config();
		inEngine([&]() {
			auto core = CoreModel::getInstance()->getCore();
			model->setAutoDownloadReceivedFiles(true);
			// The switch is held as the engine's size limit. Switching on writes 0, but a limit of
			// 1000 set directly in the core also reads as on, so the getter cannot simply compare
			// with 0.
			QCOMPARE(core->getMaxSizeForAutoDownloadIncomingFiles(), 0);
			core->setMaxSizeForAutoDownloadIncomingFiles(1000);
			QVERIFY(model->getAutoDownloadReceivedFiles());
			model->setAutoDownloadReceivedFiles(false);
			QVERIFY(!model->getAutoDownloadReceivedFiles());

			// One switch moves two engine settings, capture and display. Both are checked each
			// way, because either could be left behind.
			model->setVideoEnabled(true);
			QVERIFY(core->videoCaptureEnabled() && core->videoDisplayEnabled());
			model->setVideoEnabled(false);
			QVERIFY(!core->videoCaptureEnabled() && !core->videoDisplayEnabled());

			QSignalSpy layoutSpy(model.get(), &SettingsModel::conferenceLayoutChanged);
			model->setDefaultConferenceLayout(model->getDefaultConferenceLayout());
			model->setDefaultConferenceLayout(tessaron::Conference::Layout::ActiveSpeaker);
			// Setting the layout that is already in use is announced too, hence two signals and
			// not one.
			QCOMPARE(layoutSpy.count(), 2);
			QCOMPARE(model->getDefaultConferenceLayout(), tessaron::Conference::Layout::ActiveSpeaker);
			model->setDefaultMediaEncryption(tessaron::MediaEncryption::SRTP);
			QCOMPARE(model->getDefaultMediaEncryption(), tessaron::MediaEncryption::SRTP);

			// Do-not-disturb: tones and ringing off, the key written; tones announced once only.
			QSignalSpy dndSpy(model.get(), &SettingsModel::dndChanged);
			QSignalSpy tonesSpy(model.get(), &SettingsModel::callToneIndicationsEnabledChanged);
			model->enableDnd(true);
			model->enableDnd(true);
			QVERIFY(model->dndEnabled());
			QVERIFY(!core->callToneIndicationsEnabled());
			QCOMPARE(rc->getInt("sound", "disable_ringing", -1), 1);
			// dndChanged comes with both calls, although the second changes nothing; the tones
			// were already off by then.
			QCOMPARE(dndSpy.count(), 2);
			QCOMPARE(tonesSpy.count(), 1);
			model->enableDnd(false);
			QVERIFY(core->callToneIndicationsEnabled());
			// The fallback of -1 tells a missing entry from a stored 0: switching off has to write
			// 0, not just drop the key.
			QCOMPARE(rc->getInt("sound", "disable_ringing", -1), 0);
		});
	}

	void meetingsAndChatFollowTheDefaultAccount() {
		auto rc = config();
		std::shared_ptr<tessaron::Account> account;
		inEngine([&]() {
			// The switch starts as "meetings disabled", so finding it enabled below can only come
			// from the new account.
			rc->setInt("ui", "disable_meetings_feature", 1);
			auto core = CoreModel::getInstance()->getCore();
			auto factory = tessaron::Factory::get();
			auto params = core->createAccountParams();
			params->setIdentityAddress(factory->createAddress("sip:alice@sip.orvane.org"));
			params->enableRegister(false);
			// This address stands for meetings alone. Group chat needs the other factory address,
			// set further down, and is therefore still off at the end of this step.
			params->setAudioVideoConferenceFactoryAddress(factory->createAddress("sip:meet@sip.orvane.org"));
			account = core->createAccount(params);
			QCOMPARE(core->addAccount(account), 0);
			QVERIFY(!model->getGroupChatEnabled());
		});
		// The first account becomes the default one: it has a conference factory, so meetings are on.
		QTRY_VERIFY(!inEngine([&]() { return model->getDisableMeetingsFeature(); }));
		inEngine([&]() {
			// The parameters of an account are not changed in place: a copy is altered and takes
			// effect with setParams().
			auto params = account->getParams()->clone();
			params->setConferenceFactoryAddress(tessaron::Factory::get()->createAddress("sip:chat@sip.orvane.org"));
			account->setParams(params);
			QVERIFY(model->getGroupChatEnabled());
			// This engine offers no encrypted chat.
			QVERIFY(!model->getSecureChatEnabled());
			// No default account: the switch stays.
			CoreModel::getInstance()->getCore()->removeAccount(account);
		});
		QVERIFY(!inEngine([&]() { return model->getDisableMeetingsFeature(); }));
		inEngine([&]() {
			// Group chat is worked out from the current default account and goes off with it,
			// while the meetings switch is a stored entry and keeps its last value until it is
			// cleaned here.
			QVERIFY(!model->getGroupChatEnabled());
			rc->cleanEntry("ui", "disable_meetings_feature");
		});
	}

	void audioDevices() {
		inEngine([&]() {
			const auto ids = [](const QVariantList &devices) {
				QStringList list;
				for (const auto &device : devices)
					list << device.toMap().value("id").toString();
				return list;
			};
			// The lists are compared with their order, and a playback device may not turn up among
			// the capture devices.
			QCOMPARE(ids(model->getCaptureDevices()), QStringList({"file:capture", "null:capture"}));
			QCOMPARE(ids(model->getPlaybackDevices()), QStringList({"file:playback", "null:playback"}));
			QCOMPARE(model->getRingerDevices(), model->getPlaybackDevices());
			QCOMPARE(model->getCaptureDevice().value("id").toString(), QString("file:capture"));
			QCOMPARE(model->getCaptureDevice().value("display_name").toString(), QString("File: tone.wav"));

			// A playback device is no microphone: refused with a warning, nothing announced.
			QSignalSpy captureSpy(model.get(), &SettingsModel::captureDeviceChanged);
			// Registered before the call, because a message counts only from then on, and the test
			// fails if it never comes. The pattern ends before the ID and so does not depend on
			// it.
			QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot set Capture device. The ID cannot be "
			                                                      "matched with an existant device : "));
			model->setCaptureDevice({{"id", "null:playback"}});
			QCOMPARE(captureSpy.count(), 0);
			const QVariantMap nullCapture{{"id", "null:capture"}, {"display_name", "mine"}};
			// The device is matched by its id: the invented display name does no harm, and the
			// signal passes on the caller's map as it is.
			model->setCaptureDevice(nullCapture);
			QCOMPARE(captureSpy.count(), 1);
			QCOMPARE(captureSpy.first().first().toMap(), nullCapture);
			QCOMPARE(model->getCaptureDevice().value("id").toString(), QString("null:capture"));
			// Back to the file device, since the microphone test below measures tone.wav through
			// it.
			model->setCaptureDevice({{"id", "file:capture"}});

			model->setRingerDevice({{"id", "null:playback"}});
			QCOMPARE(model->getRingerDevice().value("id").toString(), QString("null:playback"));
			// Created after the first choice, so the one signal counted below belongs to the
			// reset.
			QSignalSpy ringerSpy(model.get(), &SettingsModel::ringerDeviceChanged);
			model->setRingerDevice({});
			// None chosen: the engine rings on the playback device, which is the one shown.
			QCOMPARE(model->getRingerDevice().value("id").toString(), QString("file:playback"));
			QCOMPARE(ringerSpy.count(), 1);

			// The ringtone takes only an existing file.
			QSignalSpy ringtoneSpy(model.get(), &SettingsModel::ringtoneChanged);
			const QString before = model->getRingtone();
			model->setRingtone(QString());
			model->setRingtone(testFile("missing.wav"));
			QCOMPARE(model->getRingtone(), before);
			model->setRingtone(testFile("silence.wav"));
			QCOMPARE(model->getRingtone(), testFile("silence.wav"));
			// Of the three calls the empty path and the missing file are refused without a signal;
			// the one counted is for silence.wav.
			QCOMPARE(ringtoneSpy.count(), 1);
		});
	}

	void microphoneTestMeasuresTheCaptureDevice() {
		// A file left from an earlier run would otherwise pass for the output of this one.
		QFile::remove(testFile("speaker.wav"));
		QSignalSpy runningSpy(model.get(), &SettingsModel::captureGraphRunningChanged);
		// The number is the count of open views before this one is added, so 0 means that the test
		// has to be started and not just shared.
		QTest::ignoreMessage(QtDebugMsg, "[SettingsModel]: Starting capture graph [0]");
		inEngine([&]() { model->accessCallSettings(); });
		QCOMPARE(runningSpy.count(), 1);
		QVERIFY(runningSpy.first().first().toBool());
		QVERIFY(inEngine([&]() { return model->getCaptureGraphRunning(); }));
		// A -12 dBFS sine: a power of about 0.03.
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([&]() { return model->getMicVolume(); }) > 0.01f, 5000);
		// The bounds hold for power, not for amplitude: a peak of 0.25 gives 0.25 * 0.25 / 2,
		// about 0.03. The amplitude itself, or its effective value of about 0.18, would exceed
		// 0.05.
		QVERIFY(inEngine([&]() { return model->getMicVolume(); }) < 0.05f);

		// The gains act on the test's cards and are announced from a thousandth on.
		inEngine([&]() {
			QSignalSpy gainSpy(model.get(), &SettingsModel::playbackGainChanged);
			model->setPlaybackGain(0.5f);
			model->setPlaybackGain(0.5004f);
			// The second step of 0.0004 is below the thousandth, so it stays unannounced, but it
			// is applied all the same, as the getter shows.
			QCOMPARE(gainSpy.count(), 1);
			QCOMPARE(model->getPlaybackGain(), 0.5004f);
		});

		// A second view shares the test; the last close ends it.
		QTest::ignoreMessage(QtDebugMsg, "[SettingsModel]: Adding capture graph reference [1]");
		// Opening logs the count before the change, closing the count after it. The second view
		// takes it from 1 to 2 and logs 1, the first close goes back to 1 and logs 1, and the last
		// one reaches 0 and stops the test.
		QTest::ignoreMessage(QtDebugMsg, "[SettingsModel]: Removing capture graph reference [1]");
		QTest::ignoreMessage(QtDebugMsg, "[SettingsModel]: Stopping capture graph [0]");
		inEngine([&]() {
			model->accessCallSettings();
			model->closeCallSettings();
			model->closeCallSettings();
		});
		QVERIFY(!inEngine([&]() { return model->getCaptureGraphRunning(); }));
		// Exactly zero, not the last measurement: a stopped test must not leave the meter
		// standing.
		QCOMPARE(inEngine([&]() { return model->getMicVolume(); }), 0.0f);
		// The speaker was fed all along, at zero gain.
		const auto speaker = test::readWav(testFile("speaker.wav").toStdString());
		// Read after the test has stopped, when nothing writes to the file any more. The samples
		// are checked to be there first, because a level taken from none would say nothing about
		// the gain.
		QVERIFY(speaker.valid);
		QVERIFY(!speaker.samples.empty());
		QCOMPARE(test::levelDb(speaker.samples), -120.0);
	}

	void microphoneTestOfSilenceStaysSilent() {
		auto rc = config();
		// The wait below goes by the size of this file, so it has to grow from nothing. It ends
		// above 44 + 48000 * 2 / 5 = 19244 bytes, the WAV header and a fifth of a second at 96000
		// bytes a second.
		QFile::remove(testFile("speaker.wav"));
		inEngine([&]() {
			// The new path is followed by a reload of the devices, and both come before the test
			// opens its capture device.
			rc->setString("sound", "file_capture_path", testFile("silence.wav").toStdString());
			CoreModel::getInstance()->getCore()->reloadSoundDevices();
			model->accessCallSettings();
		});
		// A fifth of a second measured at least.
		QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(testFile("speaker.wav")).size() > 44 + 48000 * 2 / 5, 5000);
		// The volume could not serve as the thing to wait for: it is zero before anything is
		// measured, too.
		QVERIFY(inEngine([&]() { return model->getMicVolume(); }) < 1e-6f);
		inEngine([&]() {
			// The test is closed before the capture file is changed back and the devices are
			// loaded again.
			model->closeCallSettings();
			rc->setString("sound", "file_capture_path", testFile("tone.wav").toStdString());
			CoreModel::getInstance()->getCore()->reloadSoundDevices();
		});
	}

	void microphoneTestClosedTooOftenDoesNotStayOn() {
		// Closing with no view open takes the count to -1, which is logged as critical. It must
		// not stay there: the next view has to start the test by itself, and its one close has to
		// end it.
		QTest::ignoreMessage(QtCriticalMsg, "[SettingsModel]: Removing too much capture graph reference [-1]");
		inEngine([&]() { model->closeCallSettings(); });
		inEngine([&]() { model->accessCallSettings(); });
		QVERIFY(inEngine([&]() { return model->getCaptureGraphRunning(); }));
		inEngine([&]() { model->closeCallSettings(); });
		QVERIFY(!inEngine([&]() { return model->getCaptureGraphRunning(); }));
	}

	void microphoneTestGivesWayToCalls() {
		// A call that stays in progress: its peer takes the connection and never answers.
		QTcpServer silentPeer;
		// The system picks a free port, so no fixed one can be taken already. The server lives to
		// the end of the slot; if it went away earlier, the connection would break and the call
		// could end by itself.
		QVERIFY(silentPeer.listen(QHostAddress::LocalHost));
		// The transport is named because the server listens on TCP only.
		const std::string peer = "sip:nobody@127.0.0.1:" + std::to_string(silentPeer.serverPort()) + ";transport=tcp";
		auto coreModel = CoreModel::getInstance();
		// Both spies exist before the call is placed, so no early signal is missed.
		QSignalSpy firstCall(coreModel.get(), &CoreModel::firstCallStarted);
		QSignalSpy running(model.get(), &SettingsModel::captureGraphRunningChanged);
		std::shared_ptr<tessaron::Account> account;
		inEngine([&]() {
			auto core = coreModel->getCore();
			auto params = core->createAccountParams();
			params->setIdentityAddress(tessaron::Factory::get()->createAddress("sip:me@test.local"));
			// The account gives the call its sender; without registering it needs no server of its
			// own.
			params->enableRegister(false);
			account = core->createAccount(params);
			QCOMPARE(core->addAccount(account), 0);
			model->accessCallSettings();
			// Checked before the call is placed, so that the stop found later is the work of the
			// call.
			QVERIFY(model->getCaptureGraphRunning());
			QVERIFY(core->invite(peer));
			// The call counts as soon as it is placed. The wait for firstCallStarted follows
			// outside the lambda, where the engine is free to go on.
			QVERIFY(model->getIsInCall());
		});
		QTRY_COMPARE(firstCall.size(), 1);
		inEngine([&]() {
			// The view is still open, yet the test is stopped and the meter at zero: a call takes
			// precedence over the views, whose count is kept for later.
			QVERIFY(!model->getCaptureGraphRunning());
			QCOMPARE(model->getMicVolume(), 0.0f);
			// A view opened during the call only counts.
			model->accessCallSettings();
			QVERIFY(!model->getCaptureGraphRunning());
		});
		// The end of the last call builds the test again.
		running.clear();
		inEngine([&]() { coreModel->getCore()->terminateAllCalls(); });
		// Two views are counted by now, one from before the call and one from during it, but the
		// test is built once, with a single signal.
		QTRY_COMPARE(running.size(), 1);
		QVERIFY(running.first().first().toBool());
		inEngine([&]() {
			QVERIFY(!model->getIsInCall());
			// Every view's use at once: the next view alone starts and ends the test.
			model->stopCaptureGraphs();
			// Both views counted so far are dropped in one step, from 2 to 0. If one were left,
			// the single close below would not stop the test.
			QVERIFY(!model->getCaptureGraphRunning());
			model->accessCallSettings();
			QVERIFY(model->getCaptureGraphRunning());
			model->closeCallSettings();
			QVERIFY(!model->getCaptureGraphRunning());
			// No view open: the end of a call builds nothing.
			emit coreModel->lastCallEnded();
			// The signal is sent by hand, with no call behind it, to reach the handler while the
			// count is 0.
			QVERIFY(!model->getCaptureGraphRunning());
			// Removed after its call has ended, so that no default account is left behind.
			coreModel->getCore()->removeAccount(account);
		});
	}

	void levelsInDecibels() {
		QCOMPARE(TrellisaUtils::linearToDb(0.0f), -120.0f);
		// Not a plain clamp: the formula would give -50 for 0.00001, but so small a value is
		// treated as silence and drops to the floor of -120.
		QCOMPARE(TrellisaUtils::linearToDb(0.00001f), -120.0f);
		QCOMPARE(TrellisaUtils::linearToDb(1.0f), 0.0f);
		// The input is a power, so the factor is 10: 10 * log10(0.1) = -10. An amplitude with
		// factor 20 would give -20.
		QCOMPARE(TrellisaUtils::linearToDb(0.1f), -10.0f);
	}
};

TESSARON_TEST_MAIN(SettingsModelTest)
#include "settings_model_test.moc"
