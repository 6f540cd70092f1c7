/*
 * Keeps a copy of the settings for the GUI thread, while the SettingsModel holds them on the
 * engine thread. The constructor reads the model there, and create then moves the object over. A
 * buffered setter changes the copy, signals it and marks an edit; save sends a snapshot to the
 * engine thread and writes it into the model. undo and reloadSettings go the other way and apply
 * what they read through the same setters. mEdits counts the edits, so a late answer can tell
 * whether something changed meanwhile. A few values bypass all this and live in QSettings.
 */
#include "SettingsCore.hpp"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQmlEngine>
#include <optional>

#include <tessaron/account.hh>

#include "core/App.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"
#include "tool/thread/DeferredDeletion.hpp"
#include "tool/thread/Thread.hpp"

namespace {
// The domain of the engine's default account; none without one. Engine thread.
std::optional<QString> defaultAccountDomain() {
	// An empty optional means that there is no account, which differs from an account whose domain
	// is an empty string. writeFromModel and reloadSettings rely on this to leave the
	// account-devices flag alone when there is no account.
	auto coreModel = CoreModel::getInstance();
	auto core = coreModel ? coreModel->getCore() : nullptr;
	auto account = core ? core->getDefaultAccount() : nullptr;
	if (!account) return std::nullopt;
	return Utils::coreStringToAppString(account->getParams()->getDomain());
}
} // namespace

// ---- life cycle

QSharedPointer<SettingsCore> SettingsCore::create() {
	// The constructor checks for the engine thread, so create must be called there.
	QSharedPointer<SettingsCore> settings(new SettingsCore(), &deferDeletion);
	settings->setSelf(settings);
	// Last step: a QObject can only be moved from the thread it lives in. mAppSettings moves along
	// as its child.
	settings->moveToThread(App::getInstance()->thread());
	return settings;
}

namespace {
// The object that the next QML engine gets: after a restart of the application, the new one.
QPointer<SettingsCore> gQmlSettings;
} // namespace

void SettingsCore::registerQmlSingleton(const QSharedPointer<SettingsCore> &settings) {
	// A QPointer, so the global does not keep the settings alive and turns null when they are
	// destroyed.
	gQmlSettings = settings.get();
	// The static makes the registration happen once per process. The callback reads the global
	// when an engine asks, so a later call only has to change the pointer.
	static const int registered = qmlRegisterSingletonType<SettingsCore>(
	    "SettingsCpp", 1, 0, "SettingsCpp", [](QQmlEngine *, QJSEngine *) -> SettingsCore * {
		    // The shared pointer owns the object; without this the QML engine could take ownership
		    // and delete it.
		    QJSEngine::setObjectOwnership(gQmlSettings, QJSEngine::CppOwnership);
		    return gQmlSettings;
	    });
	Q_UNUSED(registered)
}

// Fills itself from the model, which ties it to the engine thread. Code on the GUI thread makes
// its objects with the copy constructor instead, which has no such check.
SettingsCore::SettingsCore(QObject *parent) : QObject(parent), mAppSettings(new QSettings(this)) {
	mustBeInTessaronThread(getClassName());
	writeFromModel(SettingsModel::getInstance());
}

// Makes the snapshots of save and undo. A QObject cannot be copied, so the base starts afresh,
// with no parent and no connections. Only the fields listed here are carried, and writeIntoModel
// later reads them from the copy, so a new setting that is to be saved must be added here as well.
SettingsCore::SettingsCore(const SettingsCore &other) :
    QObject(), mDisableChatFeature(other.mDisableChatFeature), mDisableMeetingsFeature(other.mDisableMeetingsFeature),
    mDisableBroadcastFeature(other.mDisableBroadcastFeature), mDisableCallForward(other.mDisableCallForward),
    mHideSettings(other.mHideSettings), mHideAccountSettings(other.mHideAccountSettings),
    mDisableCallRecordings(other.mDisableCallRecordings),
    mAssistantHideCreateAccount(other.mAssistantHideCreateAccount),
    mAssistantDisableQrCode(other.mAssistantDisableQrCode),
    mAssistantHideThirdPartyAccount(other.mAssistantHideThirdPartyAccount), mHideSipAddresses(other.mHideSipAddresses),
    mDarkModeAllowed(other.mDarkModeAllowed), mMaxAccount(other.mMaxAccount),
    mAssistantGoDirectlyToThirdPartySipAccountLogin(other.mAssistantGoDirectlyToThirdPartySipAccountLogin),
    mAssistantThirdPartySipAccountDomain(other.mAssistantThirdPartySipAccountDomain),
    mFileTransferServerUrl(other.mFileTransferServerUrl),
    mAssistantThirdPartySipAccountTransport(other.mAssistantThirdPartySipAccountTransport),
    mExitOnClose(other.mExitOnClose), mSyncLdapContacts(other.mSyncLdapContacts), mConfigLocale(other.mConfigLocale),
    mShortcutCount(other.mShortcutCount), mShortcuts(other.mShortcuts),
    mCallToneIndicationsEnabled(other.mCallToneIndicationsEnabled), mDisableCommandLine(other.mDisableCommandLine),
    mCommandLine(other.mCommandLine), mVfsEnabled(other.mVfsEnabled), mMediaEncryptions(other.mMediaEncryptions),
    mMediaEncryption(other.mMediaEncryption), mMediaEncryptionMandatory(other.mMediaEncryptionMandatory),
    mCreateEndToEndEncryptedMeetingsAndGroupCalls(other.mCreateEndToEndEncryptedMeetingsAndGroupCalls),
    mVideoEnabled(other.mVideoEnabled), mEchoCancellationEnabled(other.mEchoCancellationEnabled),
    mNoiseSuppressionEnabled(other.mNoiseSuppressionEnabled),
    mAutoDownloadReceivedFiles(other.mAutoDownloadReceivedFiles),
    mDisplayNotificationContent(other.mDisplayNotificationContent),
    mAutomaticallyRecordCallsEnabled(other.mAutomaticallyRecordCallsEnabled),
    mShowPastMeetings(other.mShowPastMeetings), mCaptureDevices(other.mCaptureDevices),
    mPlaybackDevices(other.mPlaybackDevices), mRingerDevices(other.mRingerDevices),
    mCaptureDevice(other.mCaptureDevice), mPlaybackDevice(other.mPlaybackDevice), mRingerDevice(other.mRingerDevice),
    mRingtonePath(other.mRingtonePath), mRingtoneFileName(other.mRingtoneFileName),
    mConferenceLayouts(other.mConferenceLayouts), mConferenceLayout(other.mConferenceLayout),
    mVideoDevices(other.mVideoDevices), mVideoDevice(other.mVideoDevice), mCaptureGain(other.mCaptureGain),
    mPlaybackGain(other.mPlaybackGain), mEchoCancellationCalibration(other.mEchoCancellationCalibration),
    mIpv6Enabled(other.mIpv6Enabled), mCallForwardToAddress(other.mCallForwardToAddress), mAutoStart(other.mAutoStart),
    mHideFps(other.mHideFps), mLogsEnabled(other.mLogsEnabled), mFullLogsEnabled(other.mFullLogsEnabled),
    mCrashReporterEnabled(other.mCrashReporterEnabled), mLogsFolder(other.mLogsFolder), mLogsEmail(other.mLogsEmail),
    mDndEnabled(other.mDndEnabled), mAppSettings(new QSettings(this)), mDefaultDomain(other.mDefaultDomain),
    mShowAccountDevices(other.mShowAccountDevices) {
	// Copied in the body and not in the list above, because the source's mutex must be held while
	// its folder is read.
	QMutexLocker locker(&other.mDownloadFolderMutex);
	mDownloadFolder = other.mDownloadFolder;
}

