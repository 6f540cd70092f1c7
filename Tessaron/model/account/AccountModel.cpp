/*
 * Wraps one engine account for the rest of the application: its parameters, unread counts,
 * voicemail state, notifications, presence and removal. A parameter change is made on a clone that
 * the account accepts or refuses as a whole; the shared helpers do the cloning, the address
 * parsing and the logging of a refusal. Voicemail state sits in a static map keyed by the engine
 * account, while notification and presence choices sit in the configuration. Removal takes two
 * steps: removeAccount() asks the core, and finishRemoval() cleans up once the engine has let the
 * account go.
 */
#include "AccountModel.hpp"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <tessaron/address.hh>
#include <tessaron/auth-info.hh>
#include <tessaron/chat.hh>
#include <tessaron/config.hh>
#include <tessaron/core.hh>
#include <tessaron/dial-plan.hh>
#include <tessaron/factory.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/presence.hh>

#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"
#include "tool/providers/AvatarProvider.hpp"

// Keyed by the engine account and not by the model, so two models of one account read the same
// voicemail state. The key is a strong reference: an entry keeps its account alive until
// removeUserData() erases it.
std::map<std::shared_ptr<tessaron::Account>, std::shared_ptr<AccountUserData>> AccountModel::userDataMap;

namespace {
// The file a stored picture address names, when the application itself keeps that file: a plain file name of
// the avatars folder. Any other picture (a file the user chose elsewhere, a name that climbs out of the folder)
// is not the application's to delete.
QString ownedAvatarFile(const QString &pictureUri) {
	const QString prefix = QStringLiteral("image://%1/").arg(AvatarProvider::ProviderId);
	// canonicalPath() resolves symbolic links and is empty when the folder does not exist. The
	// file's own folder is resolved the same way at the end, so two spellings of one folder
	// compare equal and a missing folder matches nothing.
	const QString folder = QDir(Paths::getAvatarsDirPath()).canonicalPath();
	QString path;
	if (pictureUri.startsWith(prefix)) {
		const QString name = pictureUri.mid(prefix.size());
		path = Utils::getFilePathInFolder(folder, name);
		// fileName() is what follows the last slash, so a name with a folder part, such as
		// "sub/a.png" against "a.png", differs and is not owned.
		if (QFileInfo(path).fileName() != name) return QString();
	} else {
		path = pictureUri;
	}
	const QFileInfo file(path);
	// isFile() follows a symbolic link to its target, hence the separate test that turns links
	// down.
	if (path.isEmpty() || !file.isFile() || file.isSymLink()) return QString();
	return QDir(file.absolutePath()).canonicalPath() == folder ? file.absoluteFilePath() : QString();
}
} // namespace

AccountModel::AccountModel(const std::shared_ptr<tessaron::Account> &account, QObject *parent) :
    ::Listener<tessaron::Account, tessaron::AccountListener>(account, parent) {
	mustBeInTessaronThread(getClassName());
	// Without a core model none of these relays exists. With this as the context object, Qt drops
	// the connections when the model is destroyed.
	if (auto coreModel = CoreModel::getInstance()) {
		connect(coreModel.get(), &CoreModel::defaultAccountChanged, this, &AccountModel::onDefaultAccountChanged);
		connect(coreModel.get(), &CoreModel::unreadNotificationsChanged, this, &AccountModel::emitUnreadNotifications);
		connect(coreModel.get(), &CoreModel::keyringChanged, this, &AccountModel::keyringChanged);
		connect(coreModel.get(), &CoreModel::accountRemoved, this,
		        [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::Account> &removed) {
			        // An account in state None has no registration left to clear, so its removal
			        // ends here. One that is still registered keeps mToRemove set and ends in
			        // onRegistrationStateChanged().
			        if (removed == mMonitor && mToRemove && mMonitor->getState() == tessaron::RegistrationState::None)
				        finishRemoval(QStringLiteral("Disabled account removed"),
				                      QStringLiteral("Removing authinfo for disabled account"));
		        });
	}
	// setDisplayName() and setPictureUri() emit neither of these two signals themselves. They make
	// the core model announce its default account, which arrives here, and the values are read
	// again from the account; after a refused change the listeners therefore get the old value
	// back.
	connect(this, &AccountModel::defaultAccountChanged, this, [this]() {
		auto params = mMonitor->getParams();
		emit pictureUriChanged(Utils::coreStringToAppString(params->getPictureUri()));
		auto identity = params->getIdentityAddress();
		emit displayNameChanged(identity ? Utils::coreStringToAppString(identity->getDisplayName()) : QString());
	});
}

AccountModel::~AccountModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

// ---- engine callbacks

