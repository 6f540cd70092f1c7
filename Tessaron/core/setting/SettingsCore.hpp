// The settings object of the interface (QML singleton SettingsCpp, App::getSettings()): the GUI-thread
// mirror of SettingsModel. Buffered values change only here until save(); the interface keys and
// do-not-disturb are requested from the engine thread at once and change here when the model confirms them;
// the in-call media requests (lSet...) apply at once. Relays between the two threads are installed by
// setSelf (SettingsCoreWiring.cpp).
#pragma once

#include <QFont>
#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QSharedPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <array>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

// Holds settings in a form QML can bind to, with three ways for a value to travel. An interface
// key is assigned by emitting a signal, crosses to the engine thread and reaches its member when
// the model's change signal returns. A buffered edit reaches its member at once, marks the object
// unsaved and gets to the model in the snapshot taken by save(). An in-call request goes straight
// to the model, and a count of unanswered requests keeps a simultaneous save from writing an older
// value over it. Construction comes first, then setSelf(), because requests cannot cross before
// the relays exist.
class SettingsModel;

// QObject has to stay the first base, because moc requires it. For the interface keys, the WRITE
// accessor named in the property is one of the signals declared below, so an assignment in QML
// emits a request and leaves the member as it was. A binding sees the new value when the NOTIFY
// signal follows. A property added to this group therefore needs a request signal, a relay, a
// member and a NOTIFY signal.
class SettingsCore : public QObject, public AbstractObject {
	Q_OBJECT

	// ---- interface keys: the write is a request to the engine thread; the value follows its answer
	Q_PROPERTY(
	    bool disableChatFeature READ getDisableChatFeature WRITE setDisableChatFeature NOTIFY disableChatFeatureChanged)
	Q_PROPERTY(bool disableMeetingsFeature READ getDisableMeetingsFeature WRITE setDisableMeetingsFeature NOTIFY
	               disableMeetingsFeatureChanged)
	Q_PROPERTY(bool disableBroadcastFeature READ getDisableBroadcastFeature WRITE setDisableBroadcastFeature NOTIFY
	               disableBroadcastFeatureChanged)
	Q_PROPERTY(
	    bool disableCallForward READ getDisableCallForward WRITE setDisableCallForward NOTIFY disableCallForwardChanged)
	Q_PROPERTY(bool hideSettings READ getHideSettings WRITE setHideSettings NOTIFY hideSettingsChanged)
	Q_PROPERTY(bool hideAccountSettings READ getHideAccountSettings WRITE setHideAccountSettings NOTIFY
	               hideAccountSettingsChanged)
	Q_PROPERTY(bool disableCallRecordings READ getDisableCallRecordings WRITE setDisableCallRecordings NOTIFY
	               disableCallRecordingsChanged)
	Q_PROPERTY(bool assistantHideCreateAccount READ getAssistantHideCreateAccount WRITE setAssistantHideCreateAccount
	               NOTIFY assistantHideCreateAccountChanged)
	Q_PROPERTY(bool assistantDisableQrCode READ getAssistantDisableQrCode WRITE setAssistantDisableQrCode NOTIFY
	               assistantDisableQrCodeChanged)
	Q_PROPERTY(bool assistantHideThirdPartyAccount READ getAssistantHideThirdPartyAccount WRITE
	               setAssistantHideThirdPartyAccount NOTIFY assistantHideThirdPartyAccountChanged)
	Q_PROPERTY(bool hideSipAddresses READ getHideSipAddresses WRITE setHideSipAddresses NOTIFY hideSipAddressesChanged)
	Q_PROPERTY(bool darkModeAllowed READ getDarkModeAllowed WRITE setDarkModeAllowed NOTIFY darkModeAllowedChanged)
	Q_PROPERTY(int maxAccount READ getMaxAccount WRITE setMaxAccount NOTIFY maxAccountChanged)
	Q_PROPERTY(
	    bool assistantGoDirectlyToThirdPartySipAccountLogin READ getAssistantGoDirectlyToThirdPartySipAccountLogin WRITE
	        setAssistantGoDirectlyToThirdPartySipAccountLogin NOTIFY
	            assistantGoDirectlyToThirdPartySipAccountLoginChanged)
	// Written at once; empty when files cannot be sent in conversations.
	Q_PROPERTY(QString fileTransferServerUrl READ getFileTransferServerUrl WRITE setFileTransferServerUrl NOTIFY
	               fileTransferServerUrlChanged)
	Q_PROPERTY(QString assistantThirdPartySipAccountDomain READ getAssistantThirdPartySipAccountDomain WRITE
	               setAssistantThirdPartySipAccountDomain NOTIFY assistantThirdPartySipAccountDomainChanged)
	Q_PROPERTY(QString assistantThirdPartySipAccountTransport READ getAssistantThirdPartySipAccountTransport WRITE
	               setAssistantThirdPartySipAccountTransport NOTIFY assistantThirdPartySipAccountTransportChanged)
	Q_PROPERTY(bool exitOnClose READ getExitOnClose WRITE setExitOnClose NOTIFY exitOnCloseChanged)
	Q_PROPERTY(bool syncLdapContacts READ getSyncLdapContacts WRITE setSyncLdapContacts NOTIFY syncLdapContactsChanged)
	Q_PROPERTY(QString configLocale READ getConfigLocale WRITE setConfigLocale NOTIFY configLocaleChanged)
	Q_PROPERTY(bool callToneIndicationsEnabled READ getCallToneIndicationsEnabled WRITE setCallToneIndicationsEnabled
	               NOTIFY callToneIndicationsEnabledChanged)
	Q_PROPERTY(
	    bool disableCommandLine READ getDisableCommandLine WRITE setDisableCommandLine NOTIFY disableCommandLineChanged)
	Q_PROPERTY(QString commandLine READ getCommandLine WRITE setCommandLine NOTIFY commandLineChanged)
	Q_PROPERTY(QString themeMainColor READ getThemeMainColor WRITE setThemeMainColor NOTIFY themeMainColorChanged)
	Q_PROPERTY(QString themeAboutPictureUrl READ getThemeAboutPictureUrl WRITE setThemeAboutPictureUrl NOTIFY
	               themeAboutPictureUrlChanged)
	Q_PROPERTY(QString themeMode READ getThemeMode WRITE setThemeMode NOTIFY themeModeChanged)
	Q_PROPERTY(bool dnd READ dndEnabled WRITE lEnableDnd NOTIFY dndChanged)

