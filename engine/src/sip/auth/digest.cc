/*
 * Turns a challenge header into a Challenge and computes the digest answer to it. parseChallenge
 * fills the scheme and parameters, the Challenge methods interpret them, and authorization builds
 * the credentials around the value that response computes. Both of these test whether qop is
 * present, not what it holds, so the fields sent match the fields hashed. Callers check
 * isSupportedAlgorithm and qopUsable first, because the hashing assumes both hold. No state is
 * kept between calls: the nonce count and cnonce come in with the Answer.
 */
#include "sip/auth/digest.hh"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "util/strings.hh"

namespace tessaron {
namespace digest {

namespace {
using strings::lower;
using strings::quote;

std::string upper(std::string text) {
	// The unsigned char parameter matters: toupper is undefined for negative values, which a plain
	// char may hold.
	std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
	return text;
}

bool isSpace(char c) {
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isSession(const std::string &algorithm) {
	const std::string name = upper(algorithm);
	// "MD5-sess" has 8 characters, so the compare starts at 3. A bare "-sess" has no hash name
	// before it and does not count.
	return name.size() > 5 && name.compare(name.size() - 5, 5, "-SESS") == 0;
}

std::string hex(const unsigned char *data, size_t size) {
	static const char *digits = "0123456789abcdef";
	std::string out;
	for (size_t i = 0; i < size; ++i) {
		out += digits[data[i] >> 4];
		out += digits[data[i] & 15];
	}
	return out;
}

} // namespace

bool Challenge::isDigest() const {
	return lower(scheme) == "digest";
}

bool Challenge::isBearer() const {
	return lower(scheme) == "bearer";
}

// The lookup is exact, so pass the name in lower case. Absent and empty parameters both give "",
// so code that must tell them apart looks in params.
std::string Challenge::param(const std::string &name) const {
	const auto it = params.find(name);
	return it == params.end() ? "" : it->second;
}

std::string Challenge::algorithm() const {
	const std::string value = param("algorithm");
	return value.empty() ? "MD5" : value;
}

bool Challenge::stale() const {
	return lower(param("stale")) == "true";
}

bool Challenge::qopUsable() const {
	const auto it = params.find("qop");
	if (it == params.end()) return true;
	size_t pos = 0;
	const std::string &qop = it->second;
	// For "auth-int, auth" the tokens are "auth-int" and " auth", and the second matches once its
	// space is stripped. The last token sets pos to size + 1, which ends the loop.
	while (pos <= qop.size()) {
		auto comma = qop.find(',', pos);
		if (comma == std::string::npos) comma = qop.size();
		std::string token = qop.substr(pos, comma - pos);
		token.erase(std::remove_if(token.begin(), token.end(), isSpace), token.end());
		if (lower(token) == "auth") return true;
		pos = comma + 1;
	}
	return false;
}

Challenge parseChallenge(const std::string &value) {
	Challenge challenge;
	size_t pos = 0;
	while (pos < value.size() && isSpace(value[pos]))
		++pos;
	const size_t schemeStart = pos;
	while (pos < value.size() && !isSpace(value[pos]))
		++pos;
	challenge.scheme = value.substr(schemeStart, pos - schemeStart);
	if (challenge.scheme.empty()) return challenge;

	while (pos < value.size()) {
		while (pos < value.size() && (isSpace(value[pos]) || value[pos] == ','))
			++pos;
		if (pos >= value.size()) break;
		const size_t nameStart = pos;
		// Stopping at a comma as well as '=' keeps a bare token from swallowing the parameter
		// after it.
		while (pos < value.size() && value[pos] != '=' && value[pos] != ',' && !isSpace(value[pos]))
			++pos;
		const std::string name = lower(value.substr(nameStart, pos - nameStart));
		while (pos < value.size() && isSpace(value[pos]))
			++pos;
		if (pos >= value.size() || value[pos] != '=') {
			// A bare token (an RFC 6750 token68 value) has no name to keep.
			continue;
		}
		++pos;
		while (pos < value.size() && isSpace(value[pos]))
			++pos;
		std::string parsed;
		if (pos < value.size() && value[pos] == '"') {
			++pos;
			bool closed = false;
			while (pos < value.size()) {
				const char c = value[pos++];
				// A backslash takes the next character literally, so \" stays in the value instead
				// of closing it.
				if (c == '\\' && pos < value.size()) {
					parsed += value[pos++];
				} else if (c == '"') {
					closed = true;
					break;
				} else {
					parsed += c;
				}
			}
			// Parameters already read are dropped too, since an unclosed quote leaves the value's
			// end unknown.
			if (!closed) return Challenge{};
		} else {
			const size_t valueStart = pos;
			while (pos < value.size() && value[pos] != ',' && !isSpace(value[pos]))
				++pos;
			parsed = value.substr(valueStart, pos - valueStart);
		}
		// A repeated name keeps its last value.
		if (!name.empty()) challenge.params[name] = parsed;
	}
	return challenge;
}

bool isSupportedAlgorithm(const std::string &algorithm) {
	const std::string name = upper(algorithm);
	return name == "MD5" || name == "MD5-SESS" || name == "SHA-256" || name == "SHA-256-SESS";
}

std::string baseAlgorithm(const std::string &algorithm) {
	std::string name = upper(algorithm);
	if (isSession(name)) name.resize(name.size() - 5);
	return name;
}

std::string hash(const std::string &algorithm, const std::string &text) {
	// Every name other than SHA-256 and its session form falls to MD5, hence the need for
	// isSupportedAlgorithm beforehand.
	const EVP_MD *md = baseAlgorithm(algorithm) == "SHA-256" ? EVP_sha256() : EVP_md5();
	unsigned char out[EVP_MAX_MD_SIZE];
	unsigned int size = 0;
	EVP_Digest(text.data(), text.size(), out, &size, md, nullptr);
	return hex(out, size);
}

std::string
ha1(const std::string &algorithm, const std::string &username, const std::string &realm, const std::string &password) {
	return hash(algorithm, username + ":" + realm + ":" + password);
}

std::string response(const Challenge &challenge, const Answer &answer) {
	const std::string algorithm = challenge.algorithm();
	const std::string nonce = challenge.param("nonce");
	std::string key = answer.ha1;
	// Session variants mix both nonces into the key here, so answer.ha1 stays the plain hash and
	// can serve other nonces.
	if (isSession(algorithm)) key = hash(algorithm, key + ":" + nonce + ":" + answer.cnonce);
	const std::string ha2 = hash(algorithm, answer.method + ":" + answer.uri);
	// Without qop, the older form leaves out the count and cnonce.
	if (challenge.params.count("qop") == 0) return hash(algorithm, key + ":" + nonce + ":" + ha2);
	// Eight hex digits and the terminator: a count of 1 gives "00000001".
	char nc[9];
	std::snprintf(nc, sizeof nc, "%08x", answer.nc);
	return hash(algorithm, key + ":" + nonce + ":" + nc + ":" + answer.cnonce + ":auth:" + ha2);
}

std::string authorization(const Challenge &challenge, const Answer &answer) {
	std::string value = "Digest username=" + quote(answer.username) + ", realm=" + quote(challenge.realm()) +
	                    ", nonce=" + quote(challenge.param("nonce")) + ", uri=" + quote(answer.uri) + ", response=\"" +
	                    response(challenge, answer) + "\"";
	// Echoed as received, and only if the challenge named one, although MD5 is the default for
	// hashing.
	if (challenge.params.count("algorithm")) value += ", algorithm=" + challenge.param("algorithm");
	if (challenge.params.count("qop")) {
		char nc[9];
		std::snprintf(nc, sizeof nc, "%08x", answer.nc);
		value += ", cnonce=" + quote(answer.cnonce) + ", qop=auth, nc=" + nc;
	} else if (isSession(challenge.algorithm())) {
		value += ", cnonce=" + quote(answer.cnonce);
	}
	if (challenge.params.count("opaque")) value += ", opaque=" + quote(challenge.param("opaque"));
	return value;
}

std::string makeCnonce() {
	unsigned char bytes[12];
	RAND_bytes(bytes, sizeof bytes);
	// Twelve bytes give 24 hex digits.
	return hex(bytes, sizeof bytes);
}

} // namespace digest
} // namespace tessaron
