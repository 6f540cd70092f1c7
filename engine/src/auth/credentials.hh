// The plain content of an auth info: what AuthInfo shows to the application and what the network thread's
// authentication reads from its own copy (CredentialStore).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include <tessaron/auth-info.hh>
#include <tessaron/enums.hh>

namespace tessaron {

struct Credentials {
	uint64_t id = 0; // identifies the core's auth info a copy came from; 0 for an object the core does not hold
	AuthInfo::Kind kind = AuthInfo::Kind::Sip;
	std::string server; // a relay's or an address book's (AuthInfo::getServer)
	std::string username;
	std::string userid;
	std::string password;
	std::string ha1;
	std::string realm;
	std::string domain;
	std::string algorithm = "MD5";
	std::string authorizationServer;
	std::string clientId;
	std::string clientSecret;
	std::string tokenEndpointUri;
	std::string accessToken;
	time_t accessTokenExpires = 0;
	std::string refreshToken;
	time_t refreshTokenExpires = 0;

	// SIP credentials whose username matches, and the realm (when both are set) and the domain (when both are set)
	// match.
	bool matches(const std::string &realm, const std::string &username, const std::string &domain) const {
		return kind == AuthInfo::Kind::Sip && this->username == username &&
		       (realm.empty() || this->realm.empty() || this->realm == realm) &&
		       (domain.empty() || this->domain.empty() || this->domain == domain);
	}
	// The credentials of this kind for the server and user.
	bool serves(AuthInfo::Kind kind, const std::string &server, const std::string &username) const {
		return this->kind == kind && this->server == server && this->username == username;
	}
	// Storing the other replaces these: the same SIP credentials (matches), or the same server's.
	bool sameAs(const Credentials &other) const {
		return other.kind == AuthInfo::Kind::Sip ? matches(other.realm, other.username, other.domain)
		                                         : serves(other.kind, other.server, other.username);
	}
	// Kept in the clear, as nothing else answers their server: a relay's (ICE), an address book's until a Digest
	// challenge lets its hash stand in, an LDAP directory's (simple bind), a SIP account's until the server's first
	// challenge gives the realm its hash needs.
	bool clearSecret() const {
		return !password.empty() && (kind != AuthInfo::Kind::Sip || realm.empty());
	}
	// The server a secret kept apart is for: a relay's, an address book's or a directory's, or a SIP account's domain.
	const std::string &secretServer() const {
		return kind == AuthInfo::Kind::Sip ? domain : server;
	}
	// The access token is past its expiry (a token without expiry never is).
	bool accessTokenExpired(time_t now) const {
		return !accessToken.empty() && accessTokenExpires != 0 && accessTokenExpires <= now;
	}
	// The user name the digest carries.
	const std::string &digestUser() const {
		return userid.empty() ? username : userid;
	}
};

// Credentials the application has to provide (none found, or refused by the server).
struct AuthRequest {
	AuthMethod method = AuthMethod::HttpDigest;
	std::string realm;
	std::string username;
	std::string domain;
	std::string algorithm;
	std::string authorizationServer;
	bool refused = false;
	// The credential store's generation the stack looked at, read before it looked.
	uint64_t generation = 0;
};

// Credentials that served an accepted request; fromPassword: the ha1 was computed from the clear password.
struct CredentialUse {
	uint64_t id = 0;
	std::string realm;
	std::string algorithm;
	std::string ha1;
	bool fromPassword = false;
};

} // namespace tessaron