	// ---- buffered values: written by save()
	Q_PROPERTY(bool vfsEnabled READ getVfsEnabled WRITE setVfsEnabled NOTIFY vfsEnabledChanged)
	Q_PROPERTY(bool videoEnabled READ getVideoEnabled WRITE setVideoEnabled NOTIFY videoEnabledChanged)
	Q_PROPERTY(bool echoCancellationEnabled READ getEchoCancellationEnabled WRITE setEchoCancellationEnabled NOTIFY
	               echoCancellationEnabledChanged)
	Q_PROPERTY(bool noiseSuppressionEnabled READ getNoiseSuppressionEnabled WRITE setNoiseSuppressionEnabled NOTIFY
	               noiseSuppressionEnabledChanged)
	Q_PROPERTY(bool showPastMeetings READ getShowPastMeetings WRITE setShowPastMeetings NOTIFY showPastMeetingsChanged)
	Q_PROPERTY(bool autoDownloadReceivedFiles READ getAutoDownloadReceivedFiles WRITE setAutoDownloadReceivedFiles
	               NOTIFY autoDownloadReceivedFilesChanged)
	Q_PROPERTY(QString downloadFolder READ getDownloadFolder WRITE setDownloadFolder NOTIFY downloadFolderChanged)
	Q_PROPERTY(bool displayNotificationContent READ getDisplayNotificationContent WRITE setDisplayNotificationContent
	               NOTIFY displayNotificationContentChanged)
	Q_PROPERTY(bool automaticallyRecordCallsEnabled READ getAutomaticallyRecordCallsEnabled WRITE
	               setAutomaticallyRecordCallsEnabled NOTIFY automaticallyRecordCallsEnabledChanged)
	Q_PROPERTY(float playbackGain READ getPlaybackGain WRITE setPlaybackGain NOTIFY playbackGainChanged)
	Q_PROPERTY(float captureGain READ getCaptureGain WRITE setCaptureGain NOTIFY captureGainChanged)
	Q_PROPERTY(QVariantMap captureDevice READ getCaptureDevice WRITE setCaptureDevice NOTIFY captureDeviceChanged)
	Q_PROPERTY(QVariantMap playbackDevice READ getPlaybackDevice WRITE setPlaybackDevice NOTIFY playbackDeviceChanged)
	Q_PROPERTY(QVariantMap ringerDevice READ getRingerDevice WRITE setRingerDevice NOTIFY ringerDeviceChanged)
	Q_PROPERTY(QString callForwardToAddress READ getCallForwardToAddress WRITE setCallForwardToAddress NOTIFY
	               callForwardToAddressChanged)
	Q_PROPERTY(bool ipv6Enabled READ getIpv6Enabled WRITE setIpv6Enabled NOTIFY ipv6EnabledChanged)
	Q_PROPERTY(bool hideFps READ getHideFps WRITE setHideFps NOTIFY hideFpsChanged)
	Q_PROPERTY(bool autoStart READ getAutoStart WRITE setAutoStart NOTIFY autoStartChanged)
	Q_PROPERTY(
	    QVariantMap conferenceLayout READ getConferenceLayout WRITE setConferenceLayout NOTIFY conferenceLayoutChanged)
	Q_PROPERTY(
	    QVariantMap mediaEncryption READ getMediaEncryption WRITE setMediaEncryption NOTIFY mediaEncryptionChanged)
	Q_PROPERTY(bool mediaEncryptionMandatory READ isMediaEncryptionMandatory WRITE setMediaEncryptionMandatory NOTIFY
	               mediaEncryptionMandatoryChanged)
	Q_PROPERTY(
	    bool createEndToEndEncryptedMeetingsAndGroupCalls READ getCreateEndToEndEncryptedMeetingsAndGroupCalls WRITE
	        setCreateEndToEndEncryptedMeetingsAndGroupCalls NOTIFY createEndToEndEncryptedMeetingsAndGroupCallsChanged)
	Q_PROPERTY(QString videoDevice READ getVideoDevice WRITE setVideoDevice NOTIFY videoDeviceChanged)
	Q_PROPERTY(bool logsEnabled READ getLogsEnabled WRITE setLogsEnabled NOTIFY logsEnabledChanged)
	Q_PROPERTY(bool fullLogsEnabled READ getFullLogsEnabled WRITE setFullLogsEnabled NOTIFY fullLogsEnabledChanged)
	Q_PROPERTY(bool crashReporterEnabled READ getCrashReporterEnabled WRITE setCrashReporterEnabled NOTIFY
	               crashReporterEnabledChanged)
	Q_PROPERTY(QString ringtonePath READ getRingtonePath WRITE setRingtone NOTIFY ringtoneChanged)

