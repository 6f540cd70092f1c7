/*
 * Answers HTTP Digest challenges in three steps that keep no state between calls:
 * parseChallenges() turns header values into Challenge records, choose() picks one the credentials
 * can serve, and authorization() hashes it into a header value. Algorithm names are normalised on
 * the way in, so later comparisons meet "MD5", "SHA-256" or an empty string for an unsupported
 * one.
 */
#include "net/http-digest.hh"

#include <openssl/evp.h>

#include "util/strings.hh"

#include <algorithm>
#include <cctype>

namespace tessaron {

namespace {
std::string upper(std::string text) {
	// The length stays the same, so an offset found in the upper-case copy also fits the original;
	// parseChallenges() relies on that. The unsigned char parameter keeps bytes above 127 from
	// reaching toupper() as negative values.
	std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
	return text;
}

// An empty name counts as MD5, the scheme's default; a name such as MD5-sess gives "", which
// parseChallenges() reads as unsupported.
std::string normalAlgorithm(const std::string &algorithm) {
	const std::string name = upper(algorithm);
	if (name.empty() || name == "MD5") return "MD5";
	if (name == "SHA-256") return "SHA-256";
	return "";
}

// Parses `name=value` or `name="value"` pairs after "Digest"; stops at the next scheme of the same header.
void parseParameters(const std::string &text, size_t pos, std::list<std::pair<std::string, std::string>> &out) {
	while (pos < text.size()) {
		while (pos < text.size() && (text[pos] == ' ' || text[pos] == ',' || text[pos] == '\t'))
			++pos;
		const size_t nameStart = pos;
		while (pos < text.size() && text[pos] != '=' && text[pos] != ' ' && text[pos] != ',')
			++pos;
		// In `nonce="b", Basic realm="x"` the name scan stops at the space after Basic, not at an
		// equals sign, so the realm of Basic does not overwrite ours.
		if (pos >= text.size() || text[pos] != '=') return; // a new scheme (or garbage) begins
		const std::string name = strings::lower(text.substr(nameStart, pos - nameStart));
		++pos;
		std::string value;
		if (pos < text.size() && text[pos] == '"') {
			++pos;
			while (pos < text.size() && text[pos] != '"') {
				// An escaped character is taken literally, so \" does not end the value.
				if (text[pos] == '\\' && pos + 1 < text.size()) ++pos;
				value += text[pos++];
			}
			++pos;
		} else {
			while (pos < text.size() && text[pos] != ',' && text[pos] != ' ')
				value += text[pos++];
		}
		out.emplace_back(name, value);
	}
}

// qop="auth,auth-int" offers plain "auth"; "auth-int" alone does not.
bool offersAuth(const std::string &qop) {
	size_t start = 0;
	while (start <= qop.size()) {
		auto end = qop.find(',', start);
		if (end == std::string::npos) end = qop.size();
		std::string token = qop.substr(start, end - start);
		// For a blank token the first erase empties it; npos + 1 then wraps to 0, which is still a
		// valid position.
		token.erase(0, token.find_first_not_of(" \t"));
		token.erase(token.find_last_not_of(" \t") + 1);
		if (token == "auth") return true;
		start = end + 1;
	}
	return false;
}

} // namespace

std::string HttpDigest::hash(const std::string &algorithm, const std::string &text) {
	// Any name but SHA-256 is hashed as MD5, so unsupported ones must be sorted out beforehand.
	const EVP_MD *md = normalAlgorithm(algorithm) == "SHA-256" ? EVP_sha256() : EVP_md5();
	unsigned char digest[EVP_MAX_MD_SIZE];
	unsigned int length = 0;
	EVP_Digest(text.data(), text.size(), digest, &length, md, nullptr);
	static const char digits[] = "0123456789abcdef";
	std::string hex;
	for (unsigned int i = 0; i < length; ++i) {
		hex += digits[digest[i] >> 4];
		hex += digits[digest[i] & 15];
	}
	return hex;
}

std::list<HttpDigest::Challenge> HttpDigest::parseChallenges(const std::list<std::string> &headerValues) {
	std::list<Challenge> challenges;
	for (const auto &value : headerValues) {
		const std::string upperValue = upper(value);
		size_t pos = 0;
		while ((pos = upperValue.find("DIGEST", pos)) != std::string::npos) {
			const bool atWordStart = pos == 0 || value[pos - 1] == ' ' || value[pos - 1] == ',';
			// Moved before the test below, so that a rejected match is not found again; the next
			// search finds further challenges in the same value.
			pos += 6;
			if (!atWordStart || pos >= value.size() || value[pos] != ' ') continue;
			std::list<std::pair<std::string, std::string>> parameters;
			parseParameters(value, pos, parameters);
			Challenge challenge;
			// Tells an algorithm we cannot compute from one that was not named: both leave the
			// field empty, but only the second defaults to MD5.
			bool known = true;
			for (const auto &[name, parameter] : parameters) {
				if (name == "realm")
					challenge.realm = parameter;
				else if (name == "nonce")
					challenge.nonce = parameter;
				else if (name == "opaque")
					challenge.opaque = parameter;
				else if (name == "algorithm")
					known = !(challenge.algorithm = normalAlgorithm(parameter)).empty();
				else if (name == "qop")
					challenge.qopAuth = offersAuth(parameter);
			}
			if (challenge.algorithm.empty() && known) challenge.algorithm = "MD5";
			if (known && !challenge.nonce.empty()) challenges.push_back(challenge);
		}
	}
	return challenges;
}

std::optional<HttpDigest::Challenge> HttpDigest::choose(const std::list<Challenge> &challenges,
                                                        const DigestCredentials &credentials) {
	std::optional<Challenge> chosen;
	for (const auto &challenge : challenges) {
		if (credentials.password.empty() && challenge.algorithm != normalAlgorithm(credentials.algorithm)) continue;
		// The first usable challenge stands unless a later SHA-256 one replaces an MD5 one.
		if (!chosen || (challenge.algorithm == "SHA-256" && chosen->algorithm != "SHA-256")) chosen = challenge;
	}
	return chosen;
}

std::string HttpDigest::authorization(const Challenge &challenge,
                                      const DigestCredentials &credentials,
                                      const std::string &method,
                                      const std::string &uri,
                                      const std::string &cnonce) {
	const std::string &algorithm = challenge.algorithm;
	const std::string ha1 =
	    credentials.password.empty()
	        ? credentials.ha1
	        : hash(algorithm, credentials.username + ":" + challenge.realm + ":" + credentials.password);
	const std::string ha2 = hash(algorithm, method + ":" + uri);
	// Goes into both the hash and the header, which must agree to the digit.
	const std::string nc = "00000001";
	// Without qop the hash is the older form, HA1:nonce:HA2, and cnonce is neither hashed nor
	// sent.
	const std::string response =
	    challenge.qopAuth ? hash(algorithm, ha1 + ":" + challenge.nonce + ":" + nc + ":" + cnonce + ":auth:" + ha2)
	                      : hash(algorithm, ha1 + ":" + challenge.nonce + ":" + ha2);
	std::string header = "Digest username=" + strings::quote(credentials.username) +
	                     ", realm=" + strings::quote(challenge.realm) + ", nonce=" + strings::quote(challenge.nonce) +
	                     ", uri=" + strings::quote(uri) + ", algorithm=" + algorithm +
	                     ", response=" + strings::quote(response);
	if (challenge.qopAuth) header += ", qop=auth, nc=" + nc + ", cnonce=" + strings::quote(cnonce);
	if (!challenge.opaque.empty()) header += ", opaque=" + strings::quote(challenge.opaque);
	return header;
}

} // namespace tessaron
