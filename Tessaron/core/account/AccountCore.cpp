/*
 * Mirrors one engine account for QML: the object lives in the GUI thread and talks to its
 * AccountModel in the engine thread. The constructor copies the first values, then setSelf wires
 * both directions: model signals enter through toCore, interface requests leave as signals
 * starting with l and pass through toModel. Values such as the picture or the display name change
 * here when the model reports them, not when they are requested. Connection parameters are
 * buffered instead: mParameters holds the edited set and mEngineParameters the engine's, save
 * writes the edits and undo reads the engine's values back.
 */
#include "AccountCore.hpp"

#include <QJSEngine>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/config.hh>
#include <tessaron/core.hh>
#include <tessaron/dial-plan.hh>
#include <tessaron/factory.hh>

#include "core/App.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/account/AccountModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
// A missing address gives an empty string, so the optional servers read in the constructor need no
// null checks of their own.
QString fullForm(const std::shared_ptr<const tessaron::Address> &address) {
	return address ? Utils::coreStringToAppString(address->asString()) : QString();
}
} // namespace

// Runs in the engine thread, because the constructor reads the engine account. setSelf comes last:
// it needs the finished shared pointer, which does not exist yet inside the constructor. The last
// reference hands the object to deferDeletion instead of deleting it on the spot.
QSharedPointer<AccountCore> AccountCore::create(const std::shared_ptr<tessaron::Account> &account) {
	QSharedPointer<AccountCore> core(new AccountCore(account), &deferDeletion);
	core->moveToThread(App::getInstance()->thread());
	core->setSelf(core);
	return core;
}

// Copies everything QML may ask for, so that the getters can answer in the GUI thread without
// touching an engine object. No signal is relayed yet; changes are followed from setSelf on.
AccountCore::AccountCore(const std::shared_ptr<tessaron::Account> &account) : QObject(nullptr) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	mustBeInTessaronThread(getClassName());
	auto coreModel = CoreModel::getInstance();
	// Without a core the account does not count as the default one, and the stored presence
	// settings further down are not read.
	auto core = coreModel ? coreModel->getCore() : nullptr;

	mContactAddress = Utils::uriOnly(account->getContactAddress());
	// The parameters are cloned because a missing display name may have to be written into them;
	// the change reaches the account through setParams.
	auto params = account->getParams()->clone();
	const auto identity = params->getIdentityAddress();
	mIdentityAddress = Utils::uriOnly(identity);
	mPictureUri = Utils::coreStringToAppString(params->getPictureUri());
	mRegistrationState = TessaronEnums::fromTessaron(account->getState());
	mIsDefaultAccount = core && core->getDefaultAccount() == account;
	// For example, 2 missed calls and 3 unread messages give 5, the same sum that
	// onUnreadNotificationsChanged makes later.
	mUnreadNotifications = account->getMissedCallsCount() + account->getUnreadChatMessageCount();
	mDisplayName = identity ? Utils::coreStringToAppString(identity->getDisplayName()) : QString();
	// An account without an identity address keeps an empty name, as there is nothing to derive
	// one from.
	if (mDisplayName.isEmpty() && identity) {
		// Every account shows a name: the one the naming rules give becomes its identity's display name.
		mDisplayName = ToolModel::getDisplayName(identity);
		// The identity is cloned as well, so the address the account is using is not altered in
		// place.
		auto named = identity->clone();
		named->setDisplayName(Utils::appStringToCoreString(mDisplayName));
		params->setIdentityAddress(named);
		account->setParams(params);
	}
	mPublishEnabled = params->publishEnabled();
	mRegisterEnabled = params->registerEnabled();

	mParameters.mwiServerAddress = fullForm(params->getMwiServerAddress());
	mTransports = {QStringLiteral("UDP"), QStringLiteral("TCP"), QStringLiteral("TLS"), QStringLiteral("DTLS")};
	mParameters.transport = TessaronEnums::toString(params->getTransport());
	mParameters.registrarUri = fullForm(params->getServerAddress());
	const auto routes = params->getRoutesAddresses();
	// The first route stands for the outbound proxy; further routes are not shown.
	mParameters.outboundProxyUri = routes.empty() ? QString() : fullForm(routes.front());
	auto natPolicy = params->getNatPolicy();
	// An account without a NAT policy shows the defaults of a new one. That policy is read here
	// and not set on the account.
	if (!natPolicy && account->getCore()) natPolicy = account->getCore()->createNatPolicy();
	if (natPolicy) {
		mParameters.stunServer = Utils::coreStringToAppString(natPolicy->getStunServer());
		mParameters.iceEnabled = natPolicy->iceEnabled();
	}
	mParameters.avpfEnabled = account->avpfEnabled();
	mParameters.bundleModeEnabled = params->rtpBundleEnabled();
	mParameters.expire = params->getExpires();
	mParameters.conferenceFactoryAddress = fullForm(params->getConferenceFactoryAddress());
	mParameters.audioVideoConferenceFactoryAddress = fullForm(params->getAudioVideoConferenceFactoryAddress());
	mParameters.veskServerUrl = Utils::coreStringToAppString(params->getVeskServerUrl());
	mParameters.ccmpServerUrl = Utils::coreStringToAppString(params->getCcmpServerUrl());

	mAccountModel = Utils::makeQObject_ptr<AccountModel>(account);
	mAccountModel->setSelf(mAccountModel);
	// Asked once and kept, since the question belongs to the engine thread and getHasDeviceService
	// answers in the GUI thread.
	mHasDeviceService = mAccountModel->hasAccountManagerService();

	if (core) {
		auto config = core->getConfig();
		// These settings are kept in a configuration section of the account's own. A missing key
		// gives an empty presence name, an empty note and a note limit of 140.
		const std::string section = ToolModel::configAccountSection(account);
		mExplicitPresence = TessaronEnums::fromString(
		    Utils::coreStringToAppString(config->getString(section, "explicit_presence", "")));
		mPresenceNote = Utils::coreStringToAppString(config->getString(section, "presence_note", ""));
		mMaxPresenceNoteSize = config->getInt(section, "max_presence_note_size", 140);
	}
	mPresence = mAccountModel->getPresence();
	mNotificationsAllowed = mAccountModel->getNotificationsSwitch();

	readDialPlans(account);
	mParameters.voicemailAddress = fullForm(params->getVoicemailAddress());
	// The TURN and keyring values come from the model and not from the account's parameters. The
	// password itself is not copied, just whether one is known.
	mParameters.turnServer = mAccountModel->getTurnServer();
	mParameters.turnUsername = mAccountModel->getTurnUsername();
	mParameters.turnPasswordKnown = mAccountModel->getTurnPasswordKnown();
	mParameters.keyringError = mAccountModel->getKeyringError();
	mParameters.keyringLocked = mAccountModel->getKeyringLocked();
	// Both sets start equal. save later compares the edited one with this one, so it has to be
	// taken after the last parameter is read.
	mEngineParameters = mParameters;
	mVoicemailCount = mAccountModel->getVoicemailCount();
	mShowMwi = mAccountModel->getShowMwi();
}