	// ---- lists, live state and local values
	Q_PROPERTY(QVariantList captureDevices READ getCaptureDevices NOTIFY captureDevicesChanged)
	Q_PROPERTY(QVariantList playbackDevices READ getPlaybackDevices NOTIFY playbackDevicesChanged)
	Q_PROPERTY(QVariantList ringerDevices READ getRingerDevices NOTIFY ringerDevicesChanged)
	Q_PROPERTY(QVariantList conferenceLayouts READ getConferenceLayouts NOTIFY conferenceLayoutsChanged)
	Q_PROPERTY(QVariantList mediaEncryptions READ getMediaEncryptions NOTIFY mediaEncryptionsChanged)
	Q_PROPERTY(QStringList videoDevices READ getVideoDevices NOTIFY videoDevicesChanged)
	Q_PROPERTY(int videoDeviceIndex READ getVideoDeviceIndex NOTIFY videoDeviceChanged)
	Q_PROPERTY(bool captureGraphRunning READ getCaptureGraphRunning NOTIFY captureGraphRunningChanged)
	Q_PROPERTY(
	    int echoCancellationCalibration READ getEchoCancellationCalibration NOTIFY echoCancellationCalibrationChanged)
	Q_PROPERTY(float micVolume READ getMicVolume WRITE setMicVolume NOTIFY micVolumeChanged)
	Q_PROPERTY(QString logsEmail READ getLogsEmail CONSTANT)
	Q_PROPERTY(QString logsFolder READ getLogsFolder NOTIFY logsFolderChanged)
	Q_PROPERTY(QString ringtoneName READ getRingtoneFileName NOTIFY ringtoneChanged)
	Q_PROPERTY(QString ringtoneFolder READ getRingtoneFolder WRITE setRingtoneFolder NOTIFY ringtoneChanged)
	Q_PROPERTY(bool isSaved READ isSaved WRITE setIsSaved NOTIFY isSavedChanged)
	Q_PROPERTY(
	    bool showAccountDevices READ getShowAccountDevices WRITE setShowAccountDevices NOTIFY showAccountDevicesChanged)
	Q_PROPERTY(int shortcutCount READ getShortcutCount WRITE setShortcutCount NOTIFY shortcutCountChanged)
	Q_PROPERTY(QVariantList shortcuts READ getShortcuts WRITE setShortcuts NOTIFY shortcutsChanged)
	Q_PROPERTY(QFont emojiFont READ getEmojiFont CONSTANT)
	Q_PROPERTY(QFont textMessageFont READ getTextMessageFont CONSTANT)

public:
	// Built in the engine thread once SettingsModel exists, wired there, then handed to the GUI thread.
	static QSharedPointer<SettingsCore> create();
	// Publishes the object to QML as the singleton "SettingsCpp" of the module "SettingsCpp" 1.0, for the QML
	// engines created from now on; the caller keeps it alive as long as they run.
	static void registerQmlSingleton(const QSharedPointer<SettingsCore> &settings);
	// Reads every value from SettingsModel; engine thread.
	explicit SettingsCore(QObject *parent = nullptr);
	// A snapshot of the persisted values: no connection, no parent.
	SettingsCore(const SettingsCore &other);
	~SettingsCore() override;
	// A separate step after construction, because the shared pointer that owns the object does not
	// exist while the constructor is running. Until it has run, an emitted request has no relay to
	// carry it to the engine thread.
	void setSelf(QSharedPointer<SettingsCore> me);

	// ---- buffered edits
	bool isSaved() const;
	// Also the write accessor of isSaved, so QML can set the flag by hand. Setting it to true is
	// not a save: the buffered values stay where they are and changesSaved() is not emitted.
	void setIsSaved(bool saved);
	// Works on a copy of this object, so that the engine thread does not read members the GUI
	// thread may be changing. The number of edits at the time of the copy decides the outcome: if
	// it was 5 and the user makes a sixth edit while the write is on its way, the object stays
	// unsaved and the sixth edit waits for the next save.
	Q_INVOKABLE void save();
	// Reads the stored values back over the buffered ones, which leaves nothing unsaved.
	Q_INVOKABLE void undo();
	// Takes its values from another SettingsCore and not from SettingsModel, so the source can be
	// filled in the engine thread and applied here in the GUI thread.
	void reset(const SettingsCore &other);
	// Engine thread: reads the values again and applies them in the GUI thread.
	void reloadSettings();

