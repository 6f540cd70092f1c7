// HTTP Digest authentication (RFC 7616) on the client side: reads the server's challenges and builds the
// Authorization header from a password or from a stored HA1. Used by the account-manager service client.
#pragma once

#include <list>
#include <optional>
#include <string>

namespace tessaron {

// What the holder of the auth infos hands out for a challenge.
struct DigestCredentials {
	std::string username;
	std::string password;  // used when not empty
	std::string ha1;       // else the stored hash, valid for algorithm
	std::string algorithm; // "MD5" (also when empty) or "SHA-256"
};

class HttpDigest {
public:
	struct Challenge {
		std::string realm;
		std::string nonce;
		std::string opaque;
		std::string algorithm; // "MD5" or "SHA-256"
		bool qopAuth = false;
	};

	// The Digest challenges of the WWW-Authenticate values, in order; unknown algorithms are left out.
	static std::list<Challenge> parseChallenges(const std::list<std::string> &headerValues);
	// The challenge the credentials can answer (a stored HA1 only answers its own algorithm; SHA-256 first).
	static std::optional<Challenge> choose(const std::list<Challenge> &challenges,
	                                       const DigestCredentials &credentials);
	// The Authorization header value for one request (uri = request target, e.g. "/api/accounts/me").
	static std::string authorization(const Challenge &challenge,
	                                 const DigestCredentials &credentials,
	                                 const std::string &method,
	                                 const std::string &uri,
	                                 const std::string &cnonce);
	// Lower-case hex digest of text with "MD5" or "SHA-256".
	static std::string hash(const std::string &algorithm, const std::string &text);
};

} // namespace tessaron
