// SettingsModel: the application's keys of the sections "ui", "app", "misc", "sound" and "carddav_0", the
// shortcut tabs and the log settings.
#include "SettingsModel.hpp"

#include <QDir>
#include <QGuiApplication>
#include <QSysInfo>

#include <tessaron/factory.hh>
#include <tessaron/friend-list.hh>

#include "model/core/CoreModel.hpp"
#include "model/logger/LoggerModel.hpp"
#include "tool/Constants.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"
#include "tool/thread/Thread.hpp"

namespace {
// Builds the "[class]: %1" template for the thread checks that go through Thread directly. The
// two-argument arg() fills both markers in one pass, so the "%1" it inserts for "%2" survives and
// the caller's own .arg(Q_FUNC_INFO) can fill it. Two chained arg() calls would not do the same:
// the second would have a marker of the first one's text to deal with.
QString settingsLog() {
	return QStringLiteral("[%1]: %2").arg(QString::fromUtf8(SettingsModel::gClassName), QStringLiteral("%1"));
}

// "shortcut_<n>[_...]" in any letter case; the id is n, or 0 when n is not a 32-bit number.
bool readShortcutSection(const std::string &section, int *id) {
	// Keeping empty parts makes "shortcut_" split into "shortcut" and "", so it still counts as a
	// shortcut section, with id 0. Plain "shortcut" gives one part and is refused.
	// "Shortcut_3_old" is accepted with id 3, since parts after the second are ignored. When the
	// result is false, *id is left untouched.
	const QStringList parts = Utils::coreStringToAppString(section).split('_', Qt::KeepEmptyParts);
	if (parts.size() < 2 || parts.first().compare(QStringLiteral("shortcut"), Qt::CaseInsensitive) != 0) return false;
	bool ok = false;
	*id = parts.at(1).toInt(&ok, 10);
	// A section with an unreadable number is still reported as a shortcut: getShortcuts lists it
	// with id 0 and setShortcuts cleans it along with the others.
	if (!ok) *id = 0;
	return true;
}
} // namespace

// ---- reading and writing

bool SettingsModel::readBool(const std::string &section,
                             const char *key,
                             bool defaultValue,
                             const char *context) const {
	// The context is the calling method's Q_FUNC_INFO and ends up in the thread check's message. A
	// null context skips the check altogether, so a getter that passes nullptr can be called
	// without being held to the Tessaron thread.
	if (context) mustBeInTessaronThread(log().arg(context));
	return mConfig->getBool(section, key, defaultValue);
}

// For switches kept in the configuration as numbers: the default is turned into 1 or 0, and any
// stored value other than 0, such as 2 or -1, reads as true. writeIntFlag is the writing side.
bool SettingsModel::readIntFlag(const std::string &section,
                                const char *key,
                                bool defaultValue,
                                const char *context) const {
	return readInt(section, key, defaultValue ? 1 : 0, context) != 0;
}

// The stored number is returned as it is, with no range check, so limits are up to the caller. A
// null context skips the thread check, as in readBool.
int SettingsModel::readInt(const std::string &section, const char *key, int defaultValue, const char *context) const {
	if (context) mustBeInTessaronThread(log().arg(context));
	return mConfig->getInt(section, key, defaultValue);
}

// The default makes a round trip through the core's string type, so a stored text and a default
// text come back by the same conversion. A null context skips the thread check here too.
QString SettingsModel::readString(const std::string &section,
                                  const char *key,
                                  const QString &defaultValue,
                                  const char *context) const {
	if (context) mustBeInTessaronThread(log().arg(context));
	return Utils::coreStringToAppString(mConfig->getString(section, key, Utils::appStringToCoreString(defaultValue)));
}

// Returns true only if it wrote, which the setters use to decide whether to emit their signal. The
// current value comes from the getter and so includes its default: with no "hide_fps" key,
// getHideFps() gives true, and setHideFps(true) neither writes the key nor signals. A later change
// of a default in a getter therefore also changes what such users see.
bool SettingsModel::writeBoolOnChange(const std::string &section, const char *key, bool value, bool current) {
	if (value == current) return false;
	mConfig->setBool(section, key, value);
	return true;
}

// Same contract as writeBoolOnChange. With no "max_account" key the getter gives 0, so
// setMaxAccount(0) leaves the key absent, while setMaxAccount(2) writes 2 and returns true.
bool SettingsModel::writeIntOnChange(const std::string &section, const char *key, int value, int current) {
	if (value == current) return false;
	mConfig->setInt(section, key, value);
	return true;
}

// Same contract as writeBoolOnChange. The comparison is case-sensitive, and QString treats null
// and empty as equal, so clearing a text that was never set writes nothing.
bool SettingsModel::writeStringOnChange(const std::string &section,
                                        const char *key,
                                        const QString &value,
                                        const QString &current) {
	if (value == current) return false;
	mConfig->setString(section, key, Utils::appStringToCoreString(value));
	return true;
}