	// ---- platform settings store
	Q_INVOKABLE void setFirstLaunch(bool first);
	// The values of this group live in the platform store behind mAppSettings, outside the
	// buffered set, so isSaved does not describe them. They are not properties either: QML calls
	// the getter and has to listen to the matching signal to learn of a change.
	Q_INVOKABLE bool getFirstLaunch() const;
	Q_INVOKABLE void setDisplayDeviceCheckConfirmation(bool display);
	// The signal that goes with this value has a different name,
	// showVerifyDeviceConfirmationChanged, which matters when searching for its listeners.
	Q_INVOKABLE bool getDisplayDeviceCheckConfirmation() const;
	Q_INVOKABLE void setLastActiveTabIndex(int index);
	// The matching signal lastActiveTabIndexChanged() carries no index, so a listener has to call
	// this getter again.
	Q_INVOKABLE int getLastActiveTabIndex() const;

	// ---- engine requests of the settings pages
	Q_INVOKABLE void startEchoCancellerCalibration();
	Q_INVOKABLE void accessCallSettings();
	Q_INVOKABLE void closeCallSettings();
	// Returns nothing to the caller: the level is read through micVolume, whose signal
	// micVolumeChanged carries the new value.
	Q_INVOKABLE void updateMicVolume();
	Q_INVOKABLE void cleanLogs();
	// The call gives no result. The outcome is delivered later by logsUploadTerminated, with a
	// status and a URL, so a page should connect to that signal before it calls this.
	Q_INVOKABLE void sendLogs();

	// ---- interface keys
	bool getDisableChatFeature() const;
	// Like the other getters of this group, it returns the last confirmed value. Code that sets a
	// key and reads it back in the same function still gets the old value, because the answer has
	// to come back from the engine thread first.
	bool getDisableMeetingsFeature() const;
	bool getDisableBroadcastFeature() const;
	bool getDisableCallForward() const;
	bool getHideSettings() const;
	bool getHideAccountSettings() const;
	bool getDisableCallRecordings() const;
	bool getAssistantHideCreateAccount() const;
	bool getAssistantDisableQrCode() const;
	bool getAssistantHideThirdPartyAccount() const;
	bool getHideSipAddresses() const;
	bool getDarkModeAllowed() const;
	int getMaxAccount() const;
	bool getAssistantGoDirectlyToThirdPartySipAccountLogin() const;
	QString getAssistantThirdPartySipAccountDomain() const;
	QString getFileTransferServerUrl() const;
	QString getAssistantThirdPartySipAccountTransport() const;
	bool getExitOnClose() const;
	bool getSyncLdapContacts() const;
	QString getConfigLocale() const;
	bool getCallToneIndicationsEnabled() const;
	bool getDisableCommandLine() const;
	QString getCommandLine() const;
	QString getThemeMainColor() const;
	QString getThemeAboutPictureUrl() const;
	QString getThemeMode() const;
	bool dndEnabled() const;
	// Not the write accessor of the dnd property, which is the signal lEnableDnd(). This one sets
	// the state held here, so calling it directly does not ask the engine for anything.
	void setDndEnabled(bool enabled);

