/*
 * Holds the settings of a remote contact directory in memory, with a thin directory object on top
 * that serves both LDAP and CardDAV. The setters store what they are given without checking it;
 * bounds are applied where the values are used, such as in the LDAP worker. A directory and its
 * params share one object, so an edit made through either side is seen through the other. Nothing
 * here takes a lock, which is why a search on the worker thread is given a copy of the params.
 */
#include <tessaron/ldap.hh>

namespace tessaron {

// Copies the whole value block into a new object, so later edits of either one do not reach the
// other. A setting added to mValues is carried along without a change here.
std::shared_ptr<LdapParams> LdapParams::clone() const {
	auto copy = std::make_shared<LdapParams>();
	copy->mValues = mValues;
	return copy;
}

bool LdapParams::tlsEnabled() const {
	return mValues.tls;
}

void LdapParams::enableTls(bool enable) {
	mValues.tls = enable;
}

std::string LdapParams::getServer() const {
	return mValues.server;
}

void LdapParams::setServer(const std::string &url) {
	mValues.server = url;
}

std::string LdapParams::getBindDn() const {
	return mValues.bindDn;
}

void LdapParams::setBindDn(const std::string &dn) {
	mValues.bindDn = dn;
}

std::string LdapParams::getPassword() const {
	return mValues.password;
}

// The password is part of the worker's connection key, so a search after a change opens and binds
// a new connection instead of using the kept one.
void LdapParams::setPassword(const std::string &password) {
	mValues.password = password;
}

Ldap::AuthMethod LdapParams::getAuthMethod() const {
	return mValues.authMethod;
}

void LdapParams::setAuthMethod(Ldap::AuthMethod method) {
	mValues.authMethod = method;
}

Ldap::CertVerificationMode LdapParams::getServerCertificatesVerificationMode() const {
	return mValues.certVerification;
}

void LdapParams::setServerCertificatesVerificationMode(Ldap::CertVerificationMode mode) {
	mValues.certVerification = mode;
}

std::string LdapParams::getBaseObject() const {
	return mValues.baseObject;
}

void LdapParams::setBaseObject(const std::string &base) {
	mValues.baseObject = base;
}

std::string LdapParams::getFilter() const {
	return mValues.filter;
}

void LdapParams::setFilter(const std::string &filter) {
	mValues.filter = filter;
}

std::string LdapParams::getNameAttribute() const {
	return mValues.nameAttribute;
}

void LdapParams::setNameAttribute(const std::string &attributes) {
	mValues.nameAttribute = attributes;
}

std::string LdapParams::getSipAttribute() const {
	return mValues.sipAttribute;
}

void LdapParams::setSipAttribute(const std::string &attributes) {
	mValues.sipAttribute = attributes;
}

std::string LdapParams::getSipDomain() const {
	return mValues.sipDomain;
}

void LdapParams::setSipDomain(const std::string &domain) {
	mValues.sipDomain = domain;
}

Ldap::DebugLevel LdapParams::getDebugLevel() const {
	return mValues.debugLevel;
}

void LdapParams::setDebugLevel(Ldap::DebugLevel level) {
	mValues.debugLevel = level;
}

int LdapParams::getMaxResults() const {
	return mValues.maxResults;
}

// Zero or less means no limit of its own: the worker then applies its maximum of 500 entries, to
// which it also cuts larger values.
void LdapParams::setMaxResults(int limit) {
	mValues.maxResults = limit;
}

int LdapParams::getTimeout() const {
	return mValues.timeout;
}

void LdapParams::setTimeout(int seconds) {
	mValues.timeout = seconds;
}

int LdapParams::getDelay() const {
	return mValues.delay;
}

void LdapParams::setDelay(int ms) {
	mValues.delay = ms;
}

int LdapParams::getMinChars() const {
	return mValues.minChars;
}

void LdapParams::setMinChars(int count) {
	mValues.minChars = count;
}

bool LdapParams::getEnabled() const {
	return mValues.enabled;
}

void LdapParams::setEnabled(bool enabled) {
	mValues.enabled = enabled;
}

// Keeps the caller's object itself, not a copy. Null is replaced by default params, so mParams is
// set in both constructors and the methods below use it without a check.
RemoteContactDirectory::RemoteContactDirectory(const std::shared_ptr<LdapParams> &params) :
    mType(Type::Ldap), mParams(params ? params : std::make_shared<LdapParams>()) {}

// A CardDAV directory uses the params merely as storage for the URL, limit, timeout, delay,
// minimum length and enabled flag.
RemoteContactDirectory::RemoteContactDirectory(const std::string &serverUrl) :
    mType(Type::CardDav), mParams(std::make_shared<LdapParams>()) {
	mParams->setServer(serverUrl);
}

RemoteContactDirectory::Type RemoteContactDirectory::getType() const {
	return mType;
}

// Null for CardDAV, which callers use as the test for the kind of directory. For LDAP it is the
// live object: a change made to it takes effect in this directory.
std::shared_ptr<LdapParams> RemoteContactDirectory::getLdapRemoteContactDirectory() const {
	return mType == Type::Ldap ? mParams : nullptr;
}

std::string RemoteContactDirectory::getServerProblem() const {
	return mServerProblem;
}

std::string RemoteContactDirectory::getServerUrl() const {
	return mParams->getServer();
}

void RemoteContactDirectory::setServerUrl(const std::string &url) {
	mParams->setServer(url);
}

unsigned int RemoteContactDirectory::getLimit() const {
	return static_cast<unsigned int>(mParams->getMaxResults());
}

// The params keep an int, hence the casts in this pair and in those below; 50 is stored and read
// back as 50.
void RemoteContactDirectory::setLimit(unsigned int limit) {
	mParams->setMaxResults(static_cast<int>(limit));
}

unsigned int RemoteContactDirectory::getTimeout() const {
	return static_cast<unsigned int>(mParams->getTimeout());
}

void RemoteContactDirectory::setTimeout(unsigned int seconds) {
	mParams->setTimeout(static_cast<int>(seconds));
}

unsigned int RemoteContactDirectory::getDelay() const {
	return static_cast<unsigned int>(mParams->getDelay());
}

void RemoteContactDirectory::setDelay(unsigned int ms) {
	mParams->setDelay(static_cast<int>(ms));
}

unsigned int RemoteContactDirectory::getMinCharacters() const {
	return static_cast<unsigned int>(mParams->getMinChars());
}

void RemoteContactDirectory::setMinCharacters(unsigned int count) {
	mParams->setMinChars(static_cast<int>(count));
}

bool RemoteContactDirectory::enabled() const {
	return mParams->getEnabled();
}

void RemoteContactDirectory::enable(bool enable) {
	mParams->setEnabled(enable);
}

} // namespace tessaron
