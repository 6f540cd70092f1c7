// The plain content of an auth info: what AuthInfo shows to the application and what the network thread's
// authentication reads from its own copy (CredentialStore).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace tessaron {

struct Credentials {
	uint64_t id = 0; // identifies the core's auth info a copy came from; 0 for an object the core does not hold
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

	// The username matches, and the realm (when both are set) and the domain (when both are set) match.
	bool matches(const std::string &realm, const std::string &username, const std::string &domain) const {
		return this->username == username && (realm.empty() || this->realm.empty() || this->realm == realm) &&
		       (domain.empty() || this->domain.empty() || this->domain == domain);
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

} // namespace tessaron
