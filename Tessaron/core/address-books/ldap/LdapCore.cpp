/*
 * Keeps an edited copy of a directory's settings in the GUI thread and trades it with the model in
 * the engine thread. The value setters go through change(), which stores, announces and marks the
 * copy unsaved. save() carries a snapshot over and comes back to update the flags; undo() reads
 * the model there and shows its values here. After construction the model's methods are called in
 * the engine thread, so code using them belongs inside invokeToModel(). A new setting has to be
 * added to Values, readFrom(), writeInto() and show() alike.
 */
#include "LdapCore.hpp"

#include <QJSEngine>

#include "core/App.hpp"
#include "core/setting/SettingsCore.hpp"
#include "model/address-books/LdapModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<LdapCore> LdapCore::create(const std::shared_ptr<tessaron::RemoteContactDirectory> &directory) {
	// The last reference can go in either thread but the destructor demands the main one, hence
	// deferDeletion instead of a plain delete.
	QSharedPointer<LdapCore> core(new LdapCore(directory), &deferDeletion);
	core->setSelf(core);
	// Qt lets an object be moved only from the thread it lives in, here the engine thread.
	core->moveToThread(App::getInstance()->thread());
	return core;
}

LdapCore::LdapCore(const std::shared_ptr<tessaron::RemoteContactDirectory> &directory) : QObject(nullptr) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	mustBeInTessaronThread(getClassName());
	mLdapModel = Utils::makeQObject_ptr<LdapModel>(directory);
	// Assigned directly rather than through the setters: nothing is connected yet, so there is no
	// change to announce.
	mValues = readFrom(*mLdapModel);
	// Read once here; afterwards only save() touches it, so a later failure shows on a newly made
	// core.
	mServerProblem = mLdapModel->getServerProblem();
}

LdapCore::~LdapCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	mLdapModelConnection = nullptr;
	mLdapModel = nullptr;
}

void LdapCore::setSelf(QSharedPointer<LdapCore> me) {
	mLdapModelConnection = SafeConnection<LdapCore, LdapModel>::create(me, mLdapModel);
	// Runs in the engine thread, where the model signals, so the emission is passed to the GUI
	// thread; with no settings object there, nothing is emitted.
	auto configChanged = [this]() {
		mLdapModelConnection->invokeToCore([]() {
			if (auto settings = App::getInstance()->getSettings()) emit settings->ldapConfigChanged();
		});
	};
	mLdapModelConnection->makeConnectToModel(&LdapModel::saved, configChanged);
	mLdapModelConnection->makeConnectToModel(&LdapModel::removed, configChanged);
}

LdapCore::Values LdapCore::readFrom(const LdapModel &model) {
	Values values;
	values.enabled = model.getEnabled();
	values.serverUrl = model.getServerUrl();
	values.bindDn = model.getBindDn();
	// The stored password stays in the engine.
	values.authMethod = model.getAuthMethod();
	values.tls = model.getTls();
	values.serverCertificatesVerificationMode = model.getServerCertificatesVerificationMode();
	values.baseObject = model.getBaseObject();
	values.filter = model.getFilter();
	values.limit = model.getLimit();
	values.timeout = model.getTimeout();
	values.delay = model.getDelay();
	values.minCharacters = model.getMinCharacters();
	values.nameAttribute = model.getNameAttribute();
	values.sipAttribute = model.getSipAttribute();
	values.sipDomain = model.getSipDomain();
	values.debug = model.getDebug();
	return values;
}