// Writes without comparing, always as 1 or 0, the form readIntFlag expects. Callers do their own
// thread check, where they have one, and emit their own signal, even if the value stays the same.
void SettingsModel::writeIntFlag(const std::string &section, const char *key, bool value) {
	mConfig->setInt(section, key, value ? 1 : 0);
}

// ---- "app"

QString SettingsModel::getDefaultDomain() const {
	return readString(AppSection, "default_domain", QString::fromUtf8(Constants::DefaultDomain), nullptr);
}

bool SettingsModel::getCreateEndToEndEncryptedMeetingsAndGroupCalls() const {
	return readBool(AppSection, "create_e2e_encrypted_conferences", false, Q_FUNC_INFO);
}

// No getter runs here to do the thread check, so the setter makes it itself before writing. The
// signal goes out on every call, even when the value is unchanged.
void SettingsModel::setCreateEndToEndEncryptedMeetingsAndGroupCalls(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	mConfig->setBool(AppSection, "create_e2e_encrypted_conferences", enabled);
	emit createEndToEndEncryptedMeetingsAndGroupCallsChanged(enabled);
}

// ---- feature and visibility switches

bool SettingsModel::getDisableChatFeature() const {
	return readBool(UiSection, "disable_chat_feature", false, Q_FUNC_INFO);
}

// The setter has no thread check of its own: getDisableChatFeature() is evaluated as an argument,
// before the write, and checks the thread. The other setters that pass a checking getter to a
// write...OnChange helper rely on the same order, so replacing that argument with a cached value
// would drop the check.
void SettingsModel::setDisableChatFeature(const bool &disable) {
	if (writeBoolOnChange(UiSection, "disable_chat_feature", disable, getDisableChatFeature()))
		emit disableChatFeatureChanged(disable);
}

bool SettingsModel::getDisableMeetingsFeature() const {
	return readIntFlag(UiSection, "disable_meetings_feature", false, nullptr);
}

void SettingsModel::setDisableMeetingsFeature(bool disable) {
	mConfig->setBool(UiSection, "disable_meetings_feature", disable);
	emit disableMeetingsFeatureChanged(disable);
}

// The default is true, so the broadcast feature stays off until the configuration holds an
// explicit false.
bool SettingsModel::getDisableBroadcastFeature() const {
	return readBool(UiSection, "disable_broadcast_feature", true, Q_FUNC_INFO);
}

void SettingsModel::setDisableBroadcastFeature(const bool &disable) {
	if (writeBoolOnChange(UiSection, "disable_broadcast_feature", disable, getDisableBroadcastFeature()))
		emit disableBroadcastFeatureChanged(disable);
}

// Disabled by default as well: call forwarding has to be enabled by storing false under this key.
bool SettingsModel::getDisableCallForward() const {
	return readBool(UiSection, "disable_call_forward", true, Q_FUNC_INFO);
}

void SettingsModel::setDisableCallForward(const bool &disable) {
	if (writeBoolOnChange(UiSection, "disable_call_forward", disable, getDisableCallForward()))
		emit disableCallForwardChanged(disable);
}

bool SettingsModel::getDisableCallRecordings() const {
	return readBool(UiSection, "disable_call_recordings_feature", false, Q_FUNC_INFO);
}

void SettingsModel::setDisableCallRecordings(const bool &disable) {
	if (writeBoolOnChange(UiSection, "disable_call_recordings_feature", disable, getDisableCallRecordings()))
		emit disableCallRecordingsChanged(disable);
}

bool SettingsModel::getDisableCommandLine() const {
	return readBool(UiSection, "disable_command_line", false, Q_FUNC_INFO);
}

void SettingsModel::setDisableCommandLine(const bool &disable) {
	if (writeBoolOnChange(UiSection, "disable_command_line", disable, getDisableCommandLine()))
		emit disableCommandLineChanged(disable);
}

bool SettingsModel::getHideSettings() const {
	return readBool(UiSection, "hide_settings", false, Q_FUNC_INFO);
}

void SettingsModel::setHideSettings(const bool &hide) {
	if (writeBoolOnChange(UiSection, "hide_settings", hide, getHideSettings())) emit hideSettingsChanged(hide);
}

bool SettingsModel::getHideAccountSettings() const {
	return readBool(UiSection, "hide_account_settings", false, Q_FUNC_INFO);
}

void SettingsModel::setHideAccountSettings(const bool &hide) {
	if (writeBoolOnChange(UiSection, "hide_account_settings", hide, getHideAccountSettings()))
		emit hideAccountSettingsChanged(hide);
}

