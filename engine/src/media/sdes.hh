// The keys of SRTP as SDP carries them (RFC 4568 "a=crypto" lines): the suites we know, a key for one of them
// from the system's random source, and the attribute written and read back. Lines we cannot honour (an unknown
// suite, a key of the wrong size, a master key identifier or session parameters) read as nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaron {
namespace media {

struct SrtpSuite {
	const char *name; // as SDP writes it
	int libreSuite;   // enum srtp_suite
	size_t keySize;   // master key and salt
};

// Null when the name is not a suite we can use.
const SrtpSuite *srtpSuite(const std::string &name);
// Every suite we can use, strongest last.
const std::vector<SrtpSuite> &srtpSuites();

struct CryptoLine {
	int tag = 0;
	std::string suite;
	std::vector<uint8_t> key;
};

// "1 AES_CM_128_HMAC_SHA1_80 inline:<base64>[|lifetime]": nothing when it is not a line we can honour.
std::optional<CryptoLine> parseCrypto(const std::string &value);
// The attribute's value for the line.
std::string formatCrypto(const CryptoLine &line);
// A new master key and salt for the suite; empty when the system's random source fails.
std::vector<uint8_t> randomKey(const SrtpSuite &suite);

// What one stream uses: the suite ("" in the clear), the key we send with and the peer's; or, held, no keys yet
// (ZRTP still at work) and nothing passes.
struct SrtpKeys {
	std::string suite;
	std::vector<uint8_t> send;
	std::vector<uint8_t> receive;
	bool held = false;
	bool operator==(const SrtpKeys &other) const {
		return suite == other.suite && send == other.send && receive == other.receive && held == other.held;
	}
	bool operator!=(const SrtpKeys &other) const {
		return !(*this == other);
	}
};

} // namespace media
} // namespace tessaron