// The model is asked to drop its listener while it is still held. The connections go before the
// model, so a relay that runs late finds its weak reference empty and does nothing.
AccountCore::~AccountCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	if (mAccountModel) emit mAccountModel->removeListener();
	mAccountModelConnection = nullptr;
	mCoreModelConnection = nullptr;
	mAccountModel = nullptr;
}

// Fills the list QML chooses from and finds the account's current entry. The list starts with a
// blank entry meaning no dial plan, so each plan sits one place after its index in the factory's
// list: factory plan 0 is entry 1. setSelf corrects for this shift in both directions.
void AccountCore::readDialPlans(const std::shared_ptr<tessaron::Account> &account) {
	const QVariantMap none = Utils::createDialPlanVariant(QString(), QStringLiteral(" "));
	mDialPlans.append(none);
	mDialPlan = none;
	const std::string prefix = account->getParams()->getInternationalPrefix();
	for (const auto &plan : tessaron::Factory::get()->getDialPlans()) {
		const QVariantMap entry =
		    Utils::createDialPlanVariant(Utils::coreStringToAppString(plan->getFlag()),
		                                 Utils::coreStringToAppString(plan->getCountry()) + QStringLiteral(" | +") +
		                                     Utils::coreStringToAppString(plan->getCountryCallingCode()));
		mDialPlans.append(entry);
		// The search does not stop at a match: when several countries share a calling code, as
		// with +1, the last of them is selected. A prefix that matches no plan leaves the blank
		// entry selected.
		if (prefix == plan->getCountryCallingCode()) mDialPlan = entry;
	}
}

