/*
 * Settings are split over two engine objects: mLdap carries the enabled flag, server address,
 * limit, timeout, delay and minimum characters, while mLdapParamsClone carries the bind, TLS,
 * search and attribute settings. A setter compares through its getter, writes to the object
 * concerned and then emits its change signal. save() builds a fresh directory from the parameters,
 * swaps it for the old one and points both members at the new pair, so later setters act on what
 * is registered.
 */
#include "LdapModel.hpp"

#include <tessaron/core.hh>
#include <tessaron/friend-list.hh>

#include "model/core/CoreModel.hpp"
#include "tool/Utils.hpp"

// The parent argument is ignored and the object has no QObject parent, so its lifetime is entirely
// up to whoever holds it.
LdapModel::LdapModel(const std::shared_ptr<tessaron::RemoteContactDirectory> &directory, QObject *) : QObject(nullptr) {
	mustBeInTessaronThread(getClassName());
	if (directory) {
		mLdap = directory;
		// An existing directory is taken as it is: the defaults further down are for new ones
		// only.
		mLdapParamsClone = directory->getLdapRemoteContactDirectory();
		return;
	}
	auto core = CoreModel::engineCore();
	mLdapParamsClone = core->createLdapParams();
	// TLS is switched on before the directory is made from these parameters, so it starts out with
	// it.
	mLdapParamsClone->enableTls(true);
	mLdap = core->createLdapRemoteContactDirectory(mLdapParamsClone);
	mLdap->setDelay(2000);
	mLdap->setTimeout(5);
	mLdap->setLimit(50);
	mLdap->setMinCharacters(0);
	mLdap->enable(true);
}

LdapModel::~LdapModel() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
}

// Like nearly all getters here it checks the thread, and the setters rely on that: their first
// step is a call to the getter.
bool LdapModel::getEnabled() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mLdap->enabled();
}

void LdapModel::setEnabled(const bool &enabled) {
	// Writing an equal value does nothing and emits nothing, which also stops a loop when a
	// listener of the signal sets the same value again.
	if (getEnabled() == enabled) return;
	mLdap->enable(enabled);
	emit enabledChanged(enabled);
}

QString LdapModel::getServerUrl() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return Utils::coreStringToAppString(mLdap->getServerUrl());
}

void LdapModel::setServerUrl(const QString &serverUrl) {
	// The comparison is made on the QString form, after conversion from the engine's string, so
	// both sides are in the same encoding.
	if (getServerUrl() == serverUrl) return;
	mLdap->setServerUrl(Utils::appStringToCoreString(serverUrl));
	emit serverUrlChanged(serverUrl);
}

QString LdapModel::getBindDn() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// The value is read from the parameters, not from the directory. After save() these are the
	// parameters of the new directory.
	return Utils::coreStringToAppString(mLdapParamsClone->getBindDn());
}

void LdapModel::setBindDn(const QString &bindDn) {
	if (getBindDn() == bindDn) return;
	mLdapParamsClone->setBindDn(Utils::appStringToCoreString(bindDn));
	emit bindDnChanged(bindDn);
}

QString LdapModel::getPassword() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return Utils::coreStringToAppString(mLdapParamsClone->getPassword());
}

void LdapModel::setPassword(const QString &password) {
	if (getPassword() == password) return;
	mLdapParamsClone->setPassword(Utils::appStringToCoreString(password));
	emit passwordChanged(password);
}

tessaron::Ldap::AuthMethod LdapModel::getAuthMethod() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mLdapParamsClone->getAuthMethod();
}

// The engine's enum is passed through unconverted, in the signal as well, so a receiver in another
// thread needs the type known to Qt's meta-type system.
void LdapModel::setAuthMethod(const tessaron::Ldap::AuthMethod &authMethod) {
	if (getAuthMethod() == authMethod) return;
	mLdapParamsClone->setAuthMethod(authMethod);
	emit authMethodChanged(authMethod);
}

bool LdapModel::getTls() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mLdapParamsClone->tlsEnabled();
}

void LdapModel::setTls(const bool &tls) {
	if (getTls() == tls) return;
	mLdapParamsClone->enableTls(tls);
	emit tlsChanged(tls);
}

tessaron::Ldap::CertVerificationMode LdapModel::getServerCertificatesVerificationMode() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mLdapParamsClone->getServerCertificatesVerificationMode();
}

// Same pattern as the other setters, on the parameters: the mode is written there and announced
// only if it differs.
void LdapModel::setServerCertificatesVerificationMode(
    const tessaron::Ldap::CertVerificationMode &serverCertificatesVerificationMode) {
	if (getServerCertificatesVerificationMode() == serverCertificatesVerificationMode) return;
	mLdapParamsClone->setServerCertificatesVerificationMode(serverCertificatesVerificationMode);
	emit serverCertificatesVerificationModeChanged(serverCertificatesVerificationMode);
}

QString LdapModel::getBaseObject() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return Utils::coreStringToAppString(mLdapParamsClone->getBaseObject());
}

void LdapModel::setBaseObject(const QString &baseObject) {
	if (getBaseObject() == baseObject) return;
	mLdapParamsClone->setBaseObject(Utils::appStringToCoreString(baseObject));
	emit baseObjectChanged(baseObject);
}

QString LdapModel::getFilter() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return Utils::coreStringToAppString(mLdapParamsClone->getFilter());
}