SettingsCore::~SettingsCore() = default;

// ---- reading from and writing into the engine side

void SettingsCore::writeFromModel(const std::shared_ptr<SettingsModel> &model) {
	// Sets the fields directly, with no signals and no edit marks, so it suits objects nobody
	// listens to: one under construction, or the copy made by undo. Without a model the fields
	// stay as they are.
	mustBeInTessaronThread(getClassName() + Q_FUNC_INFO);
	if (!model) return;
	mVfsEnabled = model->getVfsEnabled();
	mVideoEnabled = model->getVideoEnabled();
	mEchoCancellationEnabled = model->getEchoCancellationEnabled();
	mNoiseSuppressionEnabled = model->getNoiseSuppressionEnabled();
	mAutomaticallyRecordCallsEnabled = model->getAutomaticallyRecordCallsEnabled();
	mRingtonePath = model->getRingtone();
	deriveRingtoneFields();
	mAutoStart = model->getAutoStart();
	mAutoDownloadReceivedFiles = model->getAutoDownloadReceivedFiles();
	mDisplayNotificationContent = model->getDisplayNotificationContent();
	// The sound devices are not read here: listing them loads the sound server's client, which the first screen
	// does not need. The audio page asks for them (accessCallSettings) and they come through the relays.
	// The audio-only layout is not offered.
	mConferenceLayouts = TessaronEnums::conferenceLayoutsToVariant(
	    {TessaronEnums::ConferenceLayout::Grid, TessaronEnums::ConferenceLayout::ActiveSpeaker});
	// Held as a map for QML; its "id" entry is what writeIntoModel turns back into the
	// enumeration.
	mConferenceLayout = TessaronEnums::toVariant(TessaronEnums::fromTessaron(model->getDefaultConferenceLayout()));
	// Only what the engine can key calls with (DTLS-SRTP needs the certificate of the install).
	QList<TessaronEnums::MediaEncryption> encryptions;
	for (auto encryption : model->getSupportedMediaEncryptions())
		encryptions.append(TessaronEnums::fromTessaron(encryption));
	mMediaEncryptions = TessaronEnums::mediaEncryptionsToVariant(encryptions);
	mMediaEncryption = TessaronEnums::toVariant(TessaronEnums::fromTessaron(model->getDefaultMediaEncryption()));
	mMediaEncryptionMandatory = model->getMediaEncryptionMandatory();
	mCreateEndToEndEncryptedMeetingsAndGroupCalls = model->getCreateEndToEndEncryptedMeetingsAndGroupCalls();
	mCaptureGain = model->getCaptureGain();
	mPlaybackGain = model->getPlaybackGain();
	mVideoDevice = model->getVideoDevice();
	mVideoDevices = model->getVideoDevices();
	mLogsEnabled = model->getLogsEnabled();
	mFullLogsEnabled = model->getFullLogsEnabled();
	mCrashReporterEnabled = model->getCrashReporterEnabled();
	mLogsFolder = model->getLogsFolder();
	mLogsEmail = model->getLogsEmail();
	mIsCheckForUpdateAvailable = model->isCheckForUpdateAvailable();
	mAutoCheckForUpdateOnStart = model->autoCheckForUpdateOnStart();
	mDisableChatFeature = model->getDisableChatFeature();
	mDisableMeetingsFeature = model->getDisableMeetingsFeature();
	mShowPastMeetings = model->getShowPastMeetings();
	mDisableBroadcastFeature = model->getDisableBroadcastFeature();
	mDisableCallForward = model->getDisableCallForward();
	mHideSettings = model->getHideSettings();
	mHideAccountSettings = model->getHideAccountSettings();
	mHideFps = model->getHideFps();
	mDisableCallRecordings = model->getDisableCallRecordings();
	mAssistantHideCreateAccount = model->getAssistantHideCreateAccount();
	mAssistantDisableQrCode = model->getAssistantDisableQrCode();
	mAssistantHideThirdPartyAccount = model->getAssistantHideThirdPartyAccount();
	mHideSipAddresses = model->getHideSipAddresses();
	mDarkModeAllowed = model->getDarkModeAllowed();
	mMaxAccount = model->getMaxAccount();
	mAssistantGoDirectlyToThirdPartySipAccountLogin = model->getAssistantGoDirectlyToThirdPartySipAccountLogin();
	mAssistantThirdPartySipAccountDomain = model->getAssistantThirdPartySipAccountDomain();
	mFileTransferServerUrl = model->getFileTransferServerUrl();
	mAssistantThirdPartySipAccountTransport = model->getAssistantThirdPartySipAccountTransport();
	mExitOnClose = model->getExitOnClose();
	mSyncLdapContacts = model->getSyncLdapContacts();
	mCardDAVMinCharForResearch = model->getCardDAVMinCharResearch();
	mIpv6Enabled = model->getIpv6Enabled();
	mConfigLocale = model->getConfigLocale();
	{
		QMutexLocker locker(&mDownloadFolderMutex);
		mDownloadFolder = model->getDownloadFolder();
	}
	mCallForwardToAddress = model->getCallForwardToAddress();
	mDndEnabled = model->dndEnabled();
	// Must be read before the comparison below. An account on "example.org" with a default domain
	// of "example.org" sets the flag; without an account the flag keeps its earlier value.
	mDefaultDomain = model->getDefaultDomain();
	// The account's devices are offered for an account of the service's own domain.
	if (const auto domain = defaultAccountDomain()) mShowAccountDevices = *domain == mDefaultDomain;
	mEmojiFont = model->getEmojiFont();
	mTextMessageFont = model->getTextMessageFont();
	mShortcutCount = model->getShortcutCount();
	mShortcuts = model->getShortcuts();
	mCallToneIndicationsEnabled = model->getCallToneIndicationsEnabled();
	mCommandLine = model->getCommandLine();
	mDisableCommandLine = model->getDisableCommandLine();
	mThemeMainColor = model->getThemeMainColor();
	mThemeAboutPictureUrl = model->getThemeAboutPictureUrl();
	mThemeMode = model->getThemeMode();
}