void AccountModel::onRegistrationStateChanged(const std::shared_ptr<tessaron::Account> &account,
                                              tessaron::RegistrationState state,
                                              const std::string &message) {
	// The credentials are kept until this point because a SIP server may challenge the
	// unregistration too. finishRemoval() resets mToRemove, so a Cleared followed by a None cleans
	// up once. It runs before the relay below: removed() is emitted ahead of
	// registrationStateChanged() for the same state.
	if (mToRemove && (state == tessaron::RegistrationState::Cleared || state == tessaron::RegistrationState::None))
		finishRemoval(QStringLiteral("Account removed on state [%1]").arg(static_cast<int>(state)),
		              QStringLiteral("Removing authinfo"));
	emit registrationStateChanged(account, state, message);
}

void AccountModel::onMessageWaitingIndicationChanged(
    const std::shared_ptr<tessaron::Account> &account,
    const std::shared_ptr<const tessaron::MessageWaitingIndication> &mwi) {
	auto userData = getUserData(account);
	// The first notification for an account finds no entry; the data made here enters the map with
	// setUserData() at the end.
	if (!userData) userData = std::make_shared<AccountUserData>();
	userData->showMwi = mwi->hasMessageWaiting();
	for (const auto &summary : mwi->getSummaries()) {
		qInfo().noquote() << QStringLiteral("[MWI] new %1 new+urgent %2 old %3 old+urgent %4")
		                         .arg(summary->getNbNew())
		                         .arg(summary->getNbNewUrgent())
		                         .arg(summary->getNbOld())
		                         .arg(summary->getNbOldUrgent());
		// The count holds new messages alone: a summary with 3 new and 7 old gives 3. A
		// notification without any summary leaves the earlier count in place, while showMwi still
		// follows it.
		userData->voicemailCount = int(summary->getNbNew());
		emit voicemailCountChanged(userData->voicemailCount);
	}
	setUserData(account, userData);
	emit showMwiChanged(mwi->hasMessageWaiting());
}

void AccountModel::onConferenceInformationUpdated(const std::shared_ptr<tessaron::Account> &account,
                                                  const std::list<std::shared_ptr<tessaron::ConferenceInfo>> &infos) {
	emit conferenceInformationUpdated(account, infos);
}

void AccountModel::onDefaultAccountChanged() {
	auto core = CoreModel::engineCore();
	// Each change of the default account reaches this model, so one that has just lost the role
	// sends false. Without a core the answer is false as well.
	emit defaultAccountChanged(core && core->getDefaultAccount() == mMonitor);
}

// ---- parameters

std::shared_ptr<tessaron::Account> AccountModel::getAccount() const {
	return mMonitor;
}

std::shared_ptr<tessaron::AccountParams> AccountModel::copyParams() const {
	// Callers edit this clone and hand it back through applyParams(); the parameters in use are
	// not touched before that.
	return mMonitor->getParams()->clone();
}

// setParams() returns 0 when the account takes the parameters. The name in what serves the log
// line only; the user is not told of a refusal from here.
bool AccountModel::applyParams(const std::shared_ptr<tessaron::AccountParams> &params, const char *what) {
	if (mMonitor->setParams(params) == 0) return true;
	qWarning().noquote() << log().arg(QStringLiteral("The account refused the new %1").arg(QLatin1String(what)));
	return false;
}

// Has three outcomes: true with an address, true with a null address when an empty text is allowed
// to clear the setting, and false after setValueFailed() was emitted. Callers have to accept the
// null address in the second case.
bool AccountModel::readAddress(const QString &text,
                               bool emptyClears,
                               const char *errorId,
                               const char *warning,
                               std::shared_ptr<tessaron::Address> *address) {
	*address = nullptr;
	if (text.isEmpty() && emptyClears) return true;
	// An account that has not been added to a core has none of its own, so the application's core
	// interprets the text then.
	auto core = mMonitor->getCore() ? mMonitor->getCore() : CoreModel::engineCore();
	if (core) *address = core->interpretUrl(Utils::appStringToCoreString(text), false);
	if (*address) return true;
	qWarning().noquote() << log().arg(QLatin1String(warning)) << text;
	emit setValueFailed(tr(errorId).arg(text));
	return false;
}

// The clone is taken at the moment of the call, so the change is applied on top of whatever
// earlier setters have stored.
bool AccountModel::changeParams(const char *what, const std::function<void(tessaron::AccountParams &)> &change) {
	auto params = copyParams();
	change(*params);
	return applyParams(params, what);
}

// An empty text reaches the callback as a null address, which is how the setting is cleared. An
// unreadable text stops before the parameters are copied, and readAddress() has then already
// reported it.
bool AccountModel::changeAddress(
    const QString &text,
    const char *errorId,
    const char *warning,
    const char *what,
    const std::function<void(tessaron::AccountParams &, const std::shared_ptr<tessaron::Address> &)> &change) {
	std::shared_ptr<tessaron::Address> address;
	if (!readAddress(text, true, errorId, warning, &address)) return false;
	return changeParams(what, [&](tessaron::AccountParams &params) { change(params, address); });
}

