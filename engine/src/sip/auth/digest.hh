// HTTP authentication as SIP uses it: parsing WWW-Authenticate/Proxy-Authenticate challenges and computing
// digest answers (RFC 2617, 7616, 8760: MD5 and SHA-256, with or without "-sess", qop "auth" or none).
// Pure functions, usable from any thread.
#pragma once

#include <map>
#include <string>
#include <vector>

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
};

// One header value holds one challenge; a malformed value gives a challenge with an empty scheme.
Challenge parseChallenge(const std::string &headerValue);

// True for the algorithms this module answers: MD5, MD5-sess, SHA-256, SHA-256-sess (any case).
bool isSupportedAlgorithm(const std::string &algorithm);
// "MD5" or "SHA-256": the hash behind an algorithm name ("-sess" dropped, upper case).
std::string baseAlgorithm(const std::string &algorithm);
// Lower-case hex digest of text with the algorithm's hash.
std::string hash(const std::string &algorithm, const std::string &text);
// H(username:realm:password).
std::string
ha1(const std::string &algorithm, const std::string &username, const std::string &realm, const std::string &password);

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