// Called on the snapshot made by save and not on the live object, which the GUI thread may be
// changing.
void SettingsCore::writeIntoModel(std::shared_ptr<SettingsModel> model) const {
	mustBeInTessaronThread(getClassName() + Q_FUNC_INFO);
	// One bit per request that was pending when save took the snapshot. With mStaleRequests at 5
	// (bits 0 and 2), requests 0 and 2 are not fresh and their values are left as the engine has
	// them.
	const auto fresh = [this](PendingRequest request) { return !(mStaleRequests & (1u << request)); };
	model->setVfsEnabled(mVfsEnabled);
	model->setVideoEnabled(mVideoEnabled);
	model->setEchoCancellationEnabled(mEchoCancellationEnabled);
	model->setNoiseSuppressionEnabled(mNoiseSuppressionEnabled);
	model->setAutomaticallyRecordCallsEnabled(mAutomaticallyRecordCallsEnabled);
	model->setAutoDownloadReceivedFiles(mAutoDownloadReceivedFiles);
	model->setDisplayNotificationContent(mDisplayNotificationContent);
	// A device not read yet (the audio page never shown) stays as the engine has it.
	if (!mRingerDevice.isEmpty()) model->setRingerDevice(mRingerDevice);
	// Two separate reasons to skip: a pending request for this device, or a device not read yet.
	if (fresh(CaptureDeviceRequest) && !mCaptureDevice.isEmpty()) model->setCaptureDevice(mCaptureDevice);
	if (fresh(PlaybackDeviceRequest) && !mPlaybackDevice.isEmpty()) model->setPlaybackDevice(mPlaybackDevice);
	model->setRingtone(mRingtonePath);
	if (fresh(ConferenceLayoutRequest))
		model->setDefaultConferenceLayout(TessaronEnums::toTessaron(
		    static_cast<TessaronEnums::ConferenceLayout>(mConferenceLayout.value("id").toInt())));
	model->setDefaultMediaEncryption(
	    TessaronEnums::toTessaron(static_cast<TessaronEnums::MediaEncryption>(mMediaEncryption.value("id").toInt())));
	model->setMediaEncryptionMandatory(mMediaEncryptionMandatory);
	model->setCreateEndToEndEncryptedMeetingsAndGroupCalls(mCreateEndToEndEncryptedMeetingsAndGroupCalls);
	if (fresh(CaptureGainRequest)) model->setCaptureGain(mCaptureGain);
	if (fresh(PlaybackGainRequest)) model->setPlaybackGain(mPlaybackGain);
	if (fresh(VideoDeviceRequest)) model->setVideoDevice(mVideoDevice);
	model->setLogsEnabled(mLogsEnabled);
	model->setFullLogsEnabled(mFullLogsEnabled);
	// The crash reporter follows the logs switch.
	model->setCrashReporterEnabled(mLogsEnabled);
	// The interface keys are not written here: they were written when they changed, and the copy held by
	// this snapshot may predate a change still on its way.
	model->setShowPastMeetings(mShowPastMeetings);
	model->setHideFps(mHideFps);
	model->setIpv6Enabled(mIpv6Enabled);
	model->setAutoStart(mAutoStart);
	{
		QMutexLocker locker(&mDownloadFolderMutex);
		model->setDownloadFolder(mDownloadFolder);
	}
	model->setCallForwardToAddress(mCallForwardToAddress);
}