// Hidden by default; the key must be set to false for this to return false.
bool SettingsModel::getHideFps() const {
	return readBool(UiSection, "hide_fps", true, Q_FUNC_INFO);
}

void SettingsModel::setHideFps(const bool &hide) {
	if (writeBoolOnChange(UiSection, "hide_fps", hide, getHideFps())) emit hideFpsChanged(hide);
}

bool SettingsModel::getHideSipAddresses() const {
	return readBool(UiSection, "hide_sip_addresses", false, Q_FUNC_INFO);
}

void SettingsModel::setHideSipAddresses(const bool &hide) {
	if (writeBoolOnChange(UiSection, "hide_sip_addresses", hide, getHideSipAddresses()))
		emit hideSipAddressesChanged(hide);
}

bool SettingsModel::getDarkModeAllowed() const {
	return readBool(UiSection, "dark_mode_allowed", false, Q_FUNC_INFO);
}

void SettingsModel::setDarkModeAllowed(const bool &allowed) {
	if (writeBoolOnChange(UiSection, "dark_mode_allowed", allowed, getDarkModeAllowed()))
		emit darkModeAllowedChanged(allowed);
}

int SettingsModel::getMaxAccount() const {
	return readInt(UiSection, "max_account", 0, Q_FUNC_INFO);
}

void SettingsModel::setMaxAccount(const int &max) {
	if (writeIntOnChange(UiSection, "max_account", max, getMaxAccount())) emit maxAccountChanged(max);
}

// ---- login assistant

bool SettingsModel::getAssistantHideCreateAccount() const {
	return readBool(UiSection, "assistant_hide_create_account", false, Q_FUNC_INFO);
}

void SettingsModel::setAssistantHideCreateAccount(const bool &hide) {
	if (writeBoolOnChange(UiSection, "assistant_hide_create_account", hide, getAssistantHideCreateAccount()))
		emit assistantHideCreateAccountChanged(hide);
}

// Unlike the other assistant switches, this one defaults to true, so the QR code entry is disabled
// unless the configuration says otherwise.
bool SettingsModel::getAssistantDisableQrCode() const {
	return readBool(UiSection, "assistant_disable_qr_code", true, Q_FUNC_INFO);
}

void SettingsModel::setAssistantDisableQrCode(const bool &disable) {
	if (writeBoolOnChange(UiSection, "assistant_disable_qr_code", disable, getAssistantDisableQrCode()))
		emit assistantDisableQrCodeChanged(disable);
}

bool SettingsModel::getAssistantHideThirdPartyAccount() const {
	return readBool(UiSection, "assistant_hide_third_party_account", false, Q_FUNC_INFO);
}

void SettingsModel::setAssistantHideThirdPartyAccount(const bool &hide) {
	if (writeBoolOnChange(UiSection, "assistant_hide_third_party_account", hide, getAssistantHideThirdPartyAccount()))
		emit assistantHideThirdPartyAccountChanged(hide);
}

bool SettingsModel::getAssistantGoDirectlyToThirdPartySipAccountLogin() const {
	return readBool(UiSection, "assistant_go_directly_to_third_party_sip_account_login", false, Q_FUNC_INFO);
}

void SettingsModel::setAssistantGoDirectlyToThirdPartySipAccountLogin(const bool &goDirectly) {
	if (writeBoolOnChange(UiSection, "assistant_go_directly_to_third_party_sip_account_login", goDirectly,
	                      getAssistantGoDirectlyToThirdPartySipAccountLogin()))
		emit assistantGoDirectlyToThirdPartySipAccountLoginChanged(goDirectly);
}

QString SettingsModel::getAssistantThirdPartySipAccountDomain() const {
	return readString(UiSection, "assistant_third_party_sip_account_domain", QString(), Q_FUNC_INFO);
}

void SettingsModel::setAssistantThirdPartySipAccountDomain(const QString &domain) {
	if (writeStringOnChange(UiSection, "assistant_third_party_sip_account_domain", domain,
	                        getAssistantThirdPartySipAccountDomain()))
		emit assistantThirdPartySipAccountDomainChanged(domain);
}

// The transport is free text with "TLS" as the default; no check is made against a list of known
// transports.
QString SettingsModel::getAssistantThirdPartySipAccountTransport() const {
	return readString(UiSection, "assistant_third_party_sip_account_transport", QStringLiteral("TLS"), Q_FUNC_INFO);
}

// As the comparison is case-sensitive, passing "tls" over the default "TLS" counts as a change: it
// is stored in that spelling and signalled.
void SettingsModel::setAssistantThirdPartySipAccountTransport(const QString &transport) {
	if (writeStringOnChange(UiSection, "assistant_third_party_sip_account_transport", transport,
	                        getAssistantThirdPartySipAccountTransport()))
		emit assistantThirdPartySipAccountTransportChanged(transport);
}