// Connects both directions once the object is shared. The constructor must have set mAccountModel
// and mDialPlans before, since both are used here.
void AccountCore::setSelf(QSharedPointer<AccountCore> me) {
	mAccountModelConnection = SafeConnection<AccountCore, AccountModel>::create(me, mAccountModel);
	mCoreModelConnection = SafeConnection<AccountCore, CoreModel>::create(me, CoreModel::getInstance());
	// The relays run in the engine thread, possibly while the object goes away in the GUI thread: they reach
	// the connection through a weak reference, never through the object's members.
	QWeakPointer<SafeConnection<AccountCore, AccountModel>> connection = mAccountModelConnection;
	// Runs an update in the GUI thread, or drops it when the connection is gone. toModel does the
	// same towards the engine thread.
	auto toCore = [connection](auto &&update) {
		if (auto locked = connection.toStrongRef()) locked->invokeToCore(std::forward<decltype(update)>(update));
	};
	auto toModel = [connection](auto &&call) {
		if (auto locked = connection.toStrongRef()) locked->invokeToModel(std::forward<decltype(call)>(call));
	};
	auto &model = mAccountModelConnection;

	// ---- engine side to interface
	model->makeConnectToModel(&AccountModel::registrationStateChanged,
	                          [this, toCore](const std::shared_ptr<tessaron::Account> &,
	                                         tessaron::RegistrationState state, const std::string &message) {
		                          // State and message are converted in the engine thread, so the
		                          // queued update carries application types and no engine object.
		                          const auto appState = TessaronEnums::fromTessaron(state);
		                          const QString text = Utils::coreStringToAppString(message);
		                          toCore([this, appState, text]() { onRegistrationStateChanged(appState, text); });
	                          });
	model->makeConnectToModel(&AccountModel::conferenceInformationUpdated,
	                          [this, toCore]() { toCore([this]() { emit conferenceInformationUpdated(); }); });
	model->makeConnectToModel(&AccountModel::defaultAccountChanged, [this, toCore](bool isDefault) {
		toCore([this, isDefault]() { onDefaultAccountChanged(isDefault); });
	});
	model->makeConnectToModel(&AccountModel::pictureUriChanged,
	                          [this, toCore](QString uri) { toCore([this, uri]() { onPictureUriChanged(uri); }); });
	model->makeConnectToModel(&AccountModel::displayNameChanged, [this, toCore](QString displayName) {
		toCore([this, displayName]() { onDisplayNameChanged(displayName); });
	});
	model->makeConnectToModel(&AccountModel::unreadNotificationsChanged, [this, toCore](int unreadMessages,
	                                                                                    int unreadCalls) {
		toCore([this, unreadMessages, unreadCalls]() { onUnreadNotificationsChanged(unreadMessages, unreadCalls); });
	});
	// The list is captured by value because this handler runs in the engine thread, while the
	// member belongs to the GUI thread.
	model->makeConnectToModel(&AccountModel::dialPlanChanged, [this, toCore, dialPlans = mDialPlans](int index) {
		// The model counts without the blank entry: its index 2 is entry 3 here, and -1 is entry
		// 0, no dial plan. An index outside the list gives an empty map instead of reading past
		// the end.
		const QVariantMap entry =
		    index + 1 >= 0 && index + 1 < dialPlans.size() ? dialPlans.at(index + 1).toMap() : QVariantMap();
		toCore([this, entry]() { onDialPlanChanged(entry); });
	});
	model->makeConnectToModel(&AccountModel::registerEnabledChanged, [this, toCore](bool enabled) {
		toCore([this, enabled]() { onRegisterEnabledChanged(enabled); });
	});
	model->makeConnectToModel(&AccountModel::notificationsAllowedChanged, [this, toCore](bool value) {
		toCore([this, value]() { onNotificationsAllowedChanged(value); });
	});
	model->makeConnectToModel(&AccountModel::removed, [this, toCore]() { toCore([this]() { emit removed(); }); });
	model->makeConnectToModel(
	    &AccountModel::presenceChanged, [this, toCore](TessaronEnums::Presence presence, bool userInitiated) {
		    toCore([this, presence, userInitiated]() { onPresenceChanged(presence, userInitiated); });
	    });
	model->makeConnectToModel(&AccountModel::keyringChanged, [this, toCore]() {
		// The capture is evaluated when the inner lambda is created, so the model is read here in
		// the engine thread and the GUI thread gets plain values.
		toCore([this, values = AccountParameters::read(*mAccountModel)]() { onKeyringChanged(values); });
	});
	model->makeConnectToModel(&AccountModel::voicemailCountChanged, [this, toCore](int count) {
		// Unlike setVoicemailCount, this update has no comparison and signals even when the count
		// is the same.
		toCore([this, count]() {
			mVoicemailCount = count;
			emit voicemailCountChanged();
		});
	});
	model->makeConnectToModel(&AccountModel::showMwiChanged, [this, toCore](bool show) {
		toCore([this, show]() {
			mShowMwi = show;
			emit showMwiChanged();
		});
	});
	model->makeConnectToModel(&AccountModel::setValueFailed, [this, toCore](QString error) {
		toCore([this, error]() { emit setValueFailed(error); });
	});

	// The parameters the engine side applied.
	auto relay = [this, &model, toCore](auto signal, auto field, void (AccountCore::*changed)()) {
		// Serves the model signals whose single argument already has the field's type. The field
		// and the signal to emit travel as member pointers, the value as a copy. Transport and the
		// audio-video factory address are connected by hand, since one needs a conversion and the
		// other a further step.
		model->makeConnectToModel(signal, [this, toCore, field, changed](auto value) {
			toCore([this, field, changed, value]() { onParameterChanged(field, value, changed); });
		});
	};
	relay(&AccountModel::mwiServerAddressChanged, &AccountParameters::mwiServerAddress,
	      &AccountCore::mwiServerAddressChanged);
	model->makeConnectToModel(&AccountModel::transportChanged, [this, toCore](tessaron::TransportType transport) {
		// The engine reports an enumerator while the buffer holds the text shown in QML, so it is
		// converted before the comparison.
		const QString text = TessaronEnums::toString(transport);
		toCore([this, text]() {
			onParameterChanged(&AccountParameters::transport, text, &AccountCore::transportChanged);
		});
	});
	relay(&AccountModel::registrarUriChanged, &AccountParameters::registrarUri, &AccountCore::registrarUriChanged);
	relay(&AccountModel::outboundProxyUriChanged, &AccountParameters::outboundProxyUri,
	      &AccountCore::outboundProxyUriChanged);
	relay(&AccountModel::stunServerChanged, &AccountParameters::stunServer, &AccountCore::stunServerChanged);
	relay(&AccountModel::iceEnabledChanged, &AccountParameters::iceEnabled, &AccountCore::iceEnabledChanged);
	relay(&AccountModel::turnServerChanged, &AccountParameters::turnServer, &AccountCore::turnServerChanged);
	relay(&AccountModel::turnUsernameChanged, &AccountParameters::turnUsername, &AccountCore::turnUsernameChanged);
	relay(&AccountModel::avpfEnabledChanged, &AccountParameters::avpfEnabled, &AccountCore::avpfEnabledChanged);
	relay(&AccountModel::bundleModeEnabledChanged, &AccountParameters::bundleModeEnabled,
	      &AccountCore::bundleModeEnabledChanged);
	relay(&AccountModel::expireChanged, &AccountParameters::expire, &AccountCore::expireChanged);
	relay(&AccountModel::conferenceFactoryAddressChanged, &AccountParameters::conferenceFactoryAddress,
	      &AccountCore::conferenceFactoryAddressChanged);
	model->makeConnectToModel(&AccountModel::audioVideoConferenceFactoryAddressChanged, [this, toCore](QString value) {
		toCore([this, value]() {
			onParameterChanged(&AccountParameters::audioVideoConferenceFactoryAddress, value,
			                   &AccountCore::audioVideoConferenceFactoryAddressChanged);
			// This address also decides whether meetings are offered, so the rule is applied
			// whenever the engine reports it.
			applyMeetingsRule(value);
		});
	});
	relay(&AccountModel::veskServerUrlChanged, &AccountParameters::veskServerUrl, &AccountCore::veskServerUrlChanged);
	relay(&AccountModel::ccmpServerUrlChanged, &AccountParameters::ccmpServerUrl, &AccountCore::ccmpServerUrlChanged);
	relay(&AccountModel::voicemailAddressChanged, &AccountParameters::voicemailAddress,
	      &AccountCore::voicemailAddressChanged);

	// Reading any conversation may change the count of every account.
	std::weak_ptr<AccountModel> weakModel = mAccountModel;
	// The handler belongs to CoreModel's signal, which concerns all accounts; the weak reference
	// keeps it from holding this account's model alive.
	mCoreModelConnection->makeConnectToModel(&CoreModel::messageReadInChatRoom, [weakModel]() {
		if (auto accountModel = weakModel.lock()) accountModel->refreshUnreadNotifications();
	});

	// ---- interface to engine side
	model->makeConnectToCore(&AccountCore::lSetPictureUri, [this, toModel](QString uri) {
		// The requests below share one pattern: an l signal is caught in the GUI thread, its
		// arguments are copied, and the model is called in the engine thread. What the model makes
		// of it returns through the relays above.
		toModel([this, uri]() { mAccountModel->setPictureUri(uri); });
	});
	model->makeConnectToCore(&AccountCore::lSetDefaultAccount,
	                         [this, toModel]() { toModel([this]() { mAccountModel->setDefault(); }); });
	model->makeConnectToCore(&AccountCore::lResetMissedCalls,
	                         [this, toModel]() { toModel([this]() { mAccountModel->resetMissedCallsCount(); }); });
	model->makeConnectToCore(&AccountCore::lResetUnreadMessages,
	                         [this, toModel]() { toModel([this]() { mAccountModel->markChatRoomsAsRead(); }); });
	model->makeConnectToCore(&AccountCore::lRefreshNotifications,
	                         [this, toModel]() { toModel([this]() { mAccountModel->refreshUnreadNotifications(); }); });
	model->makeConnectToCore(&AccountCore::lSetDisplayName, [this, toModel](QString displayName) {
		toModel([this, displayName]() { mAccountModel->setDisplayName(displayName); });
	});
	model->makeConnectToCore(&AccountCore::lSetDialPlan, [this, toModel](QVariantMap dialPlan) {
		// The index is looked up here in the GUI thread, where mDialPlans may be read.
		const int index = getDialPlanIndex(dialPlan);
		if (index < 0) {
			qWarning().noquote() << log().arg(QStringLiteral("Not a dial plan of the account, ignored"));
			return;
		}
		// Takes the blank entry off the count again: entry 3 becomes the model's 2, and entry 0
		// becomes -1 for no dial plan.
		toModel([this, index]() { mAccountModel->setDialPlan(index - 1); });
	});
	model->makeConnectToCore(&AccountCore::lSetRegisterEnabled, [this, toModel](bool enabled) {
		toModel([this, enabled]() { mAccountModel->setRegisterEnabled(enabled); });
	});
	model->makeConnectToCore(&AccountCore::lSetNotificationsAllowed, [this, toModel](bool value) {
		toModel([this, value]() { mAccountModel->setNotificationsAllowed(value); });
	});
	model->makeConnectToCore(&AccountCore::lSetPresence,
	                         [this, toModel](TessaronEnums::Presence presence, bool userInitiated, bool resetToAuto) {
		                         // The note is copied in the GUI thread, so the engine thread does
		                         // not read a member that may change meanwhile.
		                         const QString note = mPresenceNote;
		                         toModel([this, presence, userInitiated, resetToAuto, note]() {
			                         mAccountModel->setPresence(presence, userInitiated, resetToAuto, note);
		                         });
	                         });
	model->makeConnectToCore(&AccountCore::lResetToAutomaticPresence,
	                         [this, toModel](bool userInitiated, bool resetToAuto) {
		                         // The presence is not an argument here, because the number of
		                         // calls that decides it can be asked in the engine thread alone.
		                         const QString note = mPresenceNote;
		                         toModel([this, userInitiated, resetToAuto, note]() {
			                         auto coreModel = CoreModel::getInstance();
			                         auto core = coreModel ? coreModel->getCore() : nullptr;
			                         if (!core) return;
			                         // While a call goes on the automatic presence is busy.
			                         const auto presence = core->getCallsNb() != 0 ? TessaronEnums::Presence::Busy
			                                                                       : TessaronEnums::Presence::Online;
			                         mAccountModel->setPresence(presence, userInitiated, resetToAuto, note);
		                         });
	                         });
}

