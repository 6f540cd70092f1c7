/*
 * Turns the key lines of SDP into suite and key bytes and back, around one table of suites.
 * parseCrypto splits a line at white space, looks the suite up and decodes the key, which must
 * have exactly the size the table gives. formatCrypto writes the same form without a lifetime, and
 * randomKey makes a key of the table's size.
 */
#include "media/sdes.hh"

#include <re.h>

#include <sys/random.h>

#include <cerrno>
#include <sstream>

#include "util/strings.hh"

namespace tessaron {
namespace media {

const std::vector<SrtpSuite> &srtpSuites() {
	static const std::vector<SrtpSuite> suites = {
	    {"AES_CM_128_HMAC_SHA1_32", SRTP_AES_CM_128_HMAC_SHA1_32, 30},
	    {"AES_CM_128_HMAC_SHA1_80", SRTP_AES_CM_128_HMAC_SHA1_80, 30},
	    {"AES_256_CM_HMAC_SHA1_32", SRTP_AES_256_CM_HMAC_SHA1_32, 46},
	    {"AES_256_CM_HMAC_SHA1_80", SRTP_AES_256_CM_HMAC_SHA1_80, 46},
	    {"AEAD_AES_128_GCM", SRTP_AES_128_GCM, 28},
	    {"AEAD_AES_256_GCM", SRTP_AES_256_GCM, 44},
	};
	return suites;
}

// The match is exact, case included; the pointer leads into the static table, so it stays valid
// after the call.
const SrtpSuite *srtpSuite(const std::string &name) {
	for (const auto &suite : srtpSuites())
		if (name == suite.name) return &suite;
	return nullptr;
}

std::optional<CryptoLine> parseCrypto(const std::string &value) {
	std::istringstream in(value);
	std::string tag, suiteName, keyParams, extra;
	// A fourth word would be a session parameter, so it rejects the line.
	if (!(in >> tag >> suiteName >> keyParams) || (in >> extra)) return std::nullopt;
	CryptoLine line;
	// Nine digits at most keep std::stoi within an int.
	if (tag.empty() || tag.size() > 9 || tag.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
	line.tag = std::stoi(tag);
	const SrtpSuite *suite = srtpSuite(suiteName);
	if (!suite || !strings::startsWithNoCase(keyParams, "inline:") || keyParams.find(';') != std::string::npos)
		return std::nullopt;
	line.suite = suite->name;
	// "inline:<key>|<lifetime>": a master key identifier ("|1:4") cannot be honoured.
	const auto parts = strings::split(keyParams.substr(7), '|');
	// Parts without a colon, such as a lifetime, are accepted and dropped.
	for (size_t i = 1; i < parts.size(); ++i)
		if (parts[i].find(':') != std::string::npos) return std::nullopt;
	const std::string &encoded = parts.front();
	std::vector<uint8_t> key(encoded.size());
	size_t size = key.size();
	if (encoded.empty() || base64_decode(encoded.data(), encoded.size(), key.data(), &size) != 0 ||
	    size != suite->keySize)
		return std::nullopt;
	key.resize(size);
	line.key = std::move(key);
	return line;
}

std::string formatCrypto(const CryptoLine &line) {
	// Base64 makes 4 characters of 3 bytes, rounded up: 46 bytes need 64, and 46 * 4 / 3 + 4 gives
	// 65.
	std::string encoded(line.key.size() * 4 / 3 + 4, '\0');
	size_t size = encoded.size();
	if (base64_encode(line.key.data(), line.key.size(), encoded.data(), &size) != 0) return "";
	encoded.resize(size);
	return std::to_string(line.tag) + " " + line.suite + " inline:" + encoded;
}

std::vector<uint8_t> randomKey(const SrtpSuite &suite) {
	std::vector<uint8_t> key(suite.keySize);
	size_t filled = 0;
	// getrandom may deliver less than asked or be interrupted, so the loop goes on from what is
	// filled.
	while (filled < key.size()) {
		const ssize_t got = getrandom(key.data() + filled, key.size() - filled, 0);
		if (got < 0 && errno == EINTR) continue;
		if (got <= 0) return {};
		filled += static_cast<size_t>(got);
	}
	return key;
}

} // namespace media
} // namespace tessaron