// ---- theme and behaviour

QString SettingsModel::getThemeMainColor() const {
	// The colour is a name, not a numeric value, and is handed on without validation, so whoever
	// uses it must cope with an unknown name.
	return readString(UiSection, "theme_main_color", QStringLiteral("green"), Q_FUNC_INFO);
}

void SettingsModel::setThemeMainColor(const QString &color) {
	if (writeStringOnChange(UiSection, "theme_main_color", color, getThemeMainColor()))
		emit themeMainColorChanged(color);
}

QString SettingsModel::getThemeMode() const {
	return readString(UiSection, "theme_mode", QStringLiteral("light"), Q_FUNC_INFO);
}

void SettingsModel::setThemeMode(const QString &mode) {
	if (writeStringOnChange(UiSection, "theme_mode", mode, getThemeMode())) emit themeModeChanged(mode);
}

QString SettingsModel::getThemeAboutPictureUrl() const {
	return readString(UiSection, "theme_about_picture_url", QString(), Q_FUNC_INFO);
}

void SettingsModel::setThemeAboutPictureUrl(const QString &url) {
	if (writeStringOnChange(UiSection, "theme_about_picture_url", url, getThemeAboutPictureUrl()))
		emit themeAboutPictureUrlChanged(url);
}

// An empty result means that no locale has been stored in the configuration, or that an empty one
// has.
QString SettingsModel::getConfigLocale() const {
	return readString(UiSection, "locale", QString(), Q_FUNC_INFO);
}

void SettingsModel::setConfigLocale(const QString &locale) {
	if (writeStringOnChange(UiSection, "locale", locale, getConfigLocale())) emit configLocaleChanged(locale);
}

bool SettingsModel::getAutoStart() const {
	return readBool(UiSection, "auto_start", false, Q_FUNC_INFO);
}

void SettingsModel::setAutoStart(const bool &autoStart) {
	if (writeBoolOnChange(UiSection, "auto_start", autoStart, getAutoStart())) emit autoStartChanged(autoStart);
}

bool SettingsModel::getExitOnClose() const {
	return readBool(UiSection, "exit_on_close", false, Q_FUNC_INFO);
}

void SettingsModel::setExitOnClose(const bool &exit) {
	if (writeBoolOnChange(UiSection, "exit_on_close", exit, getExitOnClose())) emit exitOnCloseChanged(exit);
}

bool SettingsModel::getShowPastMeetings() const {
	return readIntFlag(UiSection, "show_past_meetings", false, nullptr);
}

void SettingsModel::setShowPastMeetings(bool show) {
	mConfig->setBool(UiSection, "show_past_meetings", show);
	emit showPastMeetingsChanged(show);
}

bool SettingsModel::getDisplayNotificationContent() const {
	return readIntFlag(UiSection, "display_notification_content", true, Q_FUNC_INFO);
}

// Stores 1 or 0 to match the readIntFlag in the getter. Because nothing is compared with the
// current value, the thread check has to be made here, and the signal is emitted on each call.
void SettingsModel::setDisplayNotificationContent(bool display) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	writeIntFlag(UiSection, "display_notification_content", display);
	emit displayNotificationContentChanged(display);
}

bool SettingsModel::getAutomaticallyRecordCallsEnabled() const {
	return readIntFlag(UiSection, "automatically_record_calls", false, Q_FUNC_INFO);
}

void SettingsModel::setAutomaticallyRecordCallsEnabled(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	writeIntFlag(UiSection, "automatically_record_calls", enabled);
	emit automaticallyRecordCallsEnabledChanged(enabled);
}

bool SettingsModel::getVfsEnabled() const {
	return readIntFlag(UiSection, "vfs_enabled", false, Q_FUNC_INFO);
}

// Only records the flag and signals it; nothing in this method acts on the change, so any effect
// depends on the code that reads the flag or receives the signal.
void SettingsModel::setVfsEnabled(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	writeIntFlag(UiSection, "vfs_enabled", enabled);
	emit vfsEnabledChanged(enabled);
}

// Takes the configuration as an argument, so it can be asked without going through the model's own
// mConfig. A null configuration counts as "not disturbed off", that is false, and so does a
// missing key.
bool SettingsModel::dndEnabled(const std::shared_ptr<tessaron::Config> &config) {
	return config && config->getInt(UiSection, "do_not_disturb", 0) != 0;
}

// Adds the thread check, which the overload with a configuration leaves to its caller, and then
// applies the same rule to mConfig.
bool SettingsModel::dndEnabled() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return dndEnabled(mConfig);
}

// ---- update check

bool SettingsModel::isCheckForUpdateAvailable() const {
	return Constants::CheckForUpdateAvailable;
}