// Other objects reach the engine side of the account through this pointer: AccountDeviceList
// fetches it in the GUI thread and uses it in the engine thread.
const std::shared_ptr<AccountModel> &AccountCore::getModel() const {
	return mAccountModel;
}

// ---- values the engine keeps

QString AccountCore::getContactAddress() const {
	return mContactAddress;
}

QString AccountCore::getIdentityAddress() const {
	return mIdentityAddress;
}

QString AccountCore::getPictureUri() const {
	return mPictureUri;
}

// This is just a request: getPictureUri keeps returning the old value until the model reports the
// new one to onPictureUriChanged.
void AccountCore::setPictureUri(const QString &uri) {
	emit lSetPictureUri(uri);
}

// An unchanged value emits nothing, so QML does not evaluate its bindings again. The other
// handlers and setters that begin with such a comparison do the same.
void AccountCore::onPictureUriChanged(const QString &uri) {
	if (uri == mPictureUri) return;
	mPictureUri = uri;
	emit pictureUriChanged();
}

TessaronEnums::RegistrationState AccountCore::getRegistrationState() const {
	return mRegistrationState;
}

// There is no comparison with the old state: the same state can come with another message, and
// that message travels in the signal alone.
void AccountCore::onRegistrationStateChanged(TessaronEnums::RegistrationState state, const QString &message) {
	mRegistrationState = state;
	qDebug().noquote() << log().arg(QStringLiteral("%1 : %2").arg(QLatin1String(Q_FUNC_INFO)).arg(int(state)));
	emit registrationStateChanged(message);
}