	// ---- buffered values
	bool getVfsEnabled() const;
	// A setter of this group changes the member straight away, so the page shows the edit before
	// it is stored. Adding a buffered value means handling it in the copy constructor, in both
	// write...Model methods and in the paths of undo and reload as well, or it will be lost on one
	// of those routes.
	void setVfsEnabled(bool enabled);
	bool getVideoEnabled() const;
	void setVideoEnabled(bool enabled);
	bool getEchoCancellationEnabled() const;
	void setEchoCancellationEnabled(bool enabled);
	bool getNoiseSuppressionEnabled() const;
	void setNoiseSuppressionEnabled(bool enabled);
	bool getShowPastMeetings() const;
	void setShowPastMeetings(bool show);
	bool getAutoDownloadReceivedFiles() const;
	void setAutoDownloadReceivedFiles(bool enabled);
	// The folder that file downloads use: the stored one, else the default one; cleaned, ending with "/".
	// Safe from any thread.
	QString getDownloadFolder() const;
	// Takes effect for downloads as soon as the member changes, because they ask
	// getDownloadFolder() on this object. The write has to hold mDownloadFolderMutex, since that
	// getter may be running in the engine thread.
	void setDownloadFolder(const QString &folder);
	bool getDisplayNotificationContent() const;
	void setDisplayNotificationContent(bool display);
	bool getAutomaticallyRecordCallsEnabled() const;
	void setAutomaticallyRecordCallsEnabled(bool enabled);
	float getPlaybackGain() const;
	void setPlaybackGain(float gain);
	// Entry for a gain that comes from the engine side. It is kept apart from setPlaybackGain(),
	// the write accessor that QML reaches, so that an announced value is not mistaken for an edit
	// of the user.
	void setPlaybackGainFromModel(float gain);
	float getCaptureGain() const;
	void setCaptureGain(float gain);
	// The same split as for the playback gain: QML writes through setCaptureGain(), and values
	// announced by the model come in here.
	void setCaptureGainFromModel(float gain);
	QVariantMap getCaptureDevice() const;
	void setCaptureDevice(const QVariantMap &device);
	QVariantMap getPlaybackDevice() const;
	void setPlaybackDevice(const QVariantMap &device);
	QVariantMap getRingerDevice() const;
	void setRingerDevice(const QVariantMap &device);
	QString getCallForwardToAddress() const;
	void setCallForwardToAddress(const QString &address);
	bool getIpv6Enabled() const;
	void setIpv6Enabled(bool enabled);
	bool getHideFps() const;
	void setHideFps(bool hide);
	bool getAutoStart() const;
	// Stores without a signal: save() announces the auto-start choice.
	void setAutoStart(bool autoStart);
	QVariantMap getConferenceLayout() const;
	void setConferenceLayout(const QVariantMap &layout);
	QVariantMap getMediaEncryption() const;
	void setMediaEncryption(const QVariantMap &encryption);
	bool isMediaEncryptionMandatory() const;
	void setMediaEncryptionMandatory(bool mandatory);
	bool getCreateEndToEndEncryptedMeetingsAndGroupCalls() const;
	void setCreateEndToEndEncryptedMeetingsAndGroupCalls(bool enabled);
	QString getVideoDevice() const;
	void setVideoDevice(const QString &device);
	bool getLogsEnabled() const;
	void setLogsEnabled(bool enabled);
	bool getFullLogsEnabled() const;
	void setFullLogsEnabled(bool enabled);
	bool getCrashReporterEnabled() const;
	void setCrashReporterEnabled(bool enabled);
	QString getRingtonePath() const;
	// The path, the file name and the folder share the signal ringtoneChanged(), so a binding on
	// one of them is evaluated again when another changes.
	QString getRingtoneFileName() const;
	QString getRingtoneFolder() const;
	void setRingtone(const QString &path);
	void setRingtoneFolder(const QString &folder);

	// ---- lists, live state and local values
	QVariantList getCaptureDevices() const;
	// QML cannot call this: captureDevices has no write accessor and the method is not invokable.
	// The same holds for the setters of the other device, layout and encryption lists below.
	void setCaptureDevices(const QVariantList &devices);
	QVariantList getPlaybackDevices() const;
	void setPlaybackDevices(const QVariantList &devices);
	QVariantList getRingerDevices() const;
	void setRingerDevices(const QVariantList &devices);
	QVariantList getConferenceLayouts() const;
	void setConferenceLayouts(const QVariantList &layouts);
	QVariantList getMediaEncryptions() const;
	void setMediaEncryptions(const QVariantList &encryptions);
	QStringList getVideoDevices() const;
	void setVideoDevices(const QStringList &devices);
	// No field stores an index, so it follows from the chosen device and the list: with the
	// devices A, B and C and B chosen, the index is 1. It shares videoDeviceChanged() with
	// videoDevice, so one emission refreshes both.
	int getVideoDeviceIndex() const;
	bool getCaptureGraphRunning() const;
	// Neither this value nor captureGraphRunning has a setter, public or private. They report
	// engine state and are changed from inside the class, followed by their own signal.
	int getEchoCancellationCalibration() const;
	float getMicVolume() const;
	void setMicVolume(float volume);
	// The property is CONSTANT, so a QML binding reads it once and is not told of later changes.
	// The value has to be in place before QML first sees the object; the two font properties
	// follow the same rule.
	QString getLogsEmail() const;
	QString getLogsFolder() const;
	void setLogsFolder(const QString &folder);
	bool getShowAccountDevices() const;
	void setShowAccountDevices(bool show);
	int getShortcutCount() const;
	void setShortcutCount(int count);
	QVariantList getShortcuts() const;
	void setShortcuts(const QVariantList &shortcuts);
	int getCardDAVMinCharForResearch() const;
	// There is no property for this value, so QML cannot bind to it. C++ code follows it through
	// cardDAVMinCharForResearchChanged, which carries the new number.
	void setCardDAVMinCharForResearch(int min);
	QFont getEmojiFont() const;
	QFont getTextMessageFont() const;
	bool isCheckForUpdateAvailable() const;
	// This and isCheckForUpdateAvailable() have no setter, property or signal, so a caller asks
	// when it needs the answer and is not told of a change.
	bool autoCheckForUpdateOnStart() const;