tessaron::TransportType AccountModel::getTransport() const {
	return mMonitor->getParams()->getTransport();
}

bool AccountModel::setTransport(tessaron::TransportType value, bool save) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto params = copyParams();
	auto server = params->getServerAddress();
	// There is no transport to change without a server address, since the transport is part of
	// that address.
	if (!server) return false;
	auto changed = server->clone();
	changed->setTransport(value);
	params->setServerAddress(changed);
	// With save false the account keeps its parameters and only the signals go out, carrying the
	// URI that the new transport would give.
	if (save && !applyParams(params, "transport")) return false;
	emit transportChanged(value);
	emit registrarUriChanged(Utils::coreStringToAppString(changed->asString()));
	return true;
}

QString AccountModel::getRegistrarUri() const {
	return Utils::uriOnly(mMonitor->getParams()->getServerAddress());
}

bool AccountModel::setRegistrarUri(const QString &value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	std::shared_ptr<tessaron::Address> address;
	// An empty text is refused here: the registrar address cannot be cleared by this setter.
	// QT_TR_NOOP marks the identifier for the translation tools, which could not collect it from
	// the variable given to tr() in readAddress().
	if (!readAddress(value, false, QT_TR_NOOP("set_server_address_failed_error_message"),
	                 "Unable to set ServerAddress, failed creating address from", &address))
		return false;
	auto params = copyParams();
	params->setServerAddress(address);
	if (!applyParams(params, "server address")) return false;
	emit registrarUriChanged(value);
	// The transport is announced too, because the new address brings its own and may replace the
	// one shown so far.
	emit transportChanged(address->getTransport());
	return true;
}

QString AccountModel::getOutboundProxyUri() const {
	const auto routes = mMonitor->getParams()->getRoutesAddresses();
	return routes.empty() ? QString() : Utils::uriOnly(routes.front());
}

// The route list is replaced as a whole, by one address or by none, and getOutboundProxyUri()
// shows the first entry of it.
bool AccountModel::setOutboundProxyUri(const QString &value) {
	std::list<std::shared_ptr<tessaron::Address>> routes;
	// No text is no outbound proxy: nothing to refuse.
	if (!value.isEmpty()) {
		// A plain SIP address, not interpreted as a typed one.
		auto address = tessaron::Factory::get()->createAddress(Utils::appStringToCoreString(value));
		if (!address) {
			emit setValueFailed(tr("set_outbound_proxy_uri_failed_error_message").arg(value));
			return false;
		}
		routes.push_back(address);
	}
	if (!changeParams("outbound proxy", [&](tessaron::AccountParams &params) { params.setRoutesAddresses(routes); }))
		return false;
	emit outboundProxyUriChanged(value);
	return true;
}

QString AccountModel::getStunServer() const {
	auto policy = mMonitor->getParams()->getNatPolicy();
	return policy ? Utils::coreStringToAppString(policy->getStunServer()) : QString();
}

namespace {
// The copy's NAT policy, or a new one of the account's core when it has none.
std::shared_ptr<tessaron::NatPolicy> natPolicyOf(const std::shared_ptr<tessaron::AccountParams> &params,
                                                 const std::shared_ptr<tessaron::Account> &account) {
	// The result is null when the account has no policy and no core is there to create one;
	// changePolicy() then returns false with the account unchanged.
	if (auto policy = params->getNatPolicy()) return policy;
	auto core = account->getCore() ? account->getCore() : CoreModel::engineCore();
	return core ? core->createNatPolicy() : nullptr;
}
} // namespace

bool AccountModel::changePolicy(const char *what, const std::function<void(tessaron::NatPolicy &)> &change) {
	auto params = copyParams();
	auto policy = natPolicyOf(params, mMonitor);
	if (!policy) return false;
	change(*policy);
	// Needed for a policy that natPolicyOf() has just created, as that one does not belong to the
	// copied parameters yet.
	params->setNatPolicy(policy);
	return applyParams(params, what);
}

bool AccountModel::setStunServer(const QString &value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Every save of the page comes here, changed or not: the same server leaves the STUN switch as it is (a policy
	// of the configuration that relays without STUN stays so).
	const std::string server = Utils::appStringToCoreString(value);
	if (!changePolicy("STUN server", [&](tessaron::NatPolicy &policy) {
		    // The comparison has to come before setStunServer(), which overwrites the old value.
		    // With server A stored and STUN off, saving A leaves it off, saving B switches it on,
		    // and saving an empty text switches it off.
		    if (server != policy.getStunServer()) policy.enableStun(!value.isEmpty());
		    policy.setStunServer(server);
	    }))
		return false;
	emit stunServerChanged(value);
	return true;
}

bool AccountModel::getIceEnabled() const {
	auto policy = mMonitor->getParams()->getNatPolicy();
	// An account without a NAT policy reads as having ICE off.
	return policy && policy->iceEnabled();
}

bool AccountModel::setIceEnabled(bool value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!changePolicy("ICE switch", [value](tessaron::NatPolicy &policy) { policy.enableIce(value); })) return false;
	emit iceEnabledChanged(value);
	return true;
}