bool AccountCore::getIsDefaultAccount() const {
	return mIsDefaultAccount;
}

void AccountCore::onDefaultAccountChanged(bool isDefault) {
	if (isDefault == mIsDefaultAccount) return;
	mIsDefaultAccount = isDefault;
	emit defaultAccountChanged(isDefault);
}

int AccountCore::getUnreadNotifications() const {
	return mUnreadNotifications;
}

// Sets the shown total and asks nothing of the engine. To clear the counts themselves,
// lResetMissedCalls and lResetUnreadMessages go to the model.
void AccountCore::setUnreadNotifications(int unread) {
	if (unread == mUnreadNotifications) return;
	mUnreadNotifications = unread;
	emit unreadNotificationsChanged(unread);
}

int AccountCore::getUnreadCallNotifications() const {
	return mUnreadCallNotifications;
}

void AccountCore::setUnreadCallNotifications(int unread) {
	if (unread == mUnreadCallNotifications) return;
	mUnreadCallNotifications = unread;
	emit unreadCallNotificationsChanged(unread);
}

// Takes both parts at once: 3 messages and 2 calls give a total of 5. The total is signalled
// first, so a listener to that signal still reads the previous separate counts.
void AccountCore::onUnreadNotificationsChanged(int unreadMessages, int unreadCalls) {
	setUnreadNotifications(unreadMessages + unreadCalls);
	setUnreadCallNotifications(unreadCalls);
	setUnreadMessageNotifications(unreadMessages);
}

int AccountCore::getUnreadMessageNotifications() const {
	return mUnreadMessageNotifications;
}

void AccountCore::setUnreadMessageNotifications(int unread) {
	if (unread == mUnreadMessageNotifications) return;
	mUnreadMessageNotifications = unread;
	emit unreadMessageNotificationsChanged(unread);
}

QString AccountCore::getDisplayName() const {
	return mDisplayName;
}

// The name shown stays until the model confirms through onDisplayNameChanged.
void AccountCore::setDisplayName(const QString &displayName) {
	emit lSetDisplayName(displayName);
}

void AccountCore::onDisplayNameChanged(const QString &displayName) {
	if (displayName == mDisplayName) return;
	mDisplayName = displayName;
	emit displayNameChanged();
}

QVariantList AccountCore::getDialPlans() const {
	return mDialPlans;
}

QVariantMap AccountCore::getDialPlan() const {
	return mDialPlan;
}

// The map should be an entry of getDialPlans; one that is not is ignored with a warning by the
// handler in setSelf.
void AccountCore::setDialPlan(const QVariantMap &dialPlan) {
	emit lSetDialPlan(dialPlan);
}

// Maps are compared by content, so a copy that went through QML is still found as long as its keys
// and values are unchanged. The result is 0 for the blank entry and -1 for a map that is not in
// the list.
int AccountCore::getDialPlanIndex(const QVariantMap &dialPlan) const {
	return int(mDialPlans.indexOf(QVariant(dialPlan)));
}

// The map may be empty, when the model reported an index outside the list.
void AccountCore::onDialPlanChanged(const QVariantMap &dialPlan) {
	if (dialPlan == mDialPlan) return;
	mDialPlan = dialPlan;
	emit dialPlanChanged();
}

bool AccountCore::getRegisterEnabled() const {
	return mRegisterEnabled;
}

// The switch in QML can differ from getRegisterEnabled until the model has answered.
void AccountCore::setRegisterEnabled(bool enabled) {
	emit lSetRegisterEnabled(enabled);
}

void AccountCore::onRegisterEnabledChanged(bool enabled) {
	if (enabled == mRegisterEnabled) return;
	mRegisterEnabled = enabled;
	emit registerEnabledChanged();
}

QVariantList AccountCore::getDevices() const {
	return mDevices;
}

// The device list is kept here for QML and is not sent to the engine.
void AccountCore::setDevices(const QVariantList &devices) {
	if (devices == mDevices) return;
	mDevices = devices;
	emit devicesChanged();
}

bool AccountCore::getNotificationsAllowed() const {
	return mNotificationsAllowed;
}

// The value is kept by the model, so the member changes in onNotificationsAllowedChanged and not
// here.
void AccountCore::setNotificationsAllowed(bool allowed) {
	emit lSetNotificationsAllowed(allowed);
}

void AccountCore::onNotificationsAllowedChanged(bool value) {
	if (value == mNotificationsAllowed) return;
	mNotificationsAllowed = value;
	emit notificationsAllowedChanged();
}

QStringList AccountCore::getTransports() const {
	return mTransports;
}

// ---- registration state as shown

QString AccountCore::getHumaneReadableRegistrationState() const {
	switch (mRegistrationState) {
		case TessaronEnums::RegistrationState::None:
		case TessaronEnums::RegistrationState::Cleared:
			return tr("drawer_menu_account_connection_status_cleared");
		case TessaronEnums::RegistrationState::Progress:
			return tr("drawer_menu_account_connection_status_progress");
		case TessaronEnums::RegistrationState::Ok:
			return tr("drawer_menu_account_connection_status_connected");
		case TessaronEnums::RegistrationState::Failed:
			return tr("drawer_menu_account_connection_status_failed");
		case TessaronEnums::RegistrationState::Refreshing:
			return tr("drawer_menu_account_connection_status_refreshing");
	}
	return QStringLiteral(" ");
}