// The default follows Constants::CheckForUpdateAvailable: where that constant is false, a missing
// key reads as false, but a stored 1 still gives true. Callers that need both conditions must test
// isCheckForUpdateAvailable() as well.
bool SettingsModel::autoCheckForUpdateOnStart() const {
	return readIntFlag(UiSection, "auto_check_for_update_on_start", isCheckForUpdateAvailable(), nullptr);
}

// The signal carries no value, so receivers have to call the getter again. The write comes first
// for that reason: a receiver called directly would otherwise read the old flag.
void SettingsModel::setAutoCheckForUpdateOnStart(bool check) {
	writeIntFlag(UiSection, "auto_check_for_update_on_start", check);
	emit autoCheckForUpdateOnStartChanged();
}

bool SettingsModel::isCheckForUpdateEnabled() const {
	return readIntFlag(UiSection, "check_for_update_enabled", isCheckForUpdateAvailable(), nullptr);
}

void SettingsModel::setCheckForUpdateEnabled(bool enabled) {
	writeIntFlag(UiSection, "check_for_update_enabled", enabled);
	emit checkForUpdateEnabledChanged();
}

// Not const, because reading can write: if no address is stored, the built-in one is saved to the
// configuration and returned, without a signal. From then on the stored text wins, even if the
// constant changes later. If the constant is empty too, nothing is written and the result is
// empty.
QString SettingsModel::getVersionCheckUrl() {
	QString url = readString("misc", "version_check_url_root", QString(), nullptr);
	if (url.isEmpty()) {
		url = QString::fromUtf8(Constants::VersionCheckReleaseUrl);
		if (!url.isEmpty()) mConfig->setString("misc", "version_check_url_root", Utils::appStringToCoreString(url));
	}
	return url;
}

// The comparison calls getVersionCheckUrl(), which may itself store the built-in address first.
// Passing an empty text while the constant is not empty therefore resets the setting: "" differs
// from the current address and is stored, and the next read finds it empty and puts the constant
// back.
void SettingsModel::setVersionCheckUrl(const QString &url) {
	if (url == getVersionCheckUrl()) return;
	mConfig->setString("misc", "version_check_url_root", Utils::appStringToCoreString(url.trimmed()));
	emit versionCheckUrlChanged();
}

QString SettingsModel::getFileTransferServerUrl() const {
	return readString("misc", "file_transfer_server_url", QString(), nullptr);
}

// Trimming comes before the comparison, so with "abc" stored, " abc " is no change and gives no
// write or signal. The signal carries the trimmed text, the same as what was stored.
void SettingsModel::setFileTransferServerUrl(const QString &url) {
	if (writeStringOnChange("misc", "file_transfer_server_url", url.trimmed(), getFileTransferServerUrl()))
		emit fileTransferServerUrlChanged(url.trimmed());
}

// ---- tray

bool SettingsModel::isSystrayNotificationBlinkEnabled() const {
	return readIntFlag(UiSection, "systray_notification_blink", true, nullptr);
}

bool SettingsModel::isSystrayNotificationGlobal() const {
	return readIntFlag(UiSection, "systray_notification_global", true, nullptr);
}

bool SettingsModel::isSystrayNotificationFiltered() const {
	return readIntFlag(UiSection, "systray_notification_filtered", false, nullptr);
}

// ---- fonts

QFont SettingsModel::getEmojiFont() const {
	// The default passes through a QFont so that the fallback is the family name as QFont reports
	// it, not the raw constant.
	const QString family =
	    readString(UiSection, "emoji_font", QFont(QString::fromUtf8(Constants::DefaultEmojiFont)).family(), nullptr);
	QFont font(family);
	// The size has its own key, so family and size can be changed separately. QFont requires a
	// point size above zero, and getEmojiFontSize() does not enforce that on a stored value.
	font.setPointSize(getEmojiFontSize());
	return font;
}

int SettingsModel::getEmojiFontSize() const {
	return readInt(UiSection, "emoji_font_size", 10, nullptr);
}

QFont SettingsModel::getTextMessageFont() const {
	// The fallback is the application font at the time of the call. It is not saved, so as long as
	// the key is absent the result follows a change of the application font.
	const QString family = readString(UiSection, "text_message_font", QGuiApplication::font().family(), nullptr);
	QFont font(family);
	font.setPointSize(getTextMessageFontSize());
	return font;
}

int SettingsModel::getTextMessageFontSize() const {
	return readInt(UiSection, "text_message_font_size", 10, nullptr);
}

// ---- calls

QString SettingsModel::getDeviceName(const std::shared_ptr<tessaron::Config> &config) {
	// The configuration is dereferenced without a test, so callers must pass a valid pointer,
	// unlike with dndEnabled or getLogsEnabled. Without a stored name the machine's host name is
	// used; it is not written back, so a renamed machine gives the new name.
	return Utils::coreStringToAppString(
	    config->getString(UiSection, "device_name", Utils::appStringToCoreString(QSysInfo::machineHostName())));
}

