// The engine-thread settings singleton: the application's own keys in the engine configuration (sections
// "ui", "app", "misc", "sound", "carddav_0" and the shortcut tabs), the settings the engine core keeps
// (media, encryption, video, logs, audio devices) and the microphone test. It keeps no copy: every getter
// reads the configuration or the core again. SettingsCore mirrors it for QML; other engine-thread code calls
// it through getInstance(). The operations are spread over sources by area: SettingsModel.cpp (life cycle),
// SettingsModelKeys.cpp (application keys, shortcut tabs, logs), SettingsModelMedia.cpp (engine-held
// settings, devices, microphone test).
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <string>

#include <tessaron/conference.hh>
#include <tessaron/config.hh>
#include <tessaron/core.hh>
#include <tessaron/enums.hh>

#include "tool/AbstractObject.hpp"

namespace tessaron {
class Account;
class FriendList;
} // namespace tessaron
namespace TrellisaUtils {
class SimpleCaptureGraph;
}

class SettingsModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	static const std::string UiSection;
	static const std::string AppSection;
	static const std::string CardDAVSection;

	// ---- life cycle (engine thread)
	// The singleton, built on the first call once the engine core has started.
	static std::shared_ptr<SettingsModel> create();
	// Null before create() and after the engine thread has finished; safe from any thread.
	static std::shared_ptr<SettingsModel> getInstance();
	SettingsModel();
	~SettingsModel() override;

	// ---- administrator locks: "<key>/readonly" in the key's section locks it and holds the locked value
	bool isReadOnly(const std::string &section, const std::string &name) const;
	// The entry to read for `name`: its lock entry when there is one.
	std::string getEntryFullName(const std::string &section, const std::string &name) const;
	// Re-announces the interface keys with their current values (configuration loaded or provisioned).
	void notifyConfigReady();
	// Writes the configuration file now (memory is authoritative; this makes it survive a crash).
	void flushConfig();
	bool getVfsEncrypted() const;

	// ---- application keys
	QString getDefaultDomain() const;
	bool getCreateEndToEndEncryptedMeetingsAndGroupCalls() const;
	void setCreateEndToEndEncryptedMeetingsAndGroupCalls(bool enabled);
	bool getDisableChatFeature() const;
	void setDisableChatFeature(const bool &disable);
	bool getDisableMeetingsFeature() const;
	void setDisableMeetingsFeature(bool disable);
	bool getDisableBroadcastFeature() const;
	void setDisableBroadcastFeature(const bool &disable);
	bool getDisableCallForward() const;
	void setDisableCallForward(const bool &disable);
	bool getDisableCallRecordings() const;
	void setDisableCallRecordings(const bool &disable);
	bool getDisableCommandLine() const;
	void setDisableCommandLine(const bool &disable);
	bool getHideSettings() const;
	void setHideSettings(const bool &hide);
	bool getHideAccountSettings() const;
	void setHideAccountSettings(const bool &hide);
	bool getHideFps() const;
	void setHideFps(const bool &hide);
	bool getHideSipAddresses() const;
	void setHideSipAddresses(const bool &hide);
	bool getDarkModeAllowed() const;
	void setDarkModeAllowed(const bool &allowed);
	int getMaxAccount() const;
	void setMaxAccount(const int &max);
	bool getAssistantHideCreateAccount() const;
	void setAssistantHideCreateAccount(const bool &hide);
	bool getAssistantDisableQrCode() const;
	void setAssistantDisableQrCode(const bool &disable);
	bool getAssistantHideThirdPartyAccount() const;
	void setAssistantHideThirdPartyAccount(const bool &hide);
	bool getAssistantGoDirectlyToThirdPartySipAccountLogin() const;
	void setAssistantGoDirectlyToThirdPartySipAccountLogin(const bool &goDirectly);
	QString getAssistantThirdPartySipAccountDomain() const;
	void setAssistantThirdPartySipAccountDomain(const QString &domain);
	QString getAssistantThirdPartySipAccountTransport() const;
	void setAssistantThirdPartySipAccountTransport(const QString &transport);
	QString getThemeMainColor() const;
	void setThemeMainColor(const QString &color);
	QString getThemeMode() const;
	void setThemeMode(const QString &mode);
	QString getThemeAboutPictureUrl() const;
	void setThemeAboutPictureUrl(const QString &url);
	QString getConfigLocale() const;
	void setConfigLocale(const QString &locale);
	bool getAutoStart() const;
	void setAutoStart(const bool &autoStart);
	bool getExitOnClose() const;
	void setExitOnClose(const bool &exit);
	bool getShowPastMeetings() const;
	void setShowPastMeetings(bool show);
	bool getDisplayNotificationContent() const;
	void setDisplayNotificationContent(bool display);
	bool getAutomaticallyRecordCallsEnabled() const;
	void setAutomaticallyRecordCallsEnabled(bool enabled);
	bool getVfsEnabled() const;
	void setVfsEnabled(bool enabled);
	static bool dndEnabled(const std::shared_ptr<tessaron::Config> &config);
	bool dndEnabled() const;
	bool isCheckForUpdateAvailable() const;
	bool autoCheckForUpdateOnStart() const;
	void setAutoCheckForUpdateOnStart(bool check);
	bool isCheckForUpdateEnabled() const;
	void setCheckForUpdateEnabled(bool enabled);
	bool isSystrayNotificationBlinkEnabled() const;
	bool isSystrayNotificationGlobal() const;
	bool isSystrayNotificationFiltered() const;
	QFont getEmojiFont() const;
	int getEmojiFontSize() const;
	QFont getTextMessageFont() const;
	int getTextMessageFontSize() const;
	static QString getDeviceName(const std::shared_ptr<tessaron::Config> &config);
	QString getCommandLine() const;
	void setCommandLine(const QString &command);
	QString getCallForwardToAddress() const;
	void setCallForwardToAddress(const QString &address);
	QString getChatNotificationSoundPath() const;
	void setChatNotificationSoundPath(const QString &path);
	QString getDownloadFolder() const;
	void setDownloadFolder(const QString &folder);
	// "saved_calls_folder", else "saved_videos_folder", else the captures folder; cleaned, ending with "/".
	QString getSavedCallsFolder() const;
	bool getSyncLdapContacts() const;
	void setSyncLdapContacts(const bool &sync);
	static bool clearLocalLdapFriendsUponStartup(const std::shared_ptr<tessaron::Config> &config);
	bool getUsernameOnlyForLdapLookupsInCalls() const;
	void setUsernameOnlyForLdapLookupsInCalls(const bool &usernameOnly);
	bool getUsernameOnlyForCardDAVLookupsInCalls() const;
	void setUsernameOnlyForCardDAVLookupsInCalls(const bool &usernameOnly);
	// The contact list that receives new contacts; null without a core, a name, or a list of that name.
	static std::shared_ptr<tessaron::FriendList> getCardDAVListForNewFriends();
	static void setCardDAVListForNewFriends(std::string name);
	int getShortcutCount() const;
	void setShortcutCount(const int &count);
	// The release-check address; the first read of an empty key stores the build's address there.
	QString getVersionCheckUrl();
	// The server files sent in conversations go to ("misc"/"file_transfer_server_url"); none when empty.
	QString getFileTransferServerUrl() const;
	void setFileTransferServerUrl(const QString &url);
	void setVersionCheckUrl(const QString &url);
	// "sound"/"disable_ringing": 0 when ringing is enabled, 1 when not.
	void enableRinging(bool enable);
	int getCardDAVMinCharResearch() const;
	void setCardDAVMinCharResearch(int min);

	// ---- shortcut tabs: sections "shortcut_<n>" with "name", "link" and "icon"
	QVariantList getShortcuts() const;
	void setShortcuts(const QVariantList &shortcuts);

	// ---- logs (the log files are written unless "logs_enabled" was stored as off)
	static bool getLogsEnabled(const std::shared_ptr<tessaron::Config> &config);
	bool getLogsEnabled() const;
	void setLogsEnabled(bool enabled);
	static bool getFullLogsEnabled(const std::shared_ptr<tessaron::Config> &config);
	bool getFullLogsEnabled() const;
	void setFullLogsEnabled(bool enabled);
	static bool getCrashReporterEnabled(const std::shared_ptr<tessaron::Config> &config);
	bool getCrashReporterEnabled() const;
	void setCrashReporterEnabled(bool enabled);
	static QString getLogsFolder(const std::shared_ptr<tessaron::Config> &config);
	QString getLogsFolder() const;
	QString getLogsEmail() const;
	QString getLogsUploadUrl() const;
	void setLogsUploadUrl(const QString &address);
	// Starts the upload of the log files; its end comes as CoreModel::logCollectionUploadStateChanged.
	void sendLogs() const;
	void cleanLogs() const;

	// ---- settings the engine core keeps (announced with the engine's value after a write)
	tessaron::Conference::Layout getDefaultConferenceLayout() const;
	void setDefaultConferenceLayout(tessaron::Conference::Layout layout);
	tessaron::MediaEncryption getDefaultMediaEncryption() const;
	void setDefaultMediaEncryption(tessaron::MediaEncryption encryption);
	// The encryptions the engine can key calls with, in the order none, SRTP, ZRTP, DTLS.
	QList<tessaron::MediaEncryption> getSupportedMediaEncryptions() const;
	bool getMediaEncryptionMandatory() const;
	void setMediaEncryptionMandatory(bool mandatory);
	bool getVideoEnabled() const;
	void setVideoEnabled(bool enabled);
	bool getAutoDownloadReceivedFiles() const;
	void setAutoDownloadReceivedFiles(bool enabled);
	bool getEchoCancellationEnabled() const;
	void setEchoCancellationEnabled(bool enabled);
	bool getNoiseSuppressionEnabled() const;
	void setNoiseSuppressionEnabled(bool enabled);
	bool getCallToneIndicationsEnabled() const;
	void setCallToneIndicationsEnabled(bool enabled);
	bool getIpv6Enabled() const;
	void setIpv6Enabled(const bool &enabled);
	// Call tones and ringing off while do-not-disturb is on; "ui"/"do_not_disturb" written.
	void enableDnd(bool enable);
	// Plain chat: off with the chat feature, else "ui"/"standard_chat_enabled" through its lock.
	bool getStandardChatEnabled() const;
	// Group chat: the default account has a conference factory.
	bool getGroupChatEnabled() const;
	// Encrypted chat: chat on, "ui"/"secure_chat_enabled" through its lock, the engine's service, and a default
	// account with an encryption server and group chat.
	bool getSecureChatEnabled() const;
	bool getVeskIsSupported() const;

	// ---- audio and video devices
	QVariantList getCaptureDevices() const;
	QVariantList getPlaybackDevices() const;
	QVariantList getRingerDevices() const;
	QVariantMap getCaptureDevice() const;
	void setCaptureDevice(const QVariantMap &device);
	QVariantMap getPlaybackDevice() const;
	void setPlaybackDevice(const QVariantMap &device);
	QVariantMap getRingerDevice() const;
	void setRingerDevice(QVariantMap device);
	// The gains of the running microphone test, else of the current call, else 0. Set, they act on both.
	float getCaptureGain() const;
	void setCaptureGain(float gain);
	float getPlaybackGain() const;
	void setPlaybackGain(float gain);
	QString getRingtone() const;
	// Only an existing file is taken.
	void setRingtone(QString ringtonePath);
	QStringList getVideoDevices() const;
	QString getVideoDevice() const;
	void setVideoDevice(QString device);
	void startEchoCancellerCalibration();
	int getEchoCancellationCalibration() const;
	// A media settings view opened: one more user of the microphone test, devices and cameras listed again.
	void accessCallSettings();
	void closeCallSettings();
	// Announces the device lists, the chosen devices and the gains.
	void updateCallSettings();
	// The engine has a call.
	bool getIsInCall() const;

	// ---- microphone test, shared by the open media settings views
	void startCaptureGraph();
	void stopCaptureGraph();
	// Every view's use of the test at once.
	void stopCaptureGraphs();
	void resetCaptureGraph();
	void createCaptureGraph();
	void deleteCaptureGraph();
	bool getCaptureGraphRunning() const;
	// The microphone level, announced with micVolumeChanged: the test's, or during a call the current call's.
	float getMicVolume();

	DECLARE_ABSTRACT_OBJECT(SettingsModel)

