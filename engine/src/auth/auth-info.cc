/*
 * Holds one set of credentials behind AuthInfo and gives callers access to it by value. The
 * getters and setters work on the Credentials inside the Impl, so a change made through the object
 * shows in code that reaches the same Impl through impl(). Bearer tokens are kept there as a text
 * and an expiration time, and are turned into BearerToken objects only when read.
 */
#include <tessaron/auth-info.hh>

#include "auth/auth-info-impl.hh"

namespace tessaron {

BearerToken::BearerToken(const std::string &token, time_t expirationTime) :
    mToken(token), mExpirationTime(expirationTime) {}

std::string BearerToken::getToken() const {
	return mToken;
}

time_t BearerToken::getExpirationTime() const {
	return mExpirationTime;
}

// The raw pointer comes from mImpl because the parameter is null once moved from; ownership stays
// with mImpl.
AuthInfo::AuthInfo(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

AuthInfo::~AuthInfo() = default;

// Gives a mutable Impl even from a const AuthInfo, as the constness of a unique_ptr does not reach
// what it points to.
AuthInfo::Impl &AuthInfo::impl() const {
	return *mImpl;
}

// The copy gets id 0, so it is not taken for the original where credentials are looked up by id.
std::shared_ptr<AuthInfo> AuthInfo::clone() const {
	Credentials copy = mImpl->credentials;
	copy.id = 0;
	return Impl::create(copy);
}

// Each setter writes its own field alone: a new password leaves an earlier ha1 in place.
#define TESSARON_AUTH_FIELD(Getter, Setter, field)                                                                     \
	std::string AuthInfo::Getter() const {                                                                             \
		return mImpl->credentials.field;                                                                               \
	}                                                                                                                  \
	void AuthInfo::Setter(const std::string &value) {                                                                  \
		mImpl->credentials.field = value;                                                                              \
	}
TESSARON_AUTH_FIELD(getUsername, setUsername, username)
TESSARON_AUTH_FIELD(getUserid, setUserid, userid)
TESSARON_AUTH_FIELD(getPassword, setPassword, password)
TESSARON_AUTH_FIELD(getHa1, setHa1, ha1)
TESSARON_AUTH_FIELD(getRealm, setRealm, realm)
TESSARON_AUTH_FIELD(getDomain, setDomain, domain)
TESSARON_AUTH_FIELD(getServer, setServer, server)
TESSARON_AUTH_FIELD(getAlgorithm, setAlgorithm, algorithm)
TESSARON_AUTH_FIELD(getAuthorizationServer, setAuthorizationServer, authorizationServer)
TESSARON_AUTH_FIELD(getClientId, setClientId, clientId)
TESSARON_AUTH_FIELD(getClientSecret, setClientSecret, clientSecret)
TESSARON_AUTH_FIELD(getTokenEndpointUri, setTokenEndpointUri, tokenEndpointUri)
#undef TESSARON_AUTH_FIELD

AuthInfo::Kind AuthInfo::getKind() const {
	return mImpl->credentials.kind;
}

void AuthInfo::setKind(Kind kind) {
	mImpl->credentials.kind = kind;
}

// An empty text means no token, whatever the expiration time; otherwise each call builds a new
// object.
std::shared_ptr<const BearerToken> AuthInfo::getAccessToken() const {
	const auto &c = mImpl->credentials;
	return c.accessToken.empty() ? nullptr : std::make_shared<BearerToken>(c.accessToken, c.accessTokenExpires);
}

// Null clears text and time together, so no old expiration time outlives its token.
void AuthInfo::setAccessToken(const std::shared_ptr<const BearerToken> &token) {
	mImpl->credentials.accessToken = token ? token->getToken() : "";
	mImpl->credentials.accessTokenExpires = token ? token->getExpirationTime() : 0;
}

std::shared_ptr<const BearerToken> AuthInfo::getRefreshToken() const {
	const auto &c = mImpl->credentials;
	return c.refreshToken.empty() ? nullptr : std::make_shared<BearerToken>(c.refreshToken, c.refreshTokenExpires);
}

void AuthInfo::setRefreshToken(const std::shared_ptr<const BearerToken> &token) {
	mImpl->credentials.refreshToken = token ? token->getToken() : "";
	mImpl->credentials.refreshTokenExpires = token ? token->getExpirationTime() : 0;
}

// Tokens, client settings and the id are left out as well as the algorithm: infos differing only
// in their access token compare equal.
bool AuthInfo::isEqualButAlgorithms(const std::shared_ptr<const AuthInfo> &other) const {
	if (!other) return false;
	const auto &a = mImpl->credentials;
	const auto &b = other->impl().credentials;
	return a.kind == b.kind && a.server == b.server && a.username == b.username && a.userid == b.userid &&
	       a.password == b.password && a.ha1 == b.ha1 && a.realm == b.realm && a.domain == b.domain;
}

} // namespace tessaron