QString SettingsModel::getCommandLine() const {
	return readString(UiSection, "command_line", QString(), Q_FUNC_INFO);
}

void SettingsModel::setCommandLine(const QString &command) {
	if (writeStringOnChange(UiSection, "command_line", command, getCommandLine())) emit commandLineChanged(command);
}

QString SettingsModel::getCallForwardToAddress() const {
	return readString(UiSection, "call_forward_to_address", QString(), Q_FUNC_INFO);
}

// Writes and signals on each call, even if the address is the same, so receivers must tolerate
// repeated notifications with an unchanged value.
void SettingsModel::setCallForwardToAddress(const QString &address) {
	mConfig->setString(UiSection, "call_forward_to_address", Utils::appStringToCoreString(address));
	emit callForwardToAddressChanged(address);
}

// The key has the opposite sense to the parameter: enableRinging(true) stores "disable_ringing" =
// 0 and enableRinging(false) stores 1. No signal is emitted.
void SettingsModel::enableRinging(bool enable) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	mConfig->setInt("sound", "disable_ringing", enable ? 0 : 1);
}

// ---- files and folders

QString SettingsModel::getChatNotificationSoundPath() const {
	// Being static, the default path is built once, on the first call, from the factory's sound
	// folder at that moment. If that folder is changed afterwards, this fallback keeps the old
	// path.
	static const QString defaultPath =
	    Utils::coreStringToAppString(tessaron::Factory::get()->getSoundResourcesDir()) + "/incoming_chat.wav";
	return readString(UiSection, "chat_sound_notification_file", defaultPath, nullptr);
}

// The path is normalised before it is stored, for example "sounds/../ring.wav" becomes "ring.wav",
// and the signal carries this form rather than the argument. Receivers should use the signalled
// text.
void SettingsModel::setChatNotificationSoundPath(const QString &path) {
	const QString cleaned = QDir::cleanPath(path);
	mConfig->setString(UiSection, "chat_sound_notification_file", Utils::appStringToCoreString(cleaned));
	emit chatNotificationSoundPathChanged(cleaned);
}

QString SettingsModel::getDownloadFolder() const {
	return readString(UiSection, "download_folder", QString(), Q_FUNC_INFO);
}

void SettingsModel::setDownloadFolder(const QString &folder) {
	if (writeStringOnChange(UiSection, "download_folder", folder, getDownloadFolder()))
		emit downloadFolderChanged(folder);
}

// Tries the saved calls folder, then the saved videos folder, then the captures directory; an
// empty text counts as not set at each step. Nothing is written back, so the choice is made afresh
// on each call.
QString SettingsModel::getSavedCallsFolder() const {
	QString folder = readString(UiSection, "saved_calls_folder", QString(), nullptr);
	if (folder.isEmpty()) folder = readString(UiSection, "saved_videos_folder", QString(), nullptr);
	if (folder.isEmpty()) folder = Paths::getCapturesDirPath();
	// cleanPath() drops a trailing separator before one is added, so "/rec//calls/" and
	// "/rec/calls" both give "/rec/calls/". Callers can append a file name directly.
	return QDir::cleanPath(folder) + "/";
}

// ---- contacts

bool SettingsModel::getSyncLdapContacts() const {
	return readBool(UiSection, "sync_ldap_contacts", false, Q_FUNC_INFO);
}

void SettingsModel::setSyncLdapContacts(const bool &sync) {
	if (writeBoolOnChange(UiSection, "sync_ldap_contacts", sync, getSyncLdapContacts()))
		emit syncLdapContactsChanged(sync);
}

// Checks the thread before touching the configuration. A null configuration gives false, so no
// clearing is requested when there is nothing to read.
bool SettingsModel::clearLocalLdapFriendsUponStartup(const std::shared_ptr<tessaron::Config> &config) {
	Thread::mustBeInTessaronThread(settingsLog().arg(Q_FUNC_INFO));
	return config && config->getBool(UiSection, "clear_local_ldap_friends_upon_startup", false);
}

bool SettingsModel::getUsernameOnlyForLdapLookupsInCalls() const {
	return readBool(UiSection, "username_only_for_ldap_lookups_in_calls", false, Q_FUNC_INFO);
}

void SettingsModel::setUsernameOnlyForLdapLookupsInCalls(const bool &usernameOnly) {
	if (writeBoolOnChange(UiSection, "username_only_for_ldap_lookups_in_calls", usernameOnly,
	                      getUsernameOnlyForLdapLookupsInCalls()))
		emit usernameOnlyForLdapLookupsInCallsChanged(usernameOnly);
}