signals:
	void disableChatFeatureChanged(bool disable);
	void disableBroadcastFeatureChanged(bool disable);
	void disableCallForwardChanged(bool disable);
	void hideSettingsChanged(bool hide);
	void hideAccountSettingsChanged(bool hide);
	void hideFpsChanged(bool hide);
	void disableCallRecordingsChanged(bool disable);
	void assistantHideCreateAccountChanged(bool hide);
	void assistantDisableQrCodeChanged(bool disable);
	void assistantHideThirdPartyAccountChanged(bool hide);
	void hideSipAddressesChanged(bool hide);
	void darkModeAllowedChanged(bool allowed);
	void maxAccountChanged(int max);
	void assistantGoDirectlyToThirdPartySipAccountLoginChanged(bool goDirectly);
	void assistantThirdPartySipAccountDomainChanged(QString domain);
	void assistantThirdPartySipAccountTransportChanged(QString transport);
	void autoStartChanged(bool autoStart);
	void exitOnCloseChanged(bool exit);
	void syncLdapContactsChanged(bool sync);
	void ipv6EnabledChanged(bool enabled);
	void configLocaleChanged(QString locale);
	void downloadFolderChanged(QString folder);
	void shortcutCountChanged(int count);
	void shortcutsChanged(QVariantList shortcuts);
	void usernameOnlyForLdapLookupsInCallsChanged(bool usernameOnly);
	void usernameOnlyForCardDAVLookupsInCallsChanged(bool usernameOnly);
	void commandLineChanged(QString command);
	void disableCommandLineChanged(bool disable);
	void callForwardToAddressChanged(QString address);
	void chatNotificationSoundPathChanged(QString path);
	void themeMainColorChanged(QString color);
	void themeAboutPictureUrlChanged(QString url);
	void themeModeChanged(QString mode);
	void logsUploadUrlChanged();
	void vfsEnabledChanged(bool enabled);
	void videoEnabledChanged(bool enabled);
	void captureGraphRunningChanged(bool running);
	void playbackGainChanged(float gain);
	void captureGainChanged(float gain);
	void captureDevicesChanged(QVariantList devices);
	void playbackDevicesChanged(QVariantList devices);
	void ringerDevicesChanged(QVariantList devices);
	void captureDeviceChanged(QVariantMap device);
	void playbackDeviceChanged(QVariantMap device);
	void ringerDeviceChanged(QVariantMap device);
	void videoDevicesChanged(QStringList devices);
	void videoDeviceChanged(QString device);
	void ringtoneChanged(QString ringtonePath);
	void conferenceLayoutChanged();
	void mediaEncryptionChanged();
	void mediaEncryptionMandatoryChanged();
	void createEndToEndEncryptedMeetingsAndGroupCallsChanged(bool enabled);
	void cardDAVMinCharResearchChanged(int min);
	void echoCancellationEnabledChanged(bool enabled);
	void noiseSuppressionEnabledChanged(bool enabled);
	void automaticallyRecordCallsEnabledChanged(bool enabled);
	void callToneIndicationsEnabledChanged(bool enabled);
	void micVolumeChanged(float volume);
	void logsEnabledChanged(bool enabled);
	void fullLogsEnabledChanged(bool enabled);
	void crashReporterEnabledChanged(bool enabled);
	void dndChanged(bool enabled);
	void disableMeetingsFeatureChanged(bool disable);
	void showPastMeetingsChanged(bool show);
	void autoCheckForUpdateOnStartChanged();
	void checkForUpdateEnabledChanged();
	void versionCheckUrlChanged();
	void fileTransferServerUrlChanged(QString url);
	void autoDownloadReceivedFilesChanged(bool enabled);
	void displayNotificationContentChanged(bool display);