void LdapCore::writeInto(LdapModel &model, const Values &values, bool withPassword) const {
	model.setServerUrl(values.serverUrl);
	model.setBindDn(values.bindDn);
	// An untouched password field is empty in these values; writing it would put that empty text
	// in place of the stored password.
	if (withPassword) model.setPassword(values.password);
	model.setAuthMethod(values.authMethod);
	model.setTls(values.tls);
	model.setServerCertificatesVerificationMode(values.serverCertificatesVerificationMode);
	model.setBaseObject(values.baseObject);
	model.setFilter(values.filter);
	model.setLimit(values.limit);
	model.setTimeout(values.timeout);
	model.setDelay(values.delay);
	model.setMinCharacters(values.minCharacters);
	model.setNameAttribute(values.nameAttribute);
	model.setSipAttribute(values.sipAttribute);
	model.setSipDomain(values.sipDomain);
	model.setDebug(values.debug);
	model.setEnabled(values.enabled);
}

// Writes the member before emitting, so a handler calling the getter sees the new value. With
// limit at 20, setting 20 does nothing; setting 30 stores it, emits limitChanged, then
// savedChanged if the copy counted as saved.
template <class T> void LdapCore::change(T &member, const T &value, void (LdapCore::*changed)()) {
	if (member == value) return;
	member = value;
	emit(this->*changed)();
	setSaved(false);
}

// Goes through the setters, so only values that differ are announced. The password is left out:
// setPassword() would mark it as typed, and undo() resets it itself.
void LdapCore::show(const Values &values) {
	setEnabled(values.enabled);
	setServerUrl(values.serverUrl);
	setBindDn(values.bindDn);
	setAuthMethod(values.authMethod);
	setTls(values.tls);
	setServerCertificatesVerificationMode(values.serverCertificatesVerificationMode);
	setBaseObject(values.baseObject);
	setFilter(values.filter);
	setLimit(values.limit);
	setTimeout(values.timeout);
	setDelay(values.delay);
	setMinCharacters(values.minCharacters);
	setNameAttribute(values.nameAttribute);
	setSipAttribute(values.sipAttribute);
	setSipDomain(values.sipDomain);
	setDebug(values.debug);
}

bool LdapCore::isEnabled() const {
	return mValues.enabled;
}

// Flipping the switch reaches the engine only with save(), like the other values.
void LdapCore::setEnabled(bool enabled) {
	change(mValues.enabled, enabled, &LdapCore::enabledChanged);
}

QString LdapCore::getServerProblem() const {
	return mServerProblem;
}

bool LdapCore::isSaved() const {
	return mIsSaved;
}

void LdapCore::setSaved(bool saved) {
	if (mIsSaved == saved) return;
	mIsSaved = saved;
	emit savedChanged();
}

QString LdapCore::getServerUrl() const {
	return mValues.serverUrl;
}

void LdapCore::setServerUrl(const QString &serverUrl) {
	change(mValues.serverUrl, serverUrl, &LdapCore::serverUrlChanged);
}

QString LdapCore::getBindDn() const {
	return mValues.bindDn;
}

void LdapCore::setBindDn(const QString &bindDn) {
	change(mValues.bindDn, bindDn, &LdapCore::bindDnChanged);
}

QString LdapCore::getPassword() const {
	return mValues.password;
}

void LdapCore::setPassword(const QString &password) {
	// Set before the comparison in change(): clearing an already empty field still counts as
	// typing, and the next save() then writes the empty password.
	mPasswordChanged = true;
	change(mValues.password, password, &LdapCore::passwordChanged);
}

tessaron::Ldap::AuthMethod LdapCore::getAuthMethod() const {
	return mValues.authMethod;
}

void LdapCore::setAuthMethod(tessaron::Ldap::AuthMethod authMethod) {
	change(mValues.authMethod, authMethod, &LdapCore::authMethodChanged);
}

bool LdapCore::getTls() const {
	return mValues.tls;
}

void LdapCore::setTls(bool tls) {
	change(mValues.tls, tls, &LdapCore::tlsChanged);
}

tessaron::Ldap::CertVerificationMode LdapCore::getServerCertificatesVerificationMode() const {
	return mValues.serverCertificatesVerificationMode;
}

void LdapCore::setServerCertificatesVerificationMode(
    tessaron::Ldap::CertVerificationMode serverCertificatesVerificationMode) {
	change(mValues.serverCertificatesVerificationMode, serverCertificatesVerificationMode,
	       &LdapCore::serverCertificatesVerificationModeChanged);
}