void LdapModel::setFilter(const QString &filter) {
	if (getFilter() == filter) return;
	mLdapParamsClone->setFilter(Utils::appStringToCoreString(filter));
	emit filterChanged(filter);
}

int LdapModel::getLimit() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return static_cast<int>(mLdap->getLimit());
}

// Expects zero or more: the engine takes an unsigned number, and the cast would turn -1 into
// 4294967295.
void LdapModel::setLimit(const int &limit) {
	if (getLimit() == limit) return;
	mLdap->setLimit(static_cast<unsigned int>(limit));
	emit limitChanged(limit);
}

int LdapModel::getTimeout() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return static_cast<int>(mLdap->getTimeout());
}

// The number goes to the engine unconverted, so the unit is seconds here while setDelay() takes
// milliseconds. Zero or more is expected, as for the limit.
void LdapModel::setTimeout(const int &timeout) {
	if (getTimeout() == timeout) return;
	mLdap->setTimeout(static_cast<unsigned int>(timeout));
	emit timeoutChanged(timeout);
}

int LdapModel::getDelay() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return static_cast<int>(mLdap->getDelay());
}

void LdapModel::setDelay(const int &delay) {
	if (getDelay() == delay) return;
	mLdap->setDelay(static_cast<unsigned int>(delay));
	emit delayChanged(delay);
}

int LdapModel::getMinCharacters() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return static_cast<int>(mLdap->getMinCharacters());
}

// Zero means that no minimum length is asked for, which is also what a new directory starts with.
void LdapModel::setMinCharacters(const int &minCharacters) {
	if (getMinCharacters() == minCharacters) return;
	mLdap->setMinCharacters(static_cast<unsigned int>(minCharacters));
	emit minCharactersChanged(minCharacters);
}

QString LdapModel::getNameAttribute() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return Utils::coreStringToAppString(mLdapParamsClone->getNameAttribute());
}

void LdapModel::setNameAttribute(const QString &nameAttribute) {
	if (getNameAttribute() == nameAttribute) return;
	mLdapParamsClone->setNameAttribute(Utils::appStringToCoreString(nameAttribute));
	emit nameAttributeChanged(nameAttribute);
}

QString LdapModel::getSipAttribute() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return Utils::coreStringToAppString(mLdapParamsClone->getSipAttribute());
}

void LdapModel::setSipAttribute(const QString &sipAttribute) {
	if (getSipAttribute() == sipAttribute) return;
	mLdapParamsClone->setSipAttribute(Utils::appStringToCoreString(sipAttribute));
	emit sipAttributeChanged(sipAttribute);
}

QString LdapModel::getSipDomain() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return Utils::coreStringToAppString(mLdapParamsClone->getSipDomain());
}

void LdapModel::setSipDomain(const QString &sipDomain) {
	if (getSipDomain() == sipDomain) return;
	mLdapParamsClone->setSipDomain(Utils::appStringToCoreString(sipDomain));
	emit sipDomainChanged(sipDomain);
}

bool LdapModel::getDebug() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Verbose alone reads as true. Any other level reads as false, so setDebug(false) leaves such
	// a level untouched instead of writing Off.
	return mLdapParamsClone->getDebugLevel() == tessaron::Ldap::DebugLevel::Verbose;
}

void LdapModel::setDebug(const bool &debug) {
	if (getDebug() == debug) return;
	mLdapParamsClone->setDebugLevel(debug ? tessaron::Ldap::DebugLevel::Verbose : tessaron::Ldap::DebugLevel::Off);
	emit debugChanged(debug);
}

// Does without the thread check of the other getters and answers an empty string when there is no
// directory.
QString LdapModel::getServerProblem() const {
	return mLdap ? Utils::coreStringToAppString(mLdap->getServerProblem()) : QString();
}

void LdapModel::save() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::engineCore();
	// The fallbacks equal the constructor's defaults and serve only when there is no old directory
	// to read from.
	unsigned int timeout = 5, limit = 50, minCharacters = 0;
	if (mLdap) {
		// Read before mLdap is replaced, because these three are accessed through the directory
		// and not through the parameters given to the new one.
		timeout = mLdap->getTimeout();
		limit = mLdap->getLimit();
		minCharacters = mLdap->getMinCharacters();
		core->removeRemoteContactDirectory(mLdap);
	}
	mLdap = core->createLdapRemoteContactDirectory(mLdapParamsClone);
	mLdap->setTimeout(timeout);
	mLdap->setLimit(limit);
	mLdap->setMinCharacters(minCharacters);
	// Registered only after the three values are set, so the engine does not get to use the
	// directory with other ones.
	core->addRemoteContactDirectory(mLdap);
	qDebug().noquote() << log().arg(QStringLiteral("LDAP Server saved"));
	// Fetched again from the new directory, so that the setters that follow write to the
	// parameters of the registered one.
	mLdapParamsClone = mLdap->getLdapRemoteContactDirectory();
	// The cached directory contacts may come from the old settings: the next search fills the cache again.
	if (auto cache = core->getFriendListByName("ldap_friends")) core->removeFriendList(cache);
	emit saved();
}

void LdapModel::remove() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Both members are kept after this, so the getters still answer for a directory that is no
	// longer registered.
	CoreModel::engineCore()->removeRemoteContactDirectory(mLdap);
	qDebug().noquote() << log().arg(QStringLiteral("LDAP Server removed"));
	emit removed();
}