// Goes through the setters, so a value that differs is signalled to the interface and an equal one
// is not. The setters also mark edits, so undo and reloadSettings run this inside applyFromModel,
// and setIsSaved does not count edits while mApplyingFromModel is set. The sound devices are left
// out: updateCallSettings brings them.
void SettingsCore::applyModelValues(const SettingsCore &other) {
	setVfsEnabled(other.mVfsEnabled);
	setVideoEnabled(other.mVideoEnabled);
	setEchoCancellationEnabled(other.mEchoCancellationEnabled);
	setNoiseSuppressionEnabled(other.mNoiseSuppressionEnabled);
	setAutomaticallyRecordCallsEnabled(other.mAutomaticallyRecordCallsEnabled);
	setAutoDownloadReceivedFiles(other.mAutoDownloadReceivedFiles);
	setDisplayNotificationContent(other.mDisplayNotificationContent);
	setRingtone(other.mRingtonePath);
	setConferenceLayout(other.mConferenceLayout);
	setMediaEncryption(other.mMediaEncryption);
	setMediaEncryptionMandatory(other.mMediaEncryptionMandatory);
	setCreateEndToEndEncryptedMeetingsAndGroupCalls(other.mCreateEndToEndEncryptedMeetingsAndGroupCalls);
	setCaptureGain(other.mCaptureGain);
	setPlaybackGain(other.mPlaybackGain);
	setVideoDevice(other.mVideoDevice);
	setVideoDevices(other.mVideoDevices);
	setLogsEnabled(other.mLogsEnabled);
	setFullLogsEnabled(other.mFullLogsEnabled);
	setCrashReporterEnabled(other.mCrashReporterEnabled);
	setLogsFolder(other.mLogsFolder);
	setDndEnabled(other.mDndEnabled);
	setShowPastMeetings(other.mShowPastMeetings);
	setHideFps(other.mHideFps);
	setIpv6Enabled(other.mIpv6Enabled);
	setAutoStart(other.mAutoStart);
	{
		QMutexLocker locker(&other.mDownloadFolderMutex);
		const QString folder = other.mDownloadFolder;
		// Released before the setter, which takes this object's mutex and emits signals, so that
		// the two locks are not held together.
		locker.unlock();
		setDownloadFolder(folder);
	}
	setCallForwardToAddress(other.mCallForwardToAddress);
}

// ---- buffered edits

bool SettingsCore::isSaved() const {
	return mIsSaved;
}

void SettingsCore::setIsSaved(bool saved) {
	// Counts each edit even when the state is already unsaved, because save and undo compare the
	// count. With 5 edits at the time of save and one more before the answer, 6 differs from 5 and
	// the state stays unsaved. Values applied from the model are not edits.
	if (!saved && !mApplyingFromModel) ++mEdits;
	if (store(mIsSaved, saved)) emit isSavedChanged(saved);
}

// True is passed by the setters of the gains, the capture and playback devices, the layout and the
// video device. If mAutoSaved is set, one such change uses it up and is not counted as an edit.
// The setters call this after their signal, so a directly connected slot runs before the flag is
// read.
void SettingsCore::markEdited(bool honoursAutoSaved) {
	if (honoursAutoSaved && mAutoSaved)
		mAutoSaved = false;
	else
		setIsSaved(false);
}

void SettingsCore::save() {
	mustBeInMainThread(getClassName() + Q_FUNC_INFO);
	// With a snapshot, the engine thread reads values that the GUI thread can no longer change.
	QSharedPointer<SettingsCore> snapshot(new SettingsCore(*this), &deferDeletion);
	// Turns the counters into a bit mask: a counter above zero for request 3 sets bit 3, value 8,
	// and writeIntoModel then finds that request not fresh.
	for (int request = 0; request < PendingRequestCount; ++request)
		if (mPendingRequests[request] > 0) snapshot->mStaleRequests |= 1u << request;
	// The one place where the user's auto-start choice is announced.
	emit autoStartChanged();
	// Tested after the signal above, so the auto-start choice is announced even when nothing can
	// be written.
	if (!SettingsModel::getInstance() || !mSettingsModelConnection) return;
	const quint64 edits = mEdits;
	mSettingsModelConnection->invokeToModel([this, snapshot, edits]() {
		mustBeInTessaronThread(getClassName() + "SettingsCore::save()::<lambda()>");
		auto model = SettingsModel::getInstance();
		if (!model) return;
		snapshot->writeIntoModel(model);
		model->flushConfig();
		// An edit made while the save was on its way is not part of it: it stays unsaved.
		mSettingsModelConnection->invokeToCore([this, edits]() {
			if (mEdits != edits) return;
			// Read before setIsSaved changes it: changesSaved is emitted only when there was
			// something unsaved.
			const bool wasSaved = mIsSaved;
			setIsSaved(true);
			if (!wasSaved) emit changesSaved();
		});
	});
}

void SettingsCore::undo() {
	if (!SettingsModel::getInstance() || !mSettingsModelConnection) return;
	// Starts as a copy because the default constructor demands the engine thread. writeFromModel
	// then overwrites what it reads, and the fields it does not read, such as the sound devices,
	// keep their current values.
	QSharedPointer<SettingsCore> copy(new SettingsCore(*this), &deferDeletion);
	const quint64 edits = mEdits;
	// Worked out here, as the engine thread must not read the live fields. An empty ringer device
	// means that the sound devices were not read yet, so there is nothing to refresh.
	const bool devicesRead = !mRingerDevice.isEmpty();
	mSettingsModelConnection->invokeToModel([this, copy, edits, devicesRead]() {
		copy->writeFromModel(SettingsModel::getInstance());
		// The devices come back through their relays, ahead of the values below.
		if (devicesRead) SettingsModel::getInstance()->updateCallSettings();
		mSettingsModelConnection->invokeToCore([this, copy, edits]() {
			applyFromModel([this, &copy]() { reset(*copy); });
			// The buffered values are the stored ones again, unless an edit came while they were read.
			if (mEdits == edits) setIsSaved(true);
		});
	});
}

// Adds to applyModelValues what reloadSettings does not touch: the choices offered for layouts and
// encryption, and the CardDAV minimum.
void SettingsCore::reset(const SettingsCore &other) {
	applyModelValues(other);
	setConferenceLayouts(other.mConferenceLayouts);
	setMediaEncryptions(other.mMediaEncryptions);
	setCardDAVMinCharForResearch(other.mCardDAVMinCharForResearch);
}