QString AccountModel::getTurnServer() const {
	auto policy = mMonitor->getParams()->getNatPolicy();
	// The switch decides, not the stored address: with TURN off the page gets an empty text even
	// if the policy still names a server.
	if (!policy || !policy->turnEnabled()) return QString();
	// A policy of the configuration may relay on its STUN server.
	const std::string server = policy->getTurnServer().empty() ? policy->getStunServer() : policy->getTurnServer();
	return Utils::coreStringToAppString(server);
}

bool AccountModel::setTurnServer(const QString &value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	const std::string server = Utils::appStringToCoreString(value.trimmed());
	// An empty text skips the check because it means no relay. The text is trimmed beforehand, so
	// one made of spaces counts as empty.
	if (!server.empty() && !tessaron::NatPolicy::isTurnServerUri(server)) {
		qWarning().noquote() << log().arg("Not a TURN server:") << value;
		emit setValueFailed(tr("set_turn_server_failed_error_message").arg(value));
		return false;
	}
	if (!changePolicy("TURN server", [&](tessaron::NatPolicy &policy) {
		    policy.setTurnServer(server);
		    // The switch follows the text: a server turns the relay on and an empty text turns it
		    // off, which is the state getTurnServer() reads back.
		    policy.enableTurn(!server.empty());
	    }))
		return false;
	emit turnServerChanged(value.trimmed());
	return true;
}

QString AccountModel::getTurnUsername() const {
	auto policy = mMonitor->getParams()->getNatPolicy();
	// The TURN user name is kept in the policy's STUN user name field, which setTurnUsername(),
	// the password lookup and the keyring getters use as well.
	return policy ? Utils::coreStringToAppString(policy->getStunServerUsername()) : QString();
}

bool AccountModel::setTurnUsername(const QString &value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	const std::string username = Utils::appStringToCoreString(value.trimmed());
	if (!changePolicy("TURN user name", [&](tessaron::NatPolicy &policy) { policy.setStunServerUsername(username); }))
		return false;
	emit turnUsernameChanged(value.trimmed());
	return true;
}

bool AccountModel::getTurnPasswordKnown() const {
	auto core = mMonitor->getCore();
	auto policy = mMonitor->getParams()->getNatPolicy();
	// The credentials are looked up by relay server and user name, so without a user name there is
	// nothing to search for.
	if (!core || !policy || policy->getStunServerUsername().empty()) return false;
	auto info =
	    core->findAuthInfo(tessaron::AuthInfo::Kind::Turn, policy->getRelayServer(), policy->getStunServerUsername());
	// An entry with an empty password counts as unknown.
	return info && !info->getPassword().empty();
}

// The server and the user name have to be saved first: both are read from the policy in use and
// become part of the stored credentials.
bool AccountModel::setTurnPassword(const QString &value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = mMonitor->getCore();
	auto policy = mMonitor->getParams()->getNatPolicy();
	auto identity = mMonitor->getParams()->getIdentityAddress();
	// An account outside any core, or without an identity, gets false with no message; a missing
	// user name is reported through setValueFailed().
	if (!core || !identity) return false;
	const std::string username = policy ? policy->getStunServerUsername() : std::string();
	// A missing policy gives an empty user name too, so past this test the policy is not null and
	// can be asked for its relay server.
	if (username.empty()) {
		emit setValueFailed(tr("set_turn_password_without_user_error_message"));
		return false;
	}
	// Kept by the engine in the desktop's keyring, for this relay alone.
	auto info = tessaron::Factory::get()->createAuthInfo(username, "", Utils::appStringToCoreString(value), "", "",
	                                                     identity->getDomain());
	// The kind and the server are what getTurnPasswordKnown() searches by; the entry has to carry
	// both to be found again.
	info->setKind(tessaron::AuthInfo::Kind::Turn);
	info->setServer(policy->getRelayServer());
	core->addAuthInfo(info);
	return true;
}

QString AccountModel::getKeyringError() const {
	auto core = mMonitor->getCore();
	// Asked only where a TURN password is kept: the keyring is reached then.
	if (!core || getTurnUsername().isEmpty()) return QString();
	return Utils::coreStringToAppString(core->getKeyringError());
}

bool AccountModel::getKeyringLocked() const {
	auto core = mMonitor->getCore();
	// The user name is tested before the core is asked, for the same reason as in
	// getKeyringError().
	return core && !getTurnUsername().isEmpty() && core->isKeyringLocked();
}