// Progress and Refreshing have no explanation and fall to the default, which gives a blank; a new
// state would do so silently.
QString AccountCore::getHumaneReadableRegistrationStateExplained() const {
	switch (mRegistrationState) {
		case TessaronEnums::RegistrationState::None:
		case TessaronEnums::RegistrationState::Cleared:
			return tr("manage_account_status_cleared_summary");
		case TessaronEnums::RegistrationState::Ok:
			return tr("manage_account_status_connected_summary");
		case TessaronEnums::RegistrationState::Failed:
			return tr("manage_account_status_failed_summary");
		default:
			return QStringLiteral(" ");
	}
}

// The colours group the states as the texts do, except that Progress and Refreshing share one. A
// value outside the cases gives an invalid QColor.
QColor AccountCore::getRegistrationColor() const {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	switch (mRegistrationState) {
		case TessaronEnums::RegistrationState::None:
		case TessaronEnums::RegistrationState::Cleared:
			return AppUtils::getDefaultStyleColor(QStringLiteral("warning_600"));
		case TessaronEnums::RegistrationState::Progress:
		case TessaronEnums::RegistrationState::Refreshing:
			return AppUtils::getDefaultStyleColor(QStringLiteral("main2_500_main"));
		case TessaronEnums::RegistrationState::Ok:
			return AppUtils::getDefaultStyleColor(QStringLiteral("success_500_main"));
		case TessaronEnums::RegistrationState::Failed:
			return AppUtils::getDefaultStyleColor(QStringLiteral("danger_500_main"));
	}
	return QColor();
}

QUrl AccountCore::getRegistrationIcon() const {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	return AppUtils::getRegistrationStateIcon(mRegistrationState);
}

// ---- presence

TessaronEnums::Presence AccountCore::getPresence() const {
	return mPresence;
}

// The flags say that the user chose this presence and that it is no return to the automatic one.
// onPresenceChanged stores it once the model has applied it.
void AccountCore::setPresence(TessaronEnums::Presence presence) {
	emit lSetPresence(presence, true, false);
}

// Keeps the current presence and the user's own choice apart. When the user picks Busy, both
// become Busy; when an automatic change to Online follows, the presence is Online and the explicit
// one Undefined. One signal covers both values, so it is emitted without a comparison.
void AccountCore::onPresenceChanged(TessaronEnums::Presence presence, bool userInitiated) {
	mPresence = presence;
	mExplicitPresence = userInitiated ? presence : TessaronEnums::Presence::Undefined;
	emit presenceChanged();
}

QColor AccountCore::getPresenceColor() const {
	return AppUtils::getPresenceColor(mPresence);
}

QUrl AccountCore::getPresenceIcon() const {
	return AppUtils::getPresenceIcon(mPresence);
}

QString AccountCore::getPresenceStatus() const {
	return AppUtils::getPresenceStatus(mPresence);
}

TessaronEnums::Presence AccountCore::getExplicitPresence() const {
	return mExplicitPresence;
}

// Changes the local value alone and sends no request. It shares presenceChanged with the presence
// itself.
void AccountCore::setExplicitPresence(TessaronEnums::Presence presence) {
	if (presence == mExplicitPresence) return;
	mExplicitPresence = presence;
	emit presenceChanged();
}

QString AccountCore::getPresenceNote() const {
	return mPresenceNote;
}

// The note has to be stored before the signal, because the handler in setSelf takes it from
// mPresenceNote. The presence is sent again unchanged to carry the note, and counts as user
// initiated just when an explicit presence is set, so a new note does not turn an automatic
// presence into a chosen one.
void AccountCore::setPresenceNote(const QString &note) {
	if (note == mPresenceNote) return;
	mPresenceNote = note;
	emit lSetPresence(mPresence, mExplicitPresence != TessaronEnums::Presence::Undefined, false);
}

int AccountCore::getMaxPresenceNoteSize() const {
	return mMaxPresenceNoteSize;
}

bool AccountCore::getPublishEnabled() const {
	return mPublishEnabled;
}

bool AccountCore::getHasDeviceService() const {
	return mHasDeviceService;
}

// The flags say that this is not the user's choice of a presence but a return to the automatic
// one. The handler then picks Busy or Online in the engine thread.
void AccountCore::resetToAutomaticPresence() {
	emit lResetToAutomaticPresence(false, true);
}

// ---- voicemail

int AccountCore::getVoicemailCount() const {
	return mVoicemailCount;
}

// A local change for the display; the count from the engine arrives through the relay in setSelf.
void AccountCore::setVoicemailCount(int count) {
	if (count == mVoicemailCount) return;
	mVoicemailCount = count;
	emit voicemailCountChanged();
}

bool AccountCore::getShowMwi() const {
	return mShowMwi;
}

// Like setVoicemailCount, this changes what is shown and does not reach the model.
void AccountCore::setShowMwi(bool show) {
	if (show == mShowMwi) return;
	mShowMwi = show;
	emit showMwiChanged();
}

// ---- buffered parameters