QString LdapCore::getBaseObject() const {
	return mValues.baseObject;
}

void LdapCore::setBaseObject(const QString &baseObject) {
	change(mValues.baseObject, baseObject, &LdapCore::baseObjectChanged);
}

QString LdapCore::getFilter() const {
	return mValues.filter;
}

void LdapCore::setFilter(const QString &filter) {
	change(mValues.filter, filter, &LdapCore::filterChanged);
}

int LdapCore::getLimit() const {
	return mValues.limit;
}

void LdapCore::setLimit(int limit) {
	change(mValues.limit, limit, &LdapCore::limitChanged);
}

int LdapCore::getTimeout() const {
	return mValues.timeout;
}

void LdapCore::setTimeout(int timeout) {
	change(mValues.timeout, timeout, &LdapCore::timeoutChanged);
}

int LdapCore::getDelay() const {
	return mValues.delay;
}

void LdapCore::setDelay(int delay) {
	change(mValues.delay, delay, &LdapCore::delayChanged);
}

int LdapCore::getMinCharacters() const {
	return mValues.minCharacters;
}

void LdapCore::setMinCharacters(int minCharacters) {
	change(mValues.minCharacters, minCharacters, &LdapCore::minCharactersChanged);
}

QString LdapCore::getNameAttribute() const {
	return mValues.nameAttribute;
}

void LdapCore::setNameAttribute(const QString &nameAttribute) {
	change(mValues.nameAttribute, nameAttribute, &LdapCore::nameAttributeChanged);
}

QString LdapCore::getSipAttribute() const {
	return mValues.sipAttribute;
}

void LdapCore::setSipAttribute(const QString &sipAttribute) {
	change(mValues.sipAttribute, sipAttribute, &LdapCore::sipAttributeChanged);
}

QString LdapCore::getSipDomain() const {
	return mValues.sipDomain;
}

void LdapCore::setSipDomain(const QString &sipDomain) {
	change(mValues.sipDomain, sipDomain, &LdapCore::sipDomainChanged);
}

bool LdapCore::getDebug() const {
	return mValues.debug;
}

void LdapCore::setDebug(bool debug) {
	change(mValues.debug, debug, &LdapCore::debugChanged);
}

void LdapCore::save() {
	// Copied in the GUI thread, since mValues may be edited while the engine thread is writing.
	const Values values = mValues;
	const bool withPassword = mPasswordChanged;
	mLdapModelConnection->invokeToModel([this, values, withPassword]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		writeInto(*mLdapModel, values, withPassword);
		mLdapModel->save();
		mLdapModelConnection->invokeToCore([this, withPassword]() {
			// A save without password leaves the flag alone, so a password typed while it was
			// under way still goes with the next one.
			if (withPassword) mPasswordChanged = false;
			setSaved(true);
			// A directory saved anew has not been searched yet.
			change(mServerProblem, QString(), &LdapCore::serverProblemChanged);
		});
	});
}

void LdapCore::undo() {
	mLdapModelConnection->invokeToModel([this]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		const Values values = readFrom(*mLdapModel);
		mLdapModelConnection->invokeToCore([this, values]() {
			show(values);
			// What the user typed as password is forgotten too.
			mPasswordChanged = false;
			// By change() and not setPassword(), which would raise the flag just lowered.
			change(mValues.password, QString(), &LdapCore::passwordChanged);
		});
	});
}

// The core keeps its values; the model's removed signal is what leads to ldapConfigChanged.
void LdapCore::remove() {
	mLdapModelConnection->invokeToModel([this]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		mLdapModel->remove();
	});
}

bool LdapCore::isValid() const {
	// Both texts must be non-empty, with no check of their form; save() does not call this itself.
	return !mValues.serverUrl.isEmpty() && !mValues.baseObject.isEmpty();
}