// Starts on the engine thread, unlike undo, so a new object can read the model directly; the GUI
// thread then takes the values from it.
void SettingsCore::reloadSettings() {
	mustBeInTessaronThread(getClassName() + Q_FUNC_INFO);
	if (!mSettingsModelConnection) return;
	QSharedPointer<SettingsCore> fresh(new SettingsCore(), &deferDeletion);
	// Asked here because the account belongs to the engine thread. Without an account the fresh
	// flag says nothing, so the current one is kept.
	const bool hasAccount = defaultAccountDomain().has_value();
	mSettingsModelConnection->invokeToCore([this, fresh, hasAccount]() {
		applyFromModel([this, &fresh]() { applyModelValues(*fresh); });
		// Devices already read are read again.
		if (!mRingerDevice.isEmpty())
			mSettingsModelConnection->invokeToModel([]() {
				if (auto model = SettingsModel::getInstance()) model->updateCallSettings();
			});
		// This and the other plain assignments emit no signal: the interface sees these values at
		// its next read.
		mLogsEmail = fresh->mLogsEmail;
		mDefaultDomain = fresh->mDefaultDomain;
		if (hasAccount) setShowAccountDevices(fresh->mShowAccountDevices);
		mEmojiFont = fresh->mEmojiFont;
		mTextMessageFont = fresh->mTextMessageFont;
		mIsCheckForUpdateAvailable = fresh->mIsCheckForUpdateAvailable;
		mAutoCheckForUpdateOnStart = fresh->mAutoCheckForUpdateOnStart;
	});
}

// ---- platform settings store

void SettingsCore::setFirstLaunch(bool first) {
	// Compared with the stored value, so an unchanged one costs no write and no signal.
	if (first == getFirstLaunch()) return;
	mAppSettings->setValue("firstLaunch", first ? 1 : 0);
	// sync writes the value out at once rather than at some later time, so it survives an abrupt
	// end.
	mAppSettings->sync();
	emit firstLaunchChanged(first);
}

bool SettingsCore::getFirstLaunch() const {
	// Kept as 0 or 1. A missing key reads as 1, so a new install counts as a first launch.
	return mAppSettings->value("firstLaunch", 1).toInt() != 0;
}

void SettingsCore::setDisplayDeviceCheckConfirmation(bool display) {
	if (display == getDisplayDeviceCheckConfirmation()) return;
	mAppSettings->setValue("displayDeviceCheckConfirmation", display ? 1 : 0);
	mAppSettings->sync();
	emit showVerifyDeviceConfirmationChanged(display);
}

bool SettingsCore::getDisplayDeviceCheckConfirmation() const {
	return mAppSettings->value("displayDeviceCheckConfirmation", 1).toInt() != 0;
}

void SettingsCore::setLastActiveTabIndex(int index) {
	// With no key stored the getter gives 1, so setting 1 on a new install writes nothing.
	if (index == getLastActiveTabIndex()) return;
	mAppSettings->setValue("lastActiveTabIndex", index);
	mAppSettings->sync();
	emit lastActiveTabIndexChanged();
}

int SettingsCore::getLastActiveTabIndex() const {
	return mAppSettings->value("lastActiveTabIndex", 1).toInt();
}

// ---- engine requests

template <typename Work> void SettingsCore::postToModel(Work &&work) {
	// Hands the work to the engine side; callers get no result back. Nothing happens without a
	// connection, or when the model is gone by the time the work runs. The work is captured by a
	// lambda that is not mutable, so its call operator must be const.
	if (!mSettingsModelConnection) return;
	mSettingsModelConnection->invokeToModel([work = std::forward<Work>(work)]() {
		if (auto model = SettingsModel::getInstance()) work(*model);
	});
}

void SettingsCore::startEchoCancellerCalibration() {
	postToModel([](SettingsModel &model) { model.startEchoCancellerCalibration(); });
}

void SettingsCore::accessCallSettings() {
	postToModel([](SettingsModel &model) { model.accessCallSettings(); });
}

void SettingsCore::closeCallSettings() {
	postToModel([](SettingsModel &model) { model.closeCallSettings(); });
}

void SettingsCore::updateMicVolume() {
	postToModel([](SettingsModel &model) { model.getMicVolume(); });
}

void SettingsCore::cleanLogs() {
	postToModel([](SettingsModel &model) { model.cleanLogs(); });
}

void SettingsCore::sendLogs() {
	postToModel([](SettingsModel &model) { model.sendLogs(); });
}

// ---- interface keys

bool SettingsCore::getDisableChatFeature() const {
	// The getters from here to getThemeMode answer from the copy filled by writeFromModel, so a
	// QML binding does not wait for the engine thread. applyModelValues leaves these fields out.
	return mDisableChatFeature;
}

bool SettingsCore::getDisableMeetingsFeature() const {
	return mDisableMeetingsFeature;
}

bool SettingsCore::getDisableBroadcastFeature() const {
	return mDisableBroadcastFeature;
}

bool SettingsCore::getDisableCallForward() const {
	return mDisableCallForward;
}

bool SettingsCore::getHideSettings() const {
	return mHideSettings;
}

bool SettingsCore::getHideAccountSettings() const {
	return mHideAccountSettings;
}

bool SettingsCore::getDisableCallRecordings() const {
	return mDisableCallRecordings;
}

bool SettingsCore::getAssistantHideCreateAccount() const {
	return mAssistantHideCreateAccount;
}

bool SettingsCore::getAssistantDisableQrCode() const {
	return mAssistantDisableQrCode;
}

bool SettingsCore::getAssistantHideThirdPartyAccount() const {
	return mAssistantHideThirdPartyAccount;
}

bool SettingsCore::getHideSipAddresses() const {
	return mHideSipAddresses;
}

bool SettingsCore::getDarkModeAllowed() const {
	return mDarkModeAllowed;
}

int SettingsCore::getMaxAccount() const {
	return mMaxAccount;
}

bool SettingsCore::getAssistantGoDirectlyToThirdPartySipAccountLogin() const {
	return mAssistantGoDirectlyToThirdPartySipAccountLogin;
}

