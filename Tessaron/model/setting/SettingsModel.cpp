#include "SettingsModel.hpp"

#include <QMutex>
#include <QThread>

#include <tessaron/account.hh>
#include <tessaron/audio-device.hh>

#include "SimpleCaptureGraph.hpp"
#include "model/core/CoreModel.hpp"
#include "model/logger/LoggerModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/Thread.hpp"

const std::string SettingsModel::UiSection("ui");
const std::string SettingsModel::AppSection("app");
const std::string SettingsModel::CardDAVSection("carddav_0");

namespace {
// The GUI thread copies the singleton while the engine thread may release it at its end.
QMutex gSettingsModelMutex;
std::shared_ptr<SettingsModel> gSettingsModel;
} // namespace

std::shared_ptr<SettingsModel> SettingsModel::create() {
	if (auto model = getInstance()) return model;
	auto model = std::make_shared<SettingsModel>();
	QMutexLocker locker(&gSettingsModelMutex);
	if (!gSettingsModel) gSettingsModel = model;
	return gSettingsModel;
}

std::shared_ptr<SettingsModel> SettingsModel::getInstance() {
	QMutexLocker locker(&gSettingsModelMutex);
	return gSettingsModel;
}

SettingsModel::SettingsModel() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto coreModel = CoreModel::getInstance();
	// When the engine thread ends, the model goes with its last holder; a later create() builds a new one.
	connect(coreModel->thread(), &QThread::finished, this, []() {
		std::shared_ptr<SettingsModel> released;
		QMutexLocker locker(&gSettingsModelMutex);
		released.swap(gSettingsModel);
	});
	mConfig = coreModel->getCore()->getConfig();
	coreModel->getLogger()->applyConfig(mConfig);
	// Do-not-disturb stored on: the engine is put back into it (tones off, no ringing).
	if (dndEnabled()) enableDnd(true);

	// A restart brings a new engine core with a configuration object of its own: the settings are read and
	// written there from its first state on, whatever becomes of a provisioning, so that no change goes to a
	// configuration that the engine no longer saves.
	connect(coreModel.get(), &CoreModel::globalStateChanged, this,
	        [this](const std::shared_ptr<tessaron::Core> &core, tessaron::GlobalState state, const std::string &) {
		        mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		        if (core) mConfig = core->getConfig();
		        if (state == tessaron::GlobalState::On) notifyConfigReady();
	        });
	connect(coreModel.get(), &CoreModel::configuringStatus, this,
	        [this](const std::shared_ptr<tessaron::Core> &, tessaron::ConfiguringState status, const std::string &) {
		        mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		        if (status == tessaron::ConfiguringState::Successful) notifyConfigReady();
	        });
	connect(coreModel.get(), &CoreModel::defaultAccountChanged, this,
	        [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::Account> &account) {
		        mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		        applyMeetingsSwitch(account);
	        });
	applyMeetingsSwitch(coreModel->getCore()->getDefaultAccount());
	// A call takes the devices: the microphone test gives way and comes back when the last call ends.
	connect(coreModel.get(), &CoreModel::firstCallStarted, this, [this]() {
		// A notice that comes after its call already ended leaves the test running.
		if (getIsInCall()) deleteCaptureGraph();
	});
	connect(coreModel.get(), &CoreModel::lastCallEnded, this, [this]() {
		if (mCaptureGraphListenerCount > 0 && !mSimpleCaptureGraph) createCaptureGraph();
	});
	connect(coreModel.get(), &CoreModel::audioDevicesListUpdated, this,
	        [this](const std::shared_ptr<tessaron::Core> &) {
		        qInfo().noquote() << log().arg("audio device list updated");
		        updateCallSettings();
	        });
	connect(coreModel.get(), &CoreModel::audioDeviceChanged, this,
	        [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::AudioDevice> &device) {
		        qInfo().noquote() << log().arg("audio device changed");
		        if (device)
			        qInfo().noquote() << log().arg("device :") << Utils::coreStringToAppString(device->getDeviceName());
	        });
}

SettingsModel::~SettingsModel() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	mConfig.reset();
}

bool SettingsModel::isReadOnly(const std::string &section, const std::string &name) const {
	return mConfig->isLocked(section, name);
}

std::string SettingsModel::getEntryFullName(const std::string &section, const std::string &name) const {
	return isReadOnly(section, name) ? name + "/readonly" : name;
}

void SettingsModel::notifyConfigReady() {
	emit disableChatFeatureChanged(getDisableChatFeature());
	emit disableMeetingsFeatureChanged(getDisableMeetingsFeature());
	emit hideSettingsChanged(getHideSettings());
	emit hideAccountSettingsChanged(getHideAccountSettings());
	emit hideFpsChanged(getHideFps());
	emit disableCallRecordingsChanged(getDisableCallRecordings());
	emit assistantHideCreateAccountChanged(getAssistantHideCreateAccount());
	emit assistantDisableQrCodeChanged(getAssistantDisableQrCode());
	emit assistantHideThirdPartyAccountChanged(getAssistantHideThirdPartyAccount());
	emit hideSipAddressesChanged(getHideSipAddresses());
	emit darkModeAllowedChanged(getDarkModeAllowed());
	emit assistantGoDirectlyToThirdPartySipAccountLoginChanged(getAssistantGoDirectlyToThirdPartySipAccountLogin());
	emit assistantThirdPartySipAccountDomainChanged(getAssistantThirdPartySipAccountDomain());
	emit assistantThirdPartySipAccountTransportChanged(getAssistantThirdPartySipAccountTransport());
	emit autoStartChanged(getAutoStart());
	emit exitOnCloseChanged(getExitOnClose());
	emit syncLdapContactsChanged(getSyncLdapContacts());
	emit configLocaleChanged(getConfigLocale());
	emit downloadFolderChanged(getDownloadFolder());
	emit fileTransferServerUrlChanged(getFileTransferServerUrl());
	emit shortcutCountChanged(getShortcutCount());
	emit shortcutsChanged(getShortcuts());
	emit usernameOnlyForLdapLookupsInCallsChanged(getUsernameOnlyForLdapLookupsInCalls());
	emit usernameOnlyForCardDAVLookupsInCallsChanged(getUsernameOnlyForCardDAVLookupsInCalls());
	emit commandLineChanged(getCommandLine());
	emit disableCommandLineChanged(getDisableCommandLine());
	emit themeMainColorChanged(getThemeMainColor());
	emit themeAboutPictureUrlChanged(getThemeAboutPictureUrl());
}

void SettingsModel::flushConfig() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mConfig->sync() != 0) qWarning().noquote() << log().arg("The configuration file could not be written");
}

bool SettingsModel::getVfsEncrypted() const {
	return false;
}

void SettingsModel::applyMeetingsSwitch(const std::shared_ptr<tessaron::Account> &account) {
	if (!account) return;
	const bool hasFactory = account->getParams()->getAudioVideoConferenceFactoryAddress() != nullptr;
	const bool disabled = getDisableMeetingsFeature();
	if (!disabled && !hasFactory)
		setDisableMeetingsFeature(true);
	else if (disabled && hasFactory)
		setDisableMeetingsFeature(false);
}

std::shared_ptr<tessaron::Core> SettingsModel::getCore() const {
	auto coreModel = CoreModel::getInstance();
	return coreModel ? coreModel->getCore() : nullptr;
}