bool SettingsModel::getUsernameOnlyForCardDAVLookupsInCalls() const {
	return readBool(UiSection, "username_only_for_carddav_lookups_in_calls", false, Q_FUNC_INFO);
}

void SettingsModel::setUsernameOnlyForCardDAVLookupsInCalls(const bool &usernameOnly) {
	if (writeBoolOnChange(UiSection, "username_only_for_carddav_lookups_in_calls", usernameOnly,
	                      getUsernameOnlyForCardDAVLookupsInCalls()))
		emit usernameOnlyForCardDAVLookupsInCallsChanged(usernameOnly);
}

// Reads the name from the core's configuration rather than mConfig and looks the list up by that
// name on each call. Null is a normal result, when there is no core model, no core or no stored
// name, so callers must test for it. Since only the name is kept, a list that gets renamed is no
// longer matched by the stored entry.
std::shared_ptr<tessaron::FriendList> SettingsModel::getCardDAVListForNewFriends() {
	Thread::mustBeInTessaronThread(settingsLog().arg(Q_FUNC_INFO));
	auto coreModel = CoreModel::getInstance();
	auto core = coreModel ? coreModel->getCore() : nullptr;
	if (!core) return nullptr;
	const std::string name = core->getConfig()->getString(UiSection, "friend_list_to_store_newly_created_contacts", "");
	return name.empty() ? nullptr : core->getFriendListByName(name);
}

// Storing an empty name clears the choice, as the getter then returns null. Without a core the
// call does nothing, and no signal is emitted in either case.
void SettingsModel::setCardDAVListForNewFriends(std::string name) {
	Thread::mustBeInTessaronThread(settingsLog().arg(Q_FUNC_INFO));
	auto coreModel = CoreModel::getInstance();
	if (auto core = coreModel ? coreModel->getCore() : nullptr)
		core->getConfig()->setString(UiSection, "friend_list_to_store_newly_created_contacts", name);
}

int SettingsModel::getCardDAVMinCharResearch() const {
	return readInt(CardDAVSection, "min_characters", 0, Q_FUNC_INFO);
}

// The value is stored without a range check and signalled on each call, even if unchanged.
void SettingsModel::setCardDAVMinCharResearch(int min) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	mConfig->setInt(CardDAVSection, "min_characters", min);
	emit cardDAVMinCharResearchChanged(min);
}

// ---- shortcut tabs

int SettingsModel::getShortcutCount() const {
	// This count is a value of its own in the "ui" section: getShortcuts() finds the tabs by
	// section name and does not read it, and setShortcuts() does not update it.
	return readInt(UiSection, "shortcut_count", 0, Q_FUNC_INFO);
}

void SettingsModel::setShortcutCount(const int &count) {
	if (writeIntOnChange(UiSection, "shortcut_count", count, getShortcutCount())) emit shortcutCountChanged(count);
}

// Gives one map with "id", "name", "link" and "icon" for each section that readShortcutSection
// accepts. The order is that of the configuration's section list, not sorted by id, and a missing
// key becomes an empty text.
QVariantList SettingsModel::getShortcuts() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	QVariantList shortcuts;
	for (const auto &section : mConfig->getSectionsNamesList()) {
		int id = 0;
		if (!readShortcutSection(section, &id)) continue;
		QVariantMap shortcut;
		shortcut.insert("id", id);
		for (const char *key : {"name", "link", "icon"})
			shortcut.insert(key, Utils::coreStringToAppString(mConfig->getString(section, key, "")));
		shortcuts.append(shortcut);
	}
	return shortcuts;
}

void SettingsModel::setShortcuts(const QVariantList &shortcuts) {
	// This call also makes the thread check for the setter. The comparison covers order and each
	// map entry, "id" included, so a list with the same texts but other ids is written again.
	if (shortcuts == getShortcuts()) return;
	int id = 0;
	// The old sections are cleaned before the new ones are written. Otherwise, going from three
	// tabs to two would leave the contents of "shortcut_2" in place for getShortcuts() to find.
	// The id is filled in by the helper but not used here.
	for (const auto &section : mConfig->getSectionsNamesList())
		if (readShortcutSection(section, &id)) mConfig->cleanSection(section);
	// Tabs are renumbered by position and the "id" in the passed maps is ignored. Removing the
	// first of the tabs 0, 1 and 2 leaves ids 1 and 2 in the list, which are stored as
	// "shortcut_0" and "shortcut_1". An id is thus not a lasting identity for a tab.
	for (int position = 0; position < shortcuts.size(); ++position) {
		// An element that is not a map converts to an empty one, which stores a tab with three
		// empty texts rather than skipping the position.
		const QVariantMap shortcut = shortcuts.at(position).toMap();
		const std::string section = "shortcut_" + std::to_string(position);
		for (const char *key : {"name", "link", "icon"})
			mConfig->setString(section, key, Utils::appStringToCoreString(shortcut.value(key).toString()));
	}
	emit shortcutsChanged(shortcuts);
}