QString SettingsCore::getAssistantThirdPartySipAccountDomain() const {
	return mAssistantThirdPartySipAccountDomain;
}

QString SettingsCore::getFileTransferServerUrl() const {
	return mFileTransferServerUrl;
}

QString SettingsCore::getAssistantThirdPartySipAccountTransport() const {
	return mAssistantThirdPartySipAccountTransport;
}

bool SettingsCore::getExitOnClose() const {
	return mExitOnClose;
}

bool SettingsCore::getSyncLdapContacts() const {
	return mSyncLdapContacts;
}

QString SettingsCore::getConfigLocale() const {
	return mConfigLocale;
}

bool SettingsCore::getCallToneIndicationsEnabled() const {
	return mCallToneIndicationsEnabled;
}

bool SettingsCore::getDisableCommandLine() const {
	return mDisableCommandLine;
}

QString SettingsCore::getCommandLine() const {
	return mCommandLine;
}

QString SettingsCore::getThemeMainColor() const {
	return mThemeMainColor;
}

QString SettingsCore::getThemeAboutPictureUrl() const {
	return mThemeAboutPictureUrl;
}

QString SettingsCore::getThemeMode() const {
	return mThemeMode;
}

bool SettingsCore::dndEnabled() const {
	return mDndEnabled;
}

void SettingsCore::setDndEnabled(bool enabled) {
	// No edit mark: writeIntoModel does not write this value, so a change must not leave the
	// settings unsaved.
	if (store(mDndEnabled, enabled)) emit dndChanged();
}

// ---- buffered values

bool SettingsCore::getVfsEnabled() const {
	return mVfsEnabled;
}

// The pattern of the plain setters below: store reports whether the value changed, and an equal
// value ends here. This keeps a QML binding that writes back what it read from looping or marking
// an edit. The signal goes out before the edit mark.
void SettingsCore::setVfsEnabled(bool enabled) {
	if (!store(mVfsEnabled, enabled)) return;
	emit vfsEnabledChanged();
	markEdited(false);
}

bool SettingsCore::getVideoEnabled() const {
	return mVideoEnabled;
}

void SettingsCore::setVideoEnabled(bool enabled) {
	if (!store(mVideoEnabled, enabled)) return;
	emit videoEnabledChanged();
	markEdited(false);
}

bool SettingsCore::getEchoCancellationEnabled() const {
	return mEchoCancellationEnabled;
}

void SettingsCore::setEchoCancellationEnabled(bool enabled) {
	if (!store(mEchoCancellationEnabled, enabled)) return;
	emit echoCancellationEnabledChanged();
	markEdited(false);
}

bool SettingsCore::getNoiseSuppressionEnabled() const {
	return mNoiseSuppressionEnabled;
}

void SettingsCore::setNoiseSuppressionEnabled(bool enabled) {
	if (!store(mNoiseSuppressionEnabled, enabled)) return;
	emit noiseSuppressionEnabledChanged();
	markEdited(false);
}

bool SettingsCore::getShowPastMeetings() const {
	return mShowPastMeetings;
}

void SettingsCore::setShowPastMeetings(bool show) {
	if (!store(mShowPastMeetings, show)) return;
	emit showPastMeetingsChanged();
	markEdited(false);
}

bool SettingsCore::getAutoDownloadReceivedFiles() const {
	return mAutoDownloadReceivedFiles;
}

void SettingsCore::setAutoDownloadReceivedFiles(bool enabled) {
	if (!store(mAutoDownloadReceivedFiles, enabled)) return;
	emit autoDownloadReceivedFilesChanged();
	markEdited(false);
}

QString SettingsCore::getDownloadFolder() const {
	// The mutex lets another thread call this. The folder is copied under the lock, and the path
	// work is done after it is released.
	QMutexLocker locker(&mDownloadFolderMutex);
	QString folder = mDownloadFolder;
	locker.unlock();
	// The default stands in only in the result: the stored value stays empty, and that is what
	// save writes.
	if (folder.isEmpty()) folder = Paths::getDownloadDirPath();
	folder = QDir::cleanPath(folder);
	// cleanPath drops a trailing slash except for the root. "/home/me/files//" becomes
	// "/home/me/files" and gets one slash back, while "/" already ends in one and must not become
	// "//".
	if (!folder.endsWith('/')) folder += '/';
	return folder;
}

void SettingsCore::setDownloadFolder(const QString &folder) {
	QMutexLocker locker(&mDownloadFolderMutex);
	const bool changed = store(mDownloadFolder, folder);
	// Released before the signal: a slot that calls getDownloadFolder takes the same mutex.
	locker.unlock();
	if (!changed) return;
	emit downloadFolderChanged();
	markEdited(false);
}

bool SettingsCore::getDisplayNotificationContent() const {
	return mDisplayNotificationContent;
}

void SettingsCore::setDisplayNotificationContent(bool display) {
	if (!store(mDisplayNotificationContent, display)) return;
	emit displayNotificationContentChanged();
	markEdited(false);
}

bool SettingsCore::getAutomaticallyRecordCallsEnabled() const {
	return mAutomaticallyRecordCallsEnabled;
}

void SettingsCore::setAutomaticallyRecordCallsEnabled(bool enabled) {
	if (!store(mAutomaticallyRecordCallsEnabled, enabled)) return;
	emit automaticallyRecordCallsEnabledChanged();
	markEdited(false);
}

float SettingsCore::getPlaybackGain() const {
	return mPlaybackGain;
}

void SettingsCore::setPlaybackGain(float gain) {
	if (!store(mPlaybackGain, gain)) return;
	emit playbackGainChanged(gain);
	markEdited(true);
}

// Does the same as setPlaybackGain without the edit mark: a value that comes from the model needs
// no saving.
void SettingsCore::setPlaybackGainFromModel(float gain) {
	if (store(mPlaybackGain, gain)) emit playbackGainChanged(gain);
}