QString AccountCore::getMwiServerAddress() const {
	return mParameters.mwiServerAddress;
}
// This setter and the parameter setters below go through edit with the field and its signal. None
// of them calls the model: the engine gets the values when save runs, and undo replaces them with
// the engine's own.
void AccountCore::setMwiServerAddress(const QString &value) {
	edit(&AccountParameters::mwiServerAddress, value, &AccountCore::mwiServerAddressChanged);
}
QString AccountCore::getTransport() const {
	return mParameters.transport;
}
// The text is expected in the form TessaronEnums::toString gives, as that is what the constructor
// and the relay put into the same field.
void AccountCore::setTransport(const QString &value) {
	edit(&AccountParameters::transport, value, &AccountCore::transportChanged);
}
QString AccountCore::getRegistrarUri() const {
	return mParameters.registrarUri;
}
void AccountCore::setRegistrarUri(const QString &value) {
	edit(&AccountParameters::registrarUri, value, &AccountCore::registrarUriChanged);
}
QString AccountCore::getOutboundProxyUri() const {
	return mParameters.outboundProxyUri;
}
void AccountCore::setOutboundProxyUri(const QString &value) {
	edit(&AccountParameters::outboundProxyUri, value, &AccountCore::outboundProxyUriChanged);
}
QString AccountCore::getStunServer() const {
	return mParameters.stunServer;
}
void AccountCore::setStunServer(const QString &value) {
	edit(&AccountParameters::stunServer, value, &AccountCore::stunServerChanged);
}
bool AccountCore::getIceEnabled() const {
	return mParameters.iceEnabled;
}
void AccountCore::setIceEnabled(bool value) {
	edit(&AccountParameters::iceEnabled, value, &AccountCore::iceEnabledChanged);
}
QString AccountCore::getTurnServer() const {
	return mParameters.turnServer;
}
void AccountCore::setTurnServer(const QString &value) {
	edit(&AccountParameters::turnServer, value, &AccountCore::turnServerChanged);
}
QString AccountCore::getTurnUsername() const {
	return mParameters.turnUsername;
}
void AccountCore::setTurnUsername(const QString &value) {
	edit(&AccountParameters::turnUsername, value, &AccountCore::turnUsernameChanged);
}
// Empty after construction even when a password is stored; getTurnPasswordKnown tells the two
// cases apart.
QString AccountCore::getTurnPassword() const {
	return mParameters.turnPassword;
}
void AccountCore::setTurnPassword(const QString &value) {
	edit(&AccountParameters::turnPassword, value, &AccountCore::turnPasswordChanged);
}
// This value and the two keyring values below have no setter: they describe the engine side and
// change through onKeyringChanged.
bool AccountCore::getTurnPasswordKnown() const {
	return mParameters.turnPasswordKnown;
}
QString AccountCore::getKeyringError() const {
	return mParameters.keyringError;
}
bool AccountCore::getKeyringLocked() const {
	return mParameters.keyringLocked;
}
bool AccountCore::getAvpfEnabled() const {
	return mParameters.avpfEnabled;
}
void AccountCore::setAvpfEnabled(bool value) {
	edit(&AccountParameters::avpfEnabled, value, &AccountCore::avpfEnabledChanged);
}
bool AccountCore::getBundleModeEnabled() const {
	return mParameters.bundleModeEnabled;
}
void AccountCore::setBundleModeEnabled(bool value) {
	edit(&AccountParameters::bundleModeEnabled, value, &AccountCore::bundleModeEnabledChanged);
}
int AccountCore::getExpire() const {
	return mParameters.expire;
}
void AccountCore::setExpire(int value) {
	edit(&AccountParameters::expire, value, &AccountCore::expireChanged);
}
QString AccountCore::getConferenceFactoryAddress() const {
	return mParameters.conferenceFactoryAddress;
}
void AccountCore::setConferenceFactoryAddress(const QString &value) {
	edit(&AccountParameters::conferenceFactoryAddress, value, &AccountCore::conferenceFactoryAddressChanged);
}
QString AccountCore::getAudioVideoConferenceFactoryAddress() const {
	return mParameters.audioVideoConferenceFactoryAddress;
}
// Editing the address does not yet switch meetings on or off; applyMeetingsRule runs when the
// engine side reports its value.
void AccountCore::setAudioVideoConferenceFactoryAddress(const QString &value) {
	edit(&AccountParameters::audioVideoConferenceFactoryAddress, value,
	     &AccountCore::audioVideoConferenceFactoryAddressChanged);
}
QString AccountCore::getVeskServerUrl() const {
	return mParameters.veskServerUrl;
}
void AccountCore::setVeskServerUrl(const QString &value) {
	edit(&AccountParameters::veskServerUrl, value, &AccountCore::veskServerUrlChanged);
}
QString AccountCore::getCcmpServerUrl() const {
	return mParameters.ccmpServerUrl;
}
void AccountCore::setCcmpServerUrl(const QString &value) {
	edit(&AccountParameters::ccmpServerUrl, value, &AccountCore::ccmpServerUrlChanged);
}
QString AccountCore::getVoicemailAddress() const {
	return mParameters.voicemailAddress;
}
void AccountCore::setVoicemailAddress(const QString &value) {
	edit(&AccountParameters::voicemailAddress, value, &AccountCore::voicemailAddressChanged);
}

bool AccountCore::isSaved() const {
	return mIsSaved;
}

// save calls this with true once the model has accepted the values.
void AccountCore::setIsSaved(bool saved) {
	if (saved == mIsSaved) return;
	mIsSaved = saved;
	emit isSavedChanged();
}

// Takes three fields from the set and leaves the rest, so a keyring event does not overwrite
// parameters the user is editing. It serves both the model's keyringChanged and a full update in
// onParametersChanged.
void AccountCore::onKeyringChanged(const AccountParameters &values) {
	onParameterChanged(&AccountParameters::turnPasswordKnown, values.turnPasswordKnown,
	                   &AccountCore::turnPasswordKnownChanged);
	onParameterChanged(&AccountParameters::keyringError, values.keyringError, &AccountCore::keyringErrorChanged);
	onParameterChanged(&AccountParameters::keyringLocked, values.keyringLocked, &AccountCore::keyringLockedChanged);
}