	DECLARE_ABSTRACT_OBJECT(SettingsCore)

signals:
	// Requests of the interface keys (their write accessors) and of do-not-disturb.
	void setDisableChatFeature(const bool &disable);
	// An assignment from QML calls this like any write accessor, and all it does is emit. Without
	// a connected relay the assignment is dropped with no error. The reference parameter can cross
	// threads, because a queued connection copies the argument before the emission returns.
	void setDisableMeetingsFeature(const bool &disable);
	void setDisableBroadcastFeature(const bool &disable);
	void setDisableCallForward(const bool &disable);
	void setHideSettings(const bool &hide);
	void setHideAccountSettings(const bool &hide);
	void setDisableCallRecordings(const bool &disable);
	void setAssistantHideCreateAccount(const bool &hide);
	void setAssistantDisableQrCode(const bool &disable);
	void setAssistantHideThirdPartyAccount(const bool &hide);
	void setHideSipAddresses(const bool &hide);
	void setDarkModeAllowed(const bool &allowed);
	void setMaxAccount(const int &max);
	void setAssistantGoDirectlyToThirdPartySipAccountLogin(const bool &goDirectly);
	void setAssistantThirdPartySipAccountDomain(const QString &domain);
	void setFileTransferServerUrl(const QString &url);
	void setAssistantThirdPartySipAccountTransport(const QString &transport);
	void setExitOnClose(const bool &exit);
	void setSyncLdapContacts(const bool &sync);
	void setConfigLocale(const QString &locale);
	void setCallToneIndicationsEnabled(const bool &enabled);
	void setDisableCommandLine(const bool &disable);
	void setCommandLine(const QString &command);
	void setThemeMainColor(const QString &color);
	void setThemeAboutPictureUrl(const QString &url);
	void setThemeMode(const QString &mode);
	// Doubles as the write accessor of the dnd property. The switch in the interface therefore
	// moves when dndChanged() arrives, not when it is clicked.
	void lEnableDnd(bool enable);

	// Requests of the call window's media panel, applied at once.
	void lSetCaptureDevice(QVariantMap device);
	// The counterpart of setPlaybackDevice(): that one waits for save(), this one acts on the
	// running call. The argument is passed by value, which also lets relayMediaRequest() deduce a
	// plain value type from the signal.
	void lSetPlaybackDevice(QVariantMap device);
	void lSetPlaybackGain(float gain);
	void lSetCaptureGain(float gain);
	void lSetVideoDevice(QString id);
	void lSetConferenceLayout(QVariantMap layout);

	void disableChatFeatureChanged();
	void disableMeetingsFeatureChanged();
	void disableBroadcastFeatureChanged();
	void disableCallForwardChanged();
	void hideSettingsChanged();
	void hideAccountSettingsChanged();
	void disableCallRecordingsChanged();
	void assistantHideCreateAccountChanged();
	void assistantDisableQrCodeChanged();
	void assistantHideThirdPartyAccountChanged();
	void hideSipAddressesChanged();
	void darkModeAllowedChanged();
	void maxAccountChanged();
	void assistantGoDirectlyToThirdPartySipAccountLoginChanged();
	void assistantThirdPartySipAccountDomainChanged();
	void fileTransferServerUrlChanged();
	void assistantThirdPartySipAccountTransportChanged();
	void exitOnCloseChanged();
	void syncLdapContactsChanged();
	void configLocaleChanged();
	void callToneIndicationsEnabledChanged();
	void disableCommandLineChanged();
	void commandLineChanged();
	void themeMainColorChanged();
	void themeAboutPictureUrlChanged();
	void themeModeChanged();
	void dndChanged();

	void vfsEnabledChanged();
	void videoEnabledChanged();
	void echoCancellationEnabledChanged();
	void noiseSuppressionEnabledChanged();
	void showPastMeetingsChanged();
	void autoDownloadReceivedFilesChanged();
	void downloadFolderChanged();
	void displayNotificationContentChanged();
	void automaticallyRecordCallsEnabledChanged();
	// A NOTIFY signal may carry one argument, which must be the new value of the property. QML
	// handlers receive it by its name here, so renaming the parameter can break them.
	void playbackGainChanged(float gain);
	void captureGainChanged(float gain);
	void captureDeviceChanged(QVariantMap device);
	void playbackDeviceChanged(QVariantMap device);
	void ringerDeviceChanged(QVariantMap device);
	void callForwardToAddressChanged();
	void ipv6EnabledChanged();
	void hideFpsChanged();
	void autoStartChanged();
	void conferenceLayoutChanged();
	void mediaEncryptionChanged();
	void mediaEncryptionMandatoryChanged(bool mandatory);
	void createEndToEndEncryptedMeetingsAndGroupCallsChanged(bool endToEnd);
	// Serves both videoDevice and videoDeviceIndex, so emit it after the new device is stored; a
	// binding may read either one during the emission.
	void videoDeviceChanged();
	void logsEnabledChanged();
	void fullLogsEnabledChanged();
	void crashReporterEnabledChanged();
	// Three properties read their values when this is emitted. The path, file name and folder must
	// all be up to date first, or a page shows the new path beside the old name.
	void ringtoneChanged();

	void captureDevicesChanged(QVariantList devices);
	void playbackDevicesChanged(QVariantList devices);
	void ringerDevicesChanged(QVariantList devices);
	void conferenceLayoutsChanged(QVariantList layouts);
	void mediaEncryptionsChanged(QVariantList encryptions);
	void videoDevicesChanged();
	void captureGraphRunningChanged(bool running);
	void echoCancellationCalibrationChanged();
	void micVolumeChanged(float volume);
	void logsFolderChanged(QString folder);
	void isSavedChanged(bool saved);
	// A save has written edits that were pending (not a flag set back by undo() or by hand).
	void changesSaved();
	void showAccountDevicesChanged(bool show);
	void shortcutCountChanged();
	void shortcutsChanged();
	void cardDAVMinCharForResearchChanged(int min);