bool AccountModel::getAvpfEnabled() const {
	// Any mode other than Enabled reads as off, while the setter writes either Enabled or
	// Disabled.
	return mMonitor->getParams()->getAvpfMode() == tessaron::AVPFMode::Enabled;
}

bool AccountModel::setAvpfEnabled(bool value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!changeParams("AVPF mode", [&](tessaron::AccountParams &params) {
		    params.setAvpfMode(value ? tessaron::AVPFMode::Enabled : tessaron::AVPFMode::Disabled);
	    }))
		return false;
	emit avpfEnabledChanged(value);
	return true;
}

bool AccountModel::getBundleModeEnabled() const {
	return mMonitor->getParams()->rtpBundleEnabled();
}

bool AccountModel::setBundleModeEnabled(bool value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!changeParams("bundle mode", [&](tessaron::AccountParams &params) { params.enableRtpBundle(value); }))
		return false;
	emit bundleModeEnabledChanged(value);
	return true;
}

int AccountModel::getExpire() const {
	return mMonitor->getParams()->getExpires();
}

bool AccountModel::setExpire(int value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!changeParams("registration expiry", [&](tessaron::AccountParams &params) { params.setExpires(value); }))
		return false;
	emit expireChanged(value);
	return true;
}

QString AccountModel::getMwiServerAddress() const {
	auto address = mMonitor->getParams()->getMwiServerAddress();
	return address ? Utils::coreStringToAppString(address->asString()) : QString();
}

bool AccountModel::setMwiServerAddress(const QString &value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	std::shared_ptr<tessaron::Address> address;
	if (!readAddress(value, true, QT_TR_NOOP("set_mwi_server_address_failed_error_message"),
	                 "Unable to set MWI address, failed creating address from", &address))
		return false;
	auto params = copyParams();
	auto current = params->getMwiServerAddress();
	// The same address, or none both before and after, counts as success without new parameters
	// and without a signal.
	if ((!address && !current) || (address && current && address->weakEqual(current))) return true;
	params->setMwiServerAddress(address);
	if (!applyParams(params, "voicemail server address")) return false;
	emit mwiServerAddressChanged(value);
	return true;
}

bool AccountModel::hasAccountManagerService() const {
	auto coreModel = CoreModel::getInstance();
	auto core = coreModel ? coreModel->getCore() : nullptr;
	auto settings = SettingsModel::getInstance();
	auto identity = mMonitor->getParams()->getIdentityAddress();
	// The service is offered for accounts of the default domain only, and only when the core has
	// an account creator URL. Anything missing on the way gives false.
	return core && settings && identity && !core->getAccountCreatorUrl().empty() &&
	       identity->getDomain() == Utils::appStringToCoreString(settings->getDefaultDomain());
}

QString AccountModel::getConferenceFactoryAddress() const {
	return Utils::uriOnly(mMonitor->getParams()->getConferenceFactoryAddress());
}

// An empty text clears the address. The signal carries the text as typed, whereas the getter
// returns the URI of the address made from it.
bool AccountModel::setConferenceFactoryAddress(const QString &value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!changeAddress(value, QT_TR_NOOP("set_conference_factory_address_failed_error_message"),
	                   "Unable to set ConferenceFactoryAddress address, failed creating address from",
	                   "conversation server address", [](tessaron::AccountParams &params, const auto &address) {
		                   params.setConferenceFactoryAddress(address);
	                   }))
		return false;
	emit conferenceFactoryAddressChanged(value);
	return true;
}

QString AccountModel::getAudioVideoConferenceFactoryAddress() const {
	return Utils::uriOnly(mMonitor->getParams()->getAudioVideoConferenceFactoryAddress());
}

bool AccountModel::setAudioVideoConferenceFactoryAddress(const QString &value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!changeAddress(value, QT_TR_NOOP("set_audio_conference_factory_address_failed_error_message"),
	                   "Unable to set AudioVideoConferenceFactoryAddress address, failed creating address from",
	                   "meeting server address", [](tessaron::AccountParams &params, const auto &address) {
		                   params.setAudioVideoConferenceFactoryAddress(address);
	                   }))
		return false;
	emit audioVideoConferenceFactoryAddressChanged(value);
	return true;
}

QString AccountModel::getVeskServerUrl() const {
	return Utils::coreStringToAppString(mMonitor->getParams()->getVeskServerUrl());
}

bool AccountModel::setVeskServerUrl(const QString &value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// The URL is stored as the text it is: unlike the SIP addresses it is not parsed, so no
	// setValueFailed() comes from this setter.
	if (!changeParams("key server", [&](tessaron::AccountParams &params) {
		    params.setVeskServerUrl(Utils::appStringToCoreString(value));
	    }))
		return false;
	emit veskServerUrlChanged(value);
	return true;
}