float SettingsCore::getCaptureGain() const {
	return mCaptureGain;
}

void SettingsCore::setCaptureGain(float gain) {
	if (!store(mCaptureGain, gain)) return;
	emit captureGainChanged(gain);
	markEdited(true);
}

void SettingsCore::setCaptureGainFromModel(float gain) {
	if (store(mCaptureGain, gain)) emit captureGainChanged(gain);
}

QVariantMap SettingsCore::getCaptureDevice() const {
	return mCaptureDevice;
}

void SettingsCore::setCaptureDevice(const QVariantMap &device) {
	// Only the id counts: the same device with another label is taken as unchanged. Two maps
	// without an id compare equal too, so setting an empty map on an empty one does nothing.
	if (mCaptureDevice.value("id") == device.value("id")) return;
	mCaptureDevice = device;
	emit captureDeviceChanged(device);
	markEdited(true);
}

QVariantMap SettingsCore::getPlaybackDevice() const {
	return mPlaybackDevice;
}

void SettingsCore::setPlaybackDevice(const QVariantMap &device) {
	if (mPlaybackDevice.value("id") == device.value("id")) return;
	mPlaybackDevice = device;
	emit playbackDeviceChanged(device);
	markEdited(true);
}

QVariantMap SettingsCore::getRingerDevice() const {
	return mRingerDevice;
}

void SettingsCore::setRingerDevice(const QVariantMap &device) {
	if (mRingerDevice.value("id") == device.value("id")) return;
	// An empty map here is also the sign that the sound devices were not read yet: writeIntoModel,
	// undo and reloadSettings test for it.
	mRingerDevice = device;
	emit ringerDeviceChanged(device);
	// Unlike the other two sound devices, a ringer change ignores mAutoSaved and counts as an
	// edit.
	markEdited(false);
}

QString SettingsCore::getCallForwardToAddress() const {
	return mCallForwardToAddress;
}

void SettingsCore::setCallForwardToAddress(const QString &address) {
	if (!store(mCallForwardToAddress, address)) return;
	emit callForwardToAddressChanged();
	markEdited(false);
}

bool SettingsCore::getIpv6Enabled() const {
	return mIpv6Enabled;
}

void SettingsCore::setIpv6Enabled(bool enabled) {
	if (!store(mIpv6Enabled, enabled)) return;
	emit ipv6EnabledChanged();
	markEdited(false);
}

bool SettingsCore::getHideFps() const {
	return mHideFps;
}

void SettingsCore::setHideFps(bool hide) {
	if (!store(mHideFps, hide)) return;
	emit hideFpsChanged();
	markEdited(false);
}

bool SettingsCore::getAutoStart() const {
	return mAutoStart;
}

void SettingsCore::setAutoStart(bool autoStart) {
	// No signal is sent here, so applying a value from the model, by undo for one, does not
	// announce a choice the user has not saved.
	if (store(mAutoStart, autoStart)) markEdited(false);
}

QVariantMap SettingsCore::getConferenceLayout() const {
	return mConferenceLayout;
}

void SettingsCore::setConferenceLayout(const QVariantMap &layout) {
	if (mConferenceLayout.value("id") == layout.value("id")) return;
	mConferenceLayout = layout;
	emit conferenceLayoutChanged();
	markEdited(true);
}

QVariantMap SettingsCore::getMediaEncryption() const {
	return mMediaEncryption;
}

void SettingsCore::setMediaEncryption(const QVariantMap &encryption) {
	if (!store(mMediaEncryption, encryption)) return;
	emit mediaEncryptionChanged();
	markEdited(false);
}

bool SettingsCore::isMediaEncryptionMandatory() const {
	return mMediaEncryptionMandatory;
}

void SettingsCore::setMediaEncryptionMandatory(bool mandatory) {
	if (!store(mMediaEncryptionMandatory, mandatory)) return;
	emit mediaEncryptionMandatoryChanged(mandatory);
	markEdited(false);
}

bool SettingsCore::getCreateEndToEndEncryptedMeetingsAndGroupCalls() const {
	return mCreateEndToEndEncryptedMeetingsAndGroupCalls;
}

void SettingsCore::setCreateEndToEndEncryptedMeetingsAndGroupCalls(bool enabled) {
	if (!store(mCreateEndToEndEncryptedMeetingsAndGroupCalls, enabled)) return;
	emit createEndToEndEncryptedMeetingsAndGroupCallsChanged(enabled);
	markEdited(false);
}

QString SettingsCore::getVideoDevice() const {
	return mVideoDevice;
}

void SettingsCore::setVideoDevice(const QString &device) {
	if (!store(mVideoDevice, device)) return;
	emit videoDeviceChanged();
	markEdited(true);
}

bool SettingsCore::getLogsEnabled() const {
	return mLogsEnabled;
}

void SettingsCore::setLogsEnabled(bool enabled) {
	if (!store(mLogsEnabled, enabled)) return;
	emit logsEnabledChanged();
	markEdited(false);
}

bool SettingsCore::getFullLogsEnabled() const {
	return mFullLogsEnabled;
}

void SettingsCore::setFullLogsEnabled(bool enabled) {
	if (!store(mFullLogsEnabled, enabled)) return;
	emit fullLogsEnabledChanged();
	markEdited(false);
}

bool SettingsCore::getCrashReporterEnabled() const {
	return mCrashReporterEnabled;
}

void SettingsCore::setCrashReporterEnabled(bool enabled) {
	// Save writes the logs switch in place of this value, which is kept for the getter.
	if (!store(mCrashReporterEnabled, enabled)) return;
	emit crashReporterEnabledChanged();
	markEdited(false);
}

QString SettingsCore::getRingtonePath() const {
	return mRingtonePath;
}

QString SettingsCore::getRingtoneFileName() const {
	return mRingtoneFileName;
}

QString SettingsCore::getRingtoneFolder() const {
	return mRingtoneFolder;
}