	// Two arguments mean that this cannot be the NOTIFY signal of a property. It is an event: a
	// page that connects after the upload has ended will not learn the result.
	void logsUploadTerminated(bool status, QString url);
	void firstLaunchChanged(bool first);
	void showVerifyDeviceConfirmationChanged(bool display);
	void lastActiveTabIndexChanged();
	// Emitted on this object by the address books, for the contact lists.
	void cardDAVAddressBookSynchronized();
	void ldapConfigChanged();

private:
	// The in-call requests whose answer may still be on its way: a save taken meanwhile leaves them out.
	enum PendingRequest {
		// The enumerators start at 0 and are used as indexes into mPendingRequests and as bit
		// positions in mStaleRequests. Their order is free, but they have to stay consecutive.
		CaptureDeviceRequest,
		PlaybackDeviceRequest,
		CaptureGainRequest,
		PlaybackGainRequest,
		VideoDeviceRequest,
		ConferenceLayoutRequest,
		// Not a request but the size of mPendingRequests, now 6. New requests go above it; one
		// added below would index past the end of the array.
		PendingRequestCount
	};
	using ModelConnection = SafeConnection<SettingsCore, SettingsModel>;

	// Runs in the engine thread on a snapshot, which is why it can be const. It leaves out the
	// values whose bit is set in mStaleRequests: the snapshot may still hold the old microphone
	// while the engine is already switching to the new one. The shared pointer is taken by value,
	// so the model stays alive during the write.
	void writeIntoModel(std::shared_ptr<SettingsModel> model) const;
	// The opposite direction: it fills the members from the model, so it has to run in the engine
	// thread and on an object the GUI thread is not reading.
	void writeFromModel(const std::shared_ptr<SettingsModel> &model);
	// The values that both undo and reload take from the engine side.
	void applyModelValues(const SettingsCore &other);
	// Runs a change that the engine side announced: it marks the object unsaved without counting as an edit.
	template <typename Apply> void applyFromModel(Apply &&apply) {
		// Setters called by apply() reach markEdited() while this is set, which is how an engine
		// change is told from a user edit. The work must be done before apply() returns, so
		// nothing in it may be queued. Calls must not be nested, because the end of the inner one
		// clears the flag for the rest of the outer one.
		mApplyingFromModel = true;
		apply();
		// Cleared at once, so that the next edit by the user is counted in mEdits again. If it
		// stayed set, a save under way could report such an edit as saved.
		mApplyingFromModel = false;
	}
	// True when the value changed (and was stored).
	template <typename T> static bool store(T &member, const T &value) {
		// Stopping on an equal value lets the caller skip both the signal and the edit mark, which
		// also breaks loops where a control writes back the value it was just given. Floats are
		// compared exactly, so a gain of 0.5 against 0.5001 counts as a change. Maps and lists are
		// compared by content.
		if (member == value) return false;
		member = value;
		return true;
	}
	// Takes no argument, so the members have to be set before the call. Call it ahead of
	// ringtoneChanged(), since listeners read the derived fields too.
	void deriveRingtoneFields();
	// A buffered edit: marks the object unsaved, or, for the setters that honour it, consumes the marker of
	// an in-call request instead.
	void markEdited(bool honoursAutoSaved);
	// Hands work to the engine thread, so the work should carry copies or a snapshot and not read
	// members of this object, which belong to the GUI thread. It is a template without a body
	// here: a source file that uses it needs the definition in view, and the same goes for the
	// relay templates below.
	template <typename Work> void postToModel(Work &&work);
	// Needs mSettingsModelConnection to be in place, as the relays run through it. That makes it
	// part of the wiring step and not of the constructor.
	void installRelays();
	// Value is deduced from the model's signal, which must have exactly one parameter. The apply
	// function receives that value in the GUI thread, where it may change members and emit.
	template <typename Value, typename Apply> void relayFromModel(void (SettingsModel::*changed)(Value), Apply &&apply);
	// Wires one key in both directions. Setting maxAccount to 3 emits setMaxAccount(3), the
	// model's setter runs in the engine thread, its change signal returns 3, and then mMaxAccount
	// becomes 3 and maxAccountChanged() is emitted. Value is deduced from both the model's signal
	// and the member, and the two must agree: a signal taking const QString & will not compile
	// with a QString member. The request signal has its own template type, so it may take a
	// reference.
	template <typename Value, typename Signal, typename ModelSetter>
	void relayInterfaceKey(Signal request,
	                       ModelSetter write,
	                       void (SettingsModel::*changed)(Value),
	                       Value SettingsCore::*member,
	                       void (SettingsCore::*notify)());
	// Counts the request as pending when it leaves and as settled when it has been handled, under
	// the given enumerator. A wrong enumerator would make a save leave out an unrelated value and
	// write the outdated one.
	template <typename Value, typename Request>
	void relayMediaRequest(void (SettingsCore::*signal)(Value), PendingRequest pending, Request &&request);