QString AccountModel::getCcmpServerUrl() const {
	return Utils::coreStringToAppString(mMonitor->getParams()->getCcmpServerUrl());
}

bool AccountModel::setCcmpServerUrl(const QString &value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!changeParams("conference server", [&](tessaron::AccountParams &params) {
		    params.setCcmpServerUrl(Utils::appStringToCoreString(value));
	    }))
		return false;
	emit ccmpServerUrlChanged(value);
	return true;
}

QString AccountModel::getVoicemailAddress() const {
	return Utils::uriOnly(mMonitor->getParams()->getVoicemailAddress());
}

bool AccountModel::setVoicemailAddress(const QString &value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!changeAddress(
	        value, QT_TR_NOOP("set_voicemail_address_failed_error_message"),
	        "Unable to set VoicemailAddress, failed creating address from", "voicemail address",
	        [](tessaron::AccountParams &params, const auto &address) { params.setVoicemailAddress(address); }))
		return false;
	emit voicemailAddressChanged(value);
	return true;
}

void AccountModel::setRegisterEnabled(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto params = copyParams();
	params->enableRegister(enabled);
	if (!applyParams(params, "registration switch")) return;
	// The refresh comes after the parameters are applied, so that it runs with registration
	// already switched on. Switching off needs no call of its own besides the new parameters.
	if (enabled) mMonitor->refreshRegister();
	emit registerEnabledChanged(enabled);
}

void AccountModel::setDialPlan(int index) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	std::string callingCode, countryCode;
	// An index of -1 means no dial plan: both codes stay empty and clear what was stored.
	if (index != -1) {
		const auto plans = tessaron::Factory::get()->getDialPlans();
		// With 200 plans, 0 to 199 are accepted; 200 or -2 is logged and leaves the account as it
		// was.
		if (index < 0 || index >= int(plans.size())) {
			qWarning().noquote() << log().arg(QStringLiteral("No dial plan at %1").arg(index));
			return;
		}
		const auto plan = *std::next(plans.begin(), index);
		callingCode = plan->getCountryCallingCode();
		countryCode = plan->getIsoCountryCode();
	}
	auto params = copyParams();
	params->setInternationalPrefix(callingCode);
	// The country is stored beside the calling code because the code alone is ambiguous: 1 is
	// shared by the United States and Canada.
	params->setInternationalPrefixIsoCountryCode(countryCode);
	if (!applyParams(params, "dial plan")) return;
	emit dialPlanChanged(index);
}

namespace {
// The display name and the picture are announced through the default account: every account model reads
// its own again.
void announceDefaultAccount() {
	auto coreModel = CoreModel::getInstance();
	auto core = coreModel ? coreModel->getCore() : nullptr;
	// The default account itself is unchanged; the signal is emitted on the core model's behalf to
	// make the listeners read again.
	if (core) emit coreModel->defaultAccountChanged(core, core->getDefaultAccount());
}
} // namespace

void AccountModel::setDisplayName(const QString &displayName) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto params = copyParams();
	auto identity = params->getIdentityAddress();
	// The display name is part of the identity address, so without an identity there is nowhere to
	// put it.
	if (!identity) return;
	auto named = identity->clone();
	named->setDisplayName(Utils::appStringToCoreString(displayName));
	params->setIdentityAddress(named);
	applyParams(params, "display name");
	announceDefaultAccount();
}

void AccountModel::setPictureUri(const QString &uri) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto params = copyParams();
	const QString oldPictureUri = Utils::coreStringToAppString(params->getPictureUri());
	// Saving the same address again must not delete the picture that stays in use, so only a
	// different address leads to the removal of the old file.
	if (!oldPictureUri.isEmpty() && oldPictureUri != uri) {
		// An empty result means that the application does not own the file, which is then left on
		// the disk.
		const QString file = ownedAvatarFile(oldPictureUri);
		if (file.isEmpty())
			qDebug().noquote() << log().arg(
			                          QStringLiteral("The old picture is not an avatar of the application, kept: ")) +
			                          oldPictureUri;
		else if (!QFile::remove(file))
			qWarning().noquote() << log().arg(QStringLiteral("Cannot delete old avatar file at ")) + file;
	}
	params->setPictureUri(Utils::appStringToCoreString(uri));
	applyParams(params, "picture");
	announceDefaultAccount();
}

void AccountModel::setDefault() {
	if (auto core = CoreModel::engineCore()) core->setDefaultAccount(mMonitor);
}

// ---- unread counts

int AccountModel::getUnreadMessagesCount() const {
	return mMonitor->getUnreadChatMessageCount();
}

int AccountModel::getMissedCallsCount() const {
	return mMonitor->getMissedCallsCount();
}

