// HTTP authentication as SIP and the engine's HTTP clients use it: parsing WWW-Authenticate and
// Proxy-Authenticate challenges and computing digest answers (RFC 2617, 7616, 8760: MD5 and SHA-256, with or
// without "-sess", qop "auth" or none) from a password or a stored ha1. Pure functions, usable from any thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "auth/credentials.hh"

namespace tessaron {
namespace digest {

struct Challenge {
	std::string scheme;                        // "Digest", "Bearer", ... as received
	std::map<std::string, std::string> params; // names in lower case, values unquoted

	bool isDigest() const;
	bool isBearer() const;
	std::string param(const std::string &name) const;
	std::string realm() const {
		return param("realm");
	}
	// "MD5" when the challenge names none.
	std::string algorithm() const;
	bool stale() const;
	// True when qop is absent or offers "auth".
	bool qopUsable() const;
	// A digest challenge with a nonce, a supported algorithm and a usable qop.
	bool answerable() const;
};

// Every challenge of one header value, in order (HTTP may put several in one value, SIP sends one); a
// malformed value gives a single challenge with an empty scheme.
std::vector<Challenge> parseChallenges(const std::string &headerValue);
// The first challenge of the value (empty scheme when there is none).
Challenge parseChallenge(const std::string &headerValue);
// Stronger hashes first: a server offering several lets the client pick the first it supports (RFC 8760).
bool isStronger(const Challenge &a, const Challenge &b);

// True for the algorithms this module answers: MD5, MD5-sess, SHA-256, SHA-256-sess (any case).
bool isSupportedAlgorithm(const std::string &algorithm);
// "MD5" or "SHA-256": the hash behind an algorithm name ("-sess" dropped, upper case).
std::string baseAlgorithm(const std::string &algorithm);
// Lower-case hex digest of text with the algorithm's hash.
std::string hash(const std::string &algorithm, const std::string &text);
// H(username:realm:password).
std::string
ha1(const std::string &algorithm, const std::string &username, const std::string &realm, const std::string &password);
// The ha1 that answers the challenge with these credentials (from the password, else the stored ha1 when it is
// of the same realm and hash); empty when they cannot. fromPassword tells which.
std::string ha1For(const Challenge &challenge, const Credentials &credentials, bool &fromPassword);

struct Answer {
	std::string username; // the digest user name
	std::string uri;
	std::string method;
	std::string ha1; // H(username:realm:password) of the challenge's algorithm
	std::string cnonce;
	unsigned nc = 1;
};

// The response value for the challenge.
std::string response(const Challenge &challenge, const Answer &answer);
// The whole credentials value: Digest username=..., realm=..., nonce=..., uri=..., response=..., ...
std::string authorization(const Challenge &challenge, const Answer &answer);
// A fresh random client nonce.
std::string makeCnonce();

} // namespace digest
} // namespace tessaron