// ---- logs

bool SettingsModel::getLogsEnabled(const std::shared_ptr<tessaron::Config> &config) {
	// Logging is on unless the configuration explicitly says 0: both a null configuration and a
	// missing key give true. This lets the question be answered before a configuration exists.
	return !config || config->getInt(UiSection, "logs_enabled", 1) != 0;
}

bool SettingsModel::getLogsEnabled() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return getLogsEnabled(mConfig);
}

// The flag is stored first, for the next start, and then applied to the running logger. The core
// model and its logger are used without a test, so both must exist when this is called.
void SettingsModel::setLogsEnabled(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	writeIntFlag(UiSection, "logs_enabled", enabled);
	CoreModel::getInstance()->getLogger()->enable(enabled);
	emit logsEnabledChanged(enabled);
}

// The defaults are the reverse of getLogsEnabled: a null configuration or a missing key gives
// false, so full logs have to be asked for.
bool SettingsModel::getFullLogsEnabled(const std::shared_ptr<tessaron::Config> &config) {
	return config && config->getInt(UiSection, "full_logs_enabled", 0) != 0;
}

bool SettingsModel::getFullLogsEnabled() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return getFullLogsEnabled(mConfig);
}

// Like setLogsEnabled, this both stores the flag and switches the running logger, and needs an
// existing core model and logger.
void SettingsModel::setFullLogsEnabled(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	writeIntFlag(UiSection, "full_logs_enabled", enabled);
	CoreModel::getInstance()->getLogger()->enableFullLogs(enabled);
	emit fullLogsEnabledChanged(enabled);
}

// Enabled unless a 0 is stored, also with a null configuration. The key is in the "app" section,
// not in "ui" with the other log settings, so reader and writer must both use AppSection.
bool SettingsModel::getCrashReporterEnabled(const std::shared_ptr<tessaron::Config> &config) {
	return !config || config->getInt(AppSection, "send_logs_to_crashlytics", 1) != 0;
}

bool SettingsModel::getCrashReporterEnabled() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return getCrashReporterEnabled(mConfig);
}

// Stores the flag and signals it, but unlike setLogsEnabled it switches nothing that is already
// running.
void SettingsModel::setCrashReporterEnabled(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	writeIntFlag(AppSection, "send_logs_to_crashlytics", enabled);
	emit crashReporterEnabledChanged(enabled);
}

QString SettingsModel::getLogsFolder(const std::shared_ptr<tessaron::Config> &config) {
	Thread::mustBeInTessaronThread(settingsLog().arg(Q_FUNC_INFO));
	// The standard directory serves twice: as the result when there is no configuration, and as
	// the default when the configuration has no "logs_folder" key.
	const QString folder = Paths::getLogsDirPath();
	return config ? Utils::coreStringToAppString(
	                    config->getString(UiSection, "logs_folder", Utils::appStringToCoreString(folder)))
	              : folder;
}

QString SettingsModel::getLogsFolder() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return getLogsFolder(mConfig);
}

QString SettingsModel::getLogsEmail() const {
	return readString(UiSection, "logs_email", QString::fromUtf8(Constants::DefaultLogsEmail), Q_FUNC_INFO);
}

// The address is held by the core, not read from mConfig, so it is empty as long as there is no
// core.
QString SettingsModel::getLogsUploadUrl() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	return core ? Utils::coreStringToAppString(core->getLogCollectionUploadServerUrl()) : QString();
}

void SettingsModel::setLogsUploadUrl(const QString &address) {
	// Besides avoiding a needless signal, this comparison makes the thread check, through
	// getLogsUploadUrl(), before the core is touched.
	if (address == getLogsUploadUrl()) return;
	if (auto core = getCore()) core->setLogCollectionUploadServerUrl(Utils::appStringToCoreString(address));
	emit logsUploadUrlChanged();
}

// Logs the destination and the source path before the upload starts, so that the line is written
// ahead of the request. Without a core it returns silently.
void SettingsModel::sendLogs() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	if (!core) return;
	// Both texts go into a single arg() call, so a percent escape in the address, such as "%20",
	// is not taken for a place marker. noquote() keeps the message free of added quotes and
	// escapes.
	qInfo().noquote() << QStringLiteral("Send logs to: `%1` from `%2`.")
	                         .arg(Utils::coreStringToAppString(core->getLogCollectionUploadServerUrl()),
	                              Utils::coreStringToAppString(tessaron::Core::getLogCollectionPath()));
	core->uploadLogCollection();
}

// The reset is a static call on the core class, so unlike sendLogs() this needs no running core,
// only the right thread.
void SettingsModel::cleanLogs() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	tessaron::Core::resetLogCollection();
}