void AccountModel::resetMissedCallsCount() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	mMonitor->resetMissedCallsCount();
	// The counts are announced from here right after the reset, read afresh from the account.
	emitUnreadNotifications();
}

void AccountModel::markChatRoomsAsRead() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// The search returns only rooms with something unread, so the others are not visited. The
	// signal is sent once after the loop, not once per room.
	tessaron::Account::ChatRoomSearch unread;
	unread.unreadOnly = true;
	for (const auto &room : mMonitor->findChatRooms(unread))
		room->markAsRead();
	emitUnreadNotifications();
}

void AccountModel::refreshUnreadNotifications() {
	emitUnreadNotifications();
}

void AccountModel::emitUnreadNotifications() {
	// Both counts are asked from the engine at each emission; the model keeps no copy that could
	// go stale.
	emit unreadNotificationsChanged(getUnreadMessagesCount(), getMissedCallsCount());
}

// ---- voicemail

int AccountModel::getVoicemailCount() const {
	auto data = getUserData(mMonitor);
	// Before the first voicemail notification there is no entry, and the count reads as 0.
	return data ? data->voicemailCount : 0;
}

bool AccountModel::getShowMwi() const {
	auto data = getUserData(mMonitor);
	return data && data->showMwi;
}

std::shared_ptr<AccountUserData> AccountModel::getUserData(const std::shared_ptr<tessaron::Account> &account) {
	// find() is used because operator[] would insert an empty entry for an unknown account, and
	// its key would hold that account in memory.
	auto found = userDataMap.find(account);
	return found == userDataMap.end() ? nullptr : found->second;
}

void AccountModel::setUserData(const std::shared_ptr<tessaron::Account> &account,
                               std::shared_ptr<AccountUserData> data) {
	userDataMap[account] = std::move(data);
}

void AccountModel::removeUserData(const std::shared_ptr<tessaron::Account> &account) {
	// Releases the map's reference to the account as well; erasing an account without an entry
	// does nothing.
	userDataMap.erase(account);
}

// ---- notifications

std::shared_ptr<tessaron::Config> AccountModel::getConfig() const {
	// Falls back to the application's core for an account that is in no core; the result is null
	// when there is neither, and callers test for it.
	auto core = mMonitor->getCore() ? mMonitor->getCore() : CoreModel::engineCore();
	return core ? core->getConfig() : nullptr;
}

std::string AccountModel::getConfigAccountUiSection() const {
	auto identity = mMonitor->getParams()->getIdentityAddress();
	return "ui_" + (identity ? identity->asStringUriOnly() : std::string());
}

bool AccountModel::getNotificationsSwitch() const {
	auto config = getConfig();
	// Notifications are on unless the configuration says otherwise, also when there is no
	// configuration or no entry.
	return !config || config->getBool(getConfigAccountUiSection(), "notifications_allowed", true);
}

void AccountModel::setNotificationsAllowed(bool value) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (auto config = getConfig()) config->setBool(getConfigAccountUiSection(), "notifications_allowed", value);
	// Carries the switch alone; whether notifications are shown also depends on the presence,
	// which getNotificationsAllowed() adds.
	emit notificationsAllowedChanged(value);
}

bool AccountModel::presenceAllowsNotifications() const {
	auto config = getConfig();
	// The presence rules are read from the account's own section, not from the "ui_" section that
	// holds the switch.
	const std::string section = ToolModel::configAccountSection(mMonitor);
	switch (ToolModel::corePresenceModelToAppPresence(mMonitor->getPresenceModel())) {
		// Busy and Away each have their own setting, on by default. Do not disturb and Offline
		// silence the account whatever the configuration says, and the remaining presences let
		// notifications through.
		case TessaronEnums::Presence::Busy:
			return !config || config->getBool(section, "allow_notifications_in_presence_busy", true);
		case TessaronEnums::Presence::Away:
			return !config || config->getBool(section, "allow_notifications_in_presence_away", true);
		case TessaronEnums::Presence::DoNotDisturb:
		case TessaronEnums::Presence::Offline:
			return false;
		default:
			return true;
	}
}

bool AccountModel::getNotificationsAllowed() const {
	// With the switch on, Do not disturb gives false, and going back to an available presence
	// gives true again because the switch itself was not changed.
	return getNotificationsSwitch() && presenceAllowsNotifications();
}

bool AccountModel::forwardToVoiceMailInDndPresence() const {
	auto config = getConfig();
	// Off by default: a missing configuration or entry means no forwarding.
	return config &&
	       config->getBool(ToolModel::configAccountSection(mMonitor), "forward_to_voicemail_in_dnd_presence", false);
}

// ---- presence

