/*
 * Turns challenge headers into Challenge values and computes the digest answer to one of them.
 * parseChallenges cuts the header into items and groups them by scheme, and answerable screens the
 * result. ha1For then supplies the user's hash, which the caller puts into an Answer with a client
 * nonce and a count; authorization writes the header value around what response computes from the
 * same Answer. No state is kept between calls.
 */
#include "auth/digest.hh"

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
	std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
	return text;
}

bool isSpace(char c) {
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The name must be longer than the suffix, so a bare "-sess" does not count as a session
// algorithm.
bool isSession(const std::string &algorithm) {
	const std::string name = upper(algorithm);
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

// A missing parameter and an empty one both give "", so code that must tell them apart looks in
// params itself, as is done for qop.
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
	// The list is compared token by token, so "auth-int" alone does not pass for "auth", while
	// "auth-int, auth" does. A qop that is present but empty yields one empty token and is
	// refused, unlike an absent one.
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

namespace {
// The items of a header value split at the commas outside quoted strings; nullopt when a quote is left open.
bool splitItems(const std::string &value, std::vector<std::string> &items) {
	std::string item;
	bool quoted = false;
	for (size_t i = 0; i < value.size(); ++i) {
		const char c = value[i];
		// An escaped character is copied with its backslash, so that \" does not end the quoted
		// string; addParam removes the backslash later.
		if (quoted && c == '\\' && i + 1 < value.size()) {
			item += c;
			item += value[++i];
			continue;
		}
		if (c == '"') quoted = !quoted;
		if (c == ',' && !quoted) {
			items.push_back(strings::trim(item));
			item.clear();
		} else {
			item += c;
		}
	}
	// The last item has no comma after it. Digest realm="a,b", nonce="x" gives two items, as the
	// comma in the realm is quoted.
	items.push_back(strings::trim(item));
	return !quoted;
}

// Reads "name=value" or "name=\"quoted value\"" into the challenge; a bare token (an RFC 6750 token68 value)
// has no name to keep.
void addParam(Challenge &challenge, const std::string &text) {
	// Only the first "=" separates name from value, so later ones stay in the value.
	const size_t equals = text.find('=');
	if (equals == std::string::npos) return;
	const std::string name = lower(strings::trim(text.substr(0, equals)));
	std::string raw = strings::trim(text.substr(equals + 1));
	std::string parsed;
	if (!raw.empty() && raw.front() == '"') {
		// Undoes the escapes and stops at the closing quote; whatever follows it is dropped.
		for (size_t i = 1; i < raw.size(); ++i) {
			if (raw[i] == '\\' && i + 1 < raw.size())
				parsed += raw[++i];
			else if (raw[i] == '"')
				break;
			else
				parsed += raw[i];
		}
	} else {
		parsed = raw;
	}
	// A name given twice in one challenge keeps its last value.
	if (!name.empty()) challenge.params[name] = parsed;
}
} // namespace

std::vector<Challenge> parseChallenges(const std::string &value) {
	std::vector<std::string> items;
	if (!splitItems(value, items)) return {Challenge{}};
	std::vector<Challenge> challenges;
	for (const auto &item : items) {
		if (item.empty()) continue;
		// A word without "=" right after it starts a new challenge: its scheme, then its first parameter.
		size_t end = 0;
		while (end < item.size() && !isSpace(item[end]) && item[end] != '=')
			++end;
		size_t next = end;
		while (next < item.size() && isSpace(item[next]))
			++next;
		// In nonce = "x" the word is followed by "=", so the item belongs to the latest challenge,
		// or is dropped when no scheme came before it. In Digest realm="r" the word is followed by
		// "realm", so it opens a new challenge.
		if (next < item.size() && item[next] == '=') {
			if (!challenges.empty()) addParam(challenges.back(), item);
			continue;
		}
		Challenge challenge;
		challenge.scheme = item.substr(0, end);
		addParam(challenge, item.substr(next));
		challenges.push_back(std::move(challenge));
	}
	// The list returned is never empty, which parseChallenge relies on when it takes the front.
	if (challenges.empty()) challenges.emplace_back();
	return challenges;
}

Challenge parseChallenge(const std::string &value) {
	return parseChallenges(value).front();
}

bool isStronger(const Challenge &a, const Challenge &b) {
	// Two challenges with the same base hash are equal here, "-sess" or not, so a stable sort
	// leaves them in the server's order.
	return baseAlgorithm(a.algorithm()) == "SHA-256" && baseAlgorithm(b.algorithm()) != "SHA-256";
}

bool Challenge::answerable() const {
	return isDigest() && !param("nonce").empty() && isSupportedAlgorithm(algorithm()) && qopUsable();
}

bool isSupportedAlgorithm(const std::string &algorithm) {
	const std::string name = upper(algorithm);
	return name == "MD5" || name == "MD5-SESS" || name == "SHA-256" || name == "SHA-256-SESS";
}

std::string baseAlgorithm(const std::string &algorithm) {
	std::string name = upper(algorithm);
	// "SHA-256-SESS" loses its last five characters and becomes "SHA-256".
	if (isSession(name)) name.resize(name.size() - 5);
	return name;
}

std::string hash(const std::string &algorithm, const std::string &text) {
	// Any name whose base is not SHA-256 is hashed as MD5, so unsupported algorithms have to be
	// ruled out beforehand with isSupportedAlgorithm or answerable.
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

std::string ha1For(const Challenge &challenge, const Credentials &credentials, bool &fromPassword) {
	const std::string algorithm = challenge.algorithm();
	fromPassword = false;
	// A password wins over a stored ha1, as it can be hashed for whatever realm and algorithm the
	// challenge names.
	if (!credentials.password.empty()) {
		fromPassword = true;
		return ha1(algorithm, credentials.digestUser(), challenge.realm(), credentials.password);
	}
	// A stored ha1 is fixed to its realm and hash; credentials without a realm are taken to fit.
	// Base names are compared because MD5 and MD5-sess start from the same ha1, the session part
	// being added in response.
	const bool sameRealm = credentials.realm.empty() || credentials.realm == challenge.realm();
	if (!credentials.ha1.empty() && sameRealm && baseAlgorithm(credentials.algorithm) == baseAlgorithm(algorithm))
		return credentials.ha1;
	return "";
}

std::string response(const Challenge &challenge, const Answer &answer) {
	const std::string algorithm = challenge.algorithm();
	const std::string nonce = challenge.param("nonce");
	std::string key = answer.ha1;
	// The session key mixes both nonces into the ha1, so the cnonce matters here even without a
	// qop.
	if (isSession(algorithm)) key = hash(algorithm, key + ":" + nonce + ":" + answer.cnonce);
	const std::string ha2 = hash(algorithm, answer.method + ":" + answer.uri);
	// Without qop the older, shorter form applies, with neither count nor cnonce in the final
	// hash. authorization tests qop the same way, so that the fields sent match those hashed.
	if (challenge.params.count("qop") == 0) return hash(algorithm, key + ":" + nonce + ":" + ha2);
	// Eight hex digits and the terminating zero: a count of 1 becomes "00000001".
	char nc[9];
	std::snprintf(nc, sizeof nc, "%08x", answer.nc);
	return hash(algorithm, key + ":" + nonce + ":" + nc + ":" + answer.cnonce + ":auth:" + ha2);
}

std::string authorization(const Challenge &challenge, const Answer &answer) {
	std::string value = "Digest username=" + quote(answer.username) + ", realm=" + quote(challenge.realm()) +
	                    ", nonce=" + quote(challenge.param("nonce")) + ", uri=" + quote(answer.uri) + ", response=\"" +
	                    response(challenge, answer) + "\"";
	// Echoed only when the challenge named one, although MD5 is used by default.
	if (challenge.params.count("algorithm")) value += ", algorithm=" + challenge.param("algorithm");
	if (challenge.params.count("qop")) {
		char nc[9];
		std::snprintf(nc, sizeof nc, "%08x", answer.nc);
		value += ", cnonce=" + quote(answer.cnonce) + ", qop=auth, nc=" + nc;
	} else if (isSession(challenge.algorithm())) {
		// The server needs the cnonce to rebuild the session key, even when no qop calls for it.
		value += ", cnonce=" + quote(answer.cnonce);
	}
	if (challenge.params.count("opaque")) value += ", opaque=" + quote(challenge.param("opaque"));
	return value;
}

// The 12 bytes become 24 hex digits, which need no escaping inside quotes.
std::string makeCnonce() {
	unsigned char bytes[12];
	RAND_bytes(bytes, sizeof bytes);
	return hex(bytes, sizeof bytes);
}

} // namespace digest
} // namespace tessaron