// Applies a full set read from the engine, field by field, so that each field has its own signal.
// A new buffered parameter needs a line here, or undo would leave its edited value in place.
void AccountCore::onParametersChanged(const AccountParameters &values) {
	onParameterChanged(&AccountParameters::mwiServerAddress, values.mwiServerAddress,
	                   &AccountCore::mwiServerAddressChanged);
	onParameterChanged(&AccountParameters::voicemailAddress, values.voicemailAddress,
	                   &AccountCore::voicemailAddressChanged);
	onParameterChanged(&AccountParameters::transport, values.transport, &AccountCore::transportChanged);
	onParameterChanged(&AccountParameters::registrarUri, values.registrarUri, &AccountCore::registrarUriChanged);
	onParameterChanged(&AccountParameters::outboundProxyUri, values.outboundProxyUri,
	                   &AccountCore::outboundProxyUriChanged);
	onParameterChanged(&AccountParameters::stunServer, values.stunServer, &AccountCore::stunServerChanged);
	onParameterChanged(&AccountParameters::iceEnabled, values.iceEnabled, &AccountCore::iceEnabledChanged);
	onParameterChanged(&AccountParameters::turnServer, values.turnServer, &AccountCore::turnServerChanged);
	onParameterChanged(&AccountParameters::turnUsername, values.turnUsername, &AccountCore::turnUsernameChanged);
	onParameterChanged(&AccountParameters::turnPassword, values.turnPassword, &AccountCore::turnPasswordChanged);
	onKeyringChanged(values);
	onParameterChanged(&AccountParameters::avpfEnabled, values.avpfEnabled, &AccountCore::avpfEnabledChanged);
	onParameterChanged(&AccountParameters::bundleModeEnabled, values.bundleModeEnabled,
	                   &AccountCore::bundleModeEnabledChanged);
	onParameterChanged(&AccountParameters::expire, values.expire, &AccountCore::expireChanged);
	onParameterChanged(&AccountParameters::conferenceFactoryAddress, values.conferenceFactoryAddress,
	                   &AccountCore::conferenceFactoryAddressChanged);
	onParameterChanged(&AccountParameters::audioVideoConferenceFactoryAddress,
	                   values.audioVideoConferenceFactoryAddress,
	                   &AccountCore::audioVideoConferenceFactoryAddressChanged);
	// Applied on every full update, even when the address is the same, since the account may have
	// become the default one in the meantime.
	applyMeetingsRule(values.audioVideoConferenceFactoryAddress);
	onParameterChanged(&AccountParameters::veskServerUrl, values.veskServerUrl, &AccountCore::veskServerUrlChanged);
	onParameterChanged(&AccountParameters::ccmpServerUrl, values.ccmpServerUrl, &AccountCore::ccmpServerUrlChanged);
}

// An empty address means that no audio-video conference can be created, so meetings are disabled;
// any other text enables them.
void AccountCore::applyMeetingsRule(const QString &audioVideoConferenceFactoryAddress) {
	// The setting is shared by the whole application, so just the default account may decide it.
	if (!mIsDefaultAccount || !mAccountModelConnection) return;
	const bool disable = audioVideoConferenceFactoryAddress.isEmpty();
	// Captures the computed flag and not this, so the call does not depend on the object still
	// existing when it runs.
	mAccountModelConnection->invokeToModel([disable]() {
		if (auto settings = SettingsModel::getInstance()) settings->setDisableMeetingsFeature(disable);
	});
}

// Writes the edits in the engine thread and returns before the outcome is known; success shows in
// isSaved.
void AccountCore::save() {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	if (!mAccountModel || !mAccountModelConnection) return;
	// Both sets are copied in the GUI thread, so typing on while the engine writes does not change
	// what is written. The engine's set goes along so that writeChanges can tell which values
	// differ.
	const AccountParameters edited = mParameters;
	const AccountParameters current = mEngineParameters;
	mAccountModelConnection->invokeToModel([this, edited, current]() {
		const bool accepted = edited.writeChanges(*mAccountModel, current);
		mAccountModelConnection->invokeToCore([this, accepted]() {
			// A refused value keeps the object unsaved, with the text the user can correct.
			if (!accepted) return;
			setIsSaved(true);
			// Reads the values back, because what the engine holds after writing is what both sets
			// must show.
			undo();
		});
	});
}

// Discards the edits by a round trip: the engine thread reads its current values, then the GUI
// thread applies them. The edited values therefore stay visible until the second step, and the
// missed calls and unread messages are refreshed along the way.
void AccountCore::undo() {
	if (!mAccountModel || !mAccountModelConnection) return;
	mAccountModelConnection->invokeToModel([this]() {
		const AccountParameters values = AccountParameters::read(*mAccountModel);
		const int unreadMessages = mAccountModel->getUnreadMessagesCount();
		const int unreadCalls = mAccountModel->getMissedCallsCount();
		mAccountModelConnection->invokeToCore([this, values, unreadMessages, unreadCalls]() {
			setUnreadCallNotifications(unreadCalls);
			setUnreadMessageNotifications(unreadMessages);
			onParametersChanged(values);
		});
	});
}

// Returns before the account is gone. setSelf relays the model's removed signal, and that is where
// the interface learns of the removal.
void AccountCore::removeAccount() {
	if (!mAccountModelConnection) return;
	mAccountModelConnection->invokeToModel([this]() { mAccountModel->removeAccount(); });
}