private:
	std::shared_ptr<tessaron::Core> getCore() const;
	// The engine's current call, or null.
	std::shared_ptr<tessaron::Call> currentCall() const;
	// Meetings are switched off exactly when the default account has no audio-video conference factory; no
	// account changes nothing.
	void applyMeetingsSwitch(const std::shared_ptr<tessaron::Account> &account);
	// Typed reads of the configuration, after the engine-thread check named by `context`.
	bool readBool(const std::string &section, const char *key, bool defaultValue, const char *context) const;
	bool readIntFlag(const std::string &section, const char *key, bool defaultValue, const char *context) const;
	int readInt(const std::string &section, const char *key, int defaultValue, const char *context) const;
	QString
	readString(const std::string &section, const char *key, const QString &defaultValue, const char *context) const;
	// Writes of the setters that compare first: false (nothing written) when the value is the current one.
	bool writeBoolOnChange(const std::string &section, const char *key, bool value, bool current);
	bool writeIntOnChange(const std::string &section, const char *key, int value, int current);
	bool writeStringOnChange(const std::string &section, const char *key, const QString &value, const QString &current);
	void writeIntFlag(const std::string &section, const char *key, bool value);
	std::shared_ptr<tessaron::Config> mConfig;
	TrellisaUtils::SimpleCaptureGraph *mSimpleCaptureGraph = nullptr;
	int mCaptureGraphListenerCount = 0;
};