void AccountModel::setPresence(TessaronEnums::Presence presence,
                               bool userInitiated,
                               bool resetToAuto,
                               const QString &presenceNote) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// The early returns in this method come before anything is written, so a request that is
	// turned down leaves the configuration untouched and emits no presenceChanged().
	if (!mMonitor->getParams()->publishEnabled()) {
		qDebug().noquote() << log().arg(
		    QStringLiteral("cannot set presence as publish is disabled in account params, return"));
		return;
	}
	const auto yesNo = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
	qDebug().noquote() << log().arg(
	    QStringLiteral("presence set request to: %1 | user initiated? %2 | reset to auto? %3")
	        .arg(TessaronEnums::toString(presence), yesNo(userInitiated), yesNo(resetToAuto)));
	auto core = CoreModel::engineCore();
	if (!core || core->getGlobalState() != tessaron::GlobalState::On) {
		qWarning().noquote() << log().arg(QStringLiteral("Unable to set presence this time as core state is not ON"));
		return;
	}
	if (presence == TessaronEnums::Presence::Undefined) {
		qWarning().noquote() << log().arg(QStringLiteral("Unable to set Undefined presence"));
		return;
	}
	auto config = core->getConfig();
	const std::string section = ToolModel::configAccountSection(mMonitor);
	// A presence chosen by the user outranks automatic ones. After the user picks Busy, an
	// automatic change to Away stops here, until a call with resetToAuto removes the stored
	// choice.
	if (!userInitiated && !resetToAuto) {
		const std::string explicitPresence = config->getString(section, "explicit_presence", "");
		if (!explicitPresence.empty()) {
			qDebug().noquote() << log().arg(QStringLiteral("Ignoring automatic presence update, as user already set "
			                                               "a presence explicitely : ")) +
			                          Utils::coreStringToAppString(explicitPresence);
			return;
		}
	}
	if (userInitiated) {
		config->setString(section, "explicit_presence",
		                  Utils::appStringToCoreString(TessaronEnums::toString(presence)));
		// Written out at once, so the choice is still known after a restart.
		config->sync();
	}
	// This runs after the user's choice was stored, so a call with both flags ends with no
	// explicit presence.
	if (resetToAuto) {
		config->cleanEntry(section, "explicit_presence");
		config->sync();
	}
	// The note is replaced on automatic updates too: an empty presenceNote overwrites the one
	// stored before.
	config->setString(section, "presence_note", Utils::appStringToCoreString(presenceNote));
	config->sync();
	mMonitor->setPresenceModel(ToolModel::appPresenceToCorePresenceModel(presence, presenceNote));
	// The friend lists belong to the core and not to this account, so going Offline stops the
	// presence subscriptions of all of them, and any other presence starts them again.
	for (const auto &friendList : core->getFriendsLists())
		friendList->enableSubscriptions(presence != TessaronEnums::Presence::Offline);
	// The user's notification switch is left as it is: the presence only masks it (getNotificationsAllowed).
	if (!SettingsModel::dndEnabled(config)) {
		// Ringing follows the presence only while the do-not-disturb setting is off; with that
		// setting on, a change of presence must not switch the ringing back on.
		if (auto settings = SettingsModel::getInstance())
			settings->enableRinging(presence != TessaronEnums::Presence::DoNotDisturb);
	}
	emit presenceChanged(presence, userInitiated);
}

TessaronEnums::Presence AccountModel::getPresence() const {
	auto core = CoreModel::engineCore();
	// Reads the presence of the core, and gives Undefined without one, a value that setPresence()
	// refuses.
	return core ? ToolModel::corePresenceModelToAppPresence(core->getPresenceModel())
	            : TessaronEnums::Presence::Undefined;
}

// ---- removal

void AccountModel::removeAccount() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto identity = mMonitor ? mMonitor->getParams()->getIdentityAddress() : nullptr;
	qInfo().noquote() << log().arg(
	    QStringLiteral("Removing account [%1]")
	        .arg(identity ? Utils::coreStringToAppString(identity->asString()) : QStringLiteral("Null")));
	// Set before the core is asked, because the callbacks that test it may already come while
	// removeAccountWithData() runs.
	mToRemove = true;
	if (auto core = CoreModel::engineCore()) core->removeAccountWithData(mMonitor);
}

void AccountModel::finishRemoval(const QString &logLine, const QString &authInfoLogLine) {
	// Reset first, so that a further state change or accountRemoved signal does not start the
	// cleanup again.
	mToRemove = false;
	qInfo().noquote() << log().arg(logLine);
	// The credentials are found through the account, which this model still holds after the core
	// has dropped it.
	if (auto authInfo = mMonitor->findAuthInfo()) {
		qInfo().noquote() << log().arg(authInfoLogLine);
		if (auto core = CoreModel::engineCore()) core->removeAuthInfo(authInfo);
	}
	removeUserData(mMonitor);
	// Emitted last: listeners find the credentials and the voicemail data already gone, while
	// mMonitor is still set.
	emit removed();
}