// Both fields follow from mRingtonePath, so each change of the path must be followed by this call.
void SettingsCore::deriveRingtoneFields() {
	const QFileInfo file(mRingtonePath);
	if (file.exists()) {
		mRingtoneFileName = file.fileName();
		mRingtoneFolder = file.absolutePath();
		return;
	}
	const int slash = mRingtonePath.lastIndexOf('/');
	// For a file that is not there, the text is split at the last slash: "/sounds/ring.wav" has it
	// at 7, so the name is "ring.wav" and the folder "/sounds". Without a slash both fields hold
	// the whole path.
	mRingtoneFileName = slash < 0 ? mRingtonePath : mRingtonePath.mid(slash + 1);
	mRingtoneFolder = slash < 0 ? mRingtonePath : mRingtonePath.left(slash);
}

void SettingsCore::setRingtone(const QString &path) {
	if (!store(mRingtonePath, path)) return;
	// Done before the signal, which stands for path, name and folder together: a slot must find
	// all three up to date.
	deriveRingtoneFields();
	emit ringtoneChanged();
	markEdited(false);
}

void SettingsCore::setRingtoneFolder(const QString &folder) {
	// Changes the folder alone: the path stays, so no edit is marked, and the next new path
	// replaces this folder.
	if (store(mRingtoneFolder, folder)) emit ringtoneChanged();
}

// ---- lists, live state and local values

QVariantList SettingsCore::getCaptureDevices() const {
	return mCaptureDevices;
}

void SettingsCore::setCaptureDevices(const QVariantList &devices) {
	// Not compared first: each list received is signalled, even an equal one. Lists of available
	// devices are no user choice, so they mark no edit.
	mCaptureDevices = devices;
	emit captureDevicesChanged(devices);
}

QVariantList SettingsCore::getPlaybackDevices() const {
	return mPlaybackDevices;
}

void SettingsCore::setPlaybackDevices(const QVariantList &devices) {
	mPlaybackDevices = devices;
	emit playbackDevicesChanged(devices);
}

QVariantList SettingsCore::getRingerDevices() const {
	return mRingerDevices;
}

void SettingsCore::setRingerDevices(const QVariantList &devices) {
	mRingerDevices = devices;
	emit ringerDevicesChanged(devices);
}

QVariantList SettingsCore::getConferenceLayouts() const {
	return mConferenceLayouts;
}

void SettingsCore::setConferenceLayouts(const QVariantList &layouts) {
	// Signalled only when different, since undo passes the list through here even if nothing
	// changed.
	if (store(mConferenceLayouts, layouts)) emit conferenceLayoutsChanged(layouts);
}

QVariantList SettingsCore::getMediaEncryptions() const {
	return mMediaEncryptions;
}

void SettingsCore::setMediaEncryptions(const QVariantList &encryptions) {
	if (store(mMediaEncryptions, encryptions)) emit mediaEncryptionsChanged(encryptions);
}

QStringList SettingsCore::getVideoDevices() const {
	return mVideoDevices;
}

void SettingsCore::setVideoDevices(const QStringList &devices) {
	if (store(mVideoDevices, devices)) emit videoDevicesChanged();
}

int SettingsCore::getVideoDeviceIndex() const {
	// Gives -1 when the chosen device is not in the list, for example a camera that was unplugged.
	return mVideoDevices.indexOf(mVideoDevice);
}

bool SettingsCore::getCaptureGraphRunning() const {
	return mCaptureGraphRunning;
}

int SettingsCore::getEchoCancellationCalibration() const {
	return mEchoCancellationCalibration;
}

float SettingsCore::getMicVolume() const {
	return mMicVolume;
}

void SettingsCore::setMicVolume(float volume) {
	if (volume == float(mMicVolume)) return;
	// The fraction is dropped: 12.7 is kept and announced as 12.
	mMicVolume = int(volume);
	emit micVolumeChanged(mMicVolume);
}

QString SettingsCore::getLogsEmail() const {
	return mLogsEmail;
}

QString SettingsCore::getLogsFolder() const {
	return mLogsFolder;
}

void SettingsCore::setLogsFolder(const QString &folder) {
	if (!store(mLogsFolder, folder)) return;
	emit logsFolderChanged(folder);
	markEdited(false);
}

bool SettingsCore::getShowAccountDevices() const {
	return mShowAccountDevices;
}

void SettingsCore::setShowAccountDevices(bool show) {
	// Derived from the default account and not chosen by the user, so there is no edit mark.
	if (store(mShowAccountDevices, show)) emit showAccountDevicesChanged(show);
}

int SettingsCore::getShortcutCount() const {
	return mShortcutCount;
}

void SettingsCore::setShortcutCount(int count) {
	// The shortcuts, like their count, are not written by writeIntoModel, so a change here leaves
	// the saved state alone.
	if (store(mShortcutCount, count)) emit shortcutCountChanged();
}

QVariantList SettingsCore::getShortcuts() const {
	return mShortcuts;
}

void SettingsCore::setShortcuts(const QVariantList &shortcuts) {
	if (store(mShortcuts, shortcuts)) emit shortcutsChanged();
}

int SettingsCore::getCardDAVMinCharForResearch() const {
	return mCardDAVMinCharForResearch;
}

void SettingsCore::setCardDAVMinCharForResearch(int min) {
	// Reached through reset when undo restores the value; it marks no edit, as writeIntoModel does
	// not write it.
	if (store(mCardDAVMinCharForResearch, min)) emit cardDAVMinCharForResearchChanged(min);
}

QFont SettingsCore::getEmojiFont() const {
	return mEmojiFont;
}

QFont SettingsCore::getTextMessageFont() const {
	return mTextMessageFont;
}

bool SettingsCore::isCheckForUpdateAvailable() const {
	return mIsCheckForUpdateAvailable;
}

bool SettingsCore::autoCheckForUpdateOnStart() const {
	return mAutoCheckForUpdateOnStart;
}