	// Interface keys, as last confirmed by the engine side.
	bool mDisableChatFeature = false;
	// The initial values of these members are placeholders until the constructor reads the model.
	// Assign them from the model's answer and not from a request, or the interface would show a
	// state that the engine may not have accepted.
	bool mDisableMeetingsFeature = false;
	bool mDisableBroadcastFeature = false;
	bool mDisableCallForward = false;
	bool mHideSettings = false;
	bool mHideAccountSettings = false;
	bool mDisableCallRecordings = false;
	bool mAssistantHideCreateAccount = false;
	bool mAssistantDisableQrCode = false;
	bool mAssistantHideThirdPartyAccount = false;
	bool mHideSipAddresses = false;
	bool mDarkModeAllowed = false;
	int mMaxAccount = 0;
	bool mAssistantGoDirectlyToThirdPartySipAccountLogin = false;
	QString mAssistantThirdPartySipAccountDomain;
	QString mFileTransferServerUrl;
	QString mAssistantThirdPartySipAccountTransport;
	bool mExitOnClose = false;
	bool mSyncLdapContacts = false;
	QString mConfigLocale;
	int mShortcutCount = 0;
	QVariantList mShortcuts;
	bool mCallToneIndicationsEnabled = false;
	bool mDisableCommandLine = false;
	QString mCommandLine;
	QFont mEmojiFont;
	QFont mTextMessageFont;
	QString mThemeMainColor;
	QString mThemeAboutPictureUrl;
	QString mThemeMode;
	int mMicVolume = 0;

	// Buffered values and devices.
	bool mVfsEnabled = false;
	QVariantList mMediaEncryptions;
	QVariantMap mMediaEncryption;
	bool mMediaEncryptionMandatory = false;
	bool mCreateEndToEndEncryptedMeetingsAndGroupCalls = false;
	bool mVideoEnabled = false;
	bool mEchoCancellationEnabled = false;
	bool mNoiseSuppressionEnabled = false;
	bool mAutoDownloadReceivedFiles = false;
	// Read by file downloads from the engine thread too.
	mutable QMutex mDownloadFolderMutex;
	// Read and write it with mDownloadFolderMutex held, in the GUI thread too: copying a QString
	// while another thread assigns it is a data race. The mutex is mutable so that the const
	// getter can lock it.
	QString mDownloadFolder;
	bool mDisplayNotificationContent = false;
	bool mAutomaticallyRecordCallsEnabled = false;
	bool mShowPastMeetings = false;
	QVariantList mCaptureDevices;
	QVariantList mPlaybackDevices;
	QVariantList mRingerDevices;
	QVariantMap mCaptureDevice;
	QVariantMap mPlaybackDevice;
	QVariantMap mRingerDevice;
	QString mRingtonePath;
	// This and the folder go with mRingtonePath and are refreshed by deriveRingtoneFields(). For
	// /sounds/bell.wav the file name is bell.wav. Changing the path alone would leave them
	// describing the previous ringtone.
	QString mRingtoneFileName;
	QString mRingtoneFolder;
	QVariantList mConferenceLayouts;
	QVariantMap mConferenceLayout;
	QStringList mVideoDevices;
	QString mVideoDevice;
	bool mCaptureGraphRunning = false;
	float mCaptureGain = 0.0f;
	float mPlaybackGain = 0.0f;
	int mEchoCancellationCalibration = 0;
	bool mIpv6Enabled = false;
	QString mCallForwardToAddress;
	bool mAutoStart = false;
	bool mHideFps = false;
	bool mLogsEnabled = false;
	bool mFullLogsEnabled = false;
	bool mCrashReporterEnabled = false;
	QString mLogsFolder;
	QString mLogsEmail;
	bool mDndEnabled = false;

	// Bookkeeping.
	bool mIsSaved = true;
	// Set by an in-call request: the engine's answer to it does not count as an edit of the user.
	bool mAutoSaved = false;
	// Edits of the user since the start: a save completes as saved only when none came after its snapshot.
	quint64 mEdits = 0;
	// A plain bool is enough because it is set and read in the GUI thread, within a single call of
	// applyFromModel().
	bool mApplyingFromModel = false;
	// Counters and not flags, because several requests of one kind can be on their way: moving a
	// gain slider three times gives 3, and the value is settled when the count is back to 0. A
	// snapshot reduces them to bits: counts of 0, 0, 2, 0, 1, 0 mark the capture gain (bit 2) and
	// the video device (bit 4), so mStaleRequests is 4 + 16 = 20. The empty braces start all
	// counts at zero.
	std::array<int, PendingRequestCount> mPendingRequests{};
	// In a snapshot: the in-call requests that were on their way when it was taken (bit per request).
	unsigned mStaleRequests = 0;
	// The platform settings store (a child, so that it moves to the GUI thread with the object).
	QSettings *mAppSettings = nullptr;
	// Stays empty until the object is wired, and in a snapshot for good. Methods that send work to
	// the engine thread therefore belong on the wired object and not on a copy.
	QSharedPointer<ModelConnection> mSettingsModelConnection;
	QString mDefaultDomain;
	bool mShowAccountDevices = false;
	int mCardDAVMinCharForResearch = 0;
	bool mIsCheckForUpdateAvailable = false;
	bool mAutoCheckForUpdateOnStart = false;
};
