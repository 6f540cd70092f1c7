// The cryptographic operations ZRTP needs (RFC 6189), all of them OpenSSL's: SHA-256, HMAC-SHA-256, the key
// derivation function of section 4.5.1, AES in CFB mode for the Confirm messages, the system's random bytes,
// and the two key agreements we offer: X25519 and Diffie-Hellman over the 3072-bit MODP group (RFC 3526).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct evp_pkey_st;

namespace tessaron {
namespace zrtp {

using Bytes = std::vector<uint8_t>;

Bytes sha256(const uint8_t *data, size_t size);
inline Bytes sha256(const Bytes &data) {
	return sha256(data.data(), data.size());
}
Bytes hmacSha256(const Bytes &key, const uint8_t *data, size_t size);
inline Bytes hmacSha256(const Bytes &key, const Bytes &data) {
	return hmacSha256(key, data.data(), data.size());
}
// KDF(KI, Label, Context, L) = HMAC(KI, i || Label || 0x00 || Context || L), i = 1, L in bits; the leftmost
// L bits.
Bytes kdf(const Bytes &ki, const std::string &label, const Bytes &context, size_t bits);
// False when the system's random source fails.
bool randomBytes(uint8_t *out, size_t size);
// AES-128 or AES-256 (by the key's size) in CFB mode with a 128-bit IV; empty when the key has another size.
Bytes aesCfb(const Bytes &key, const uint8_t *iv, const Bytes &data, bool encrypt);

// One side of a key agreement: a fresh key pair, its public value as ZRTP carries it, and the shared secret
// with the peer's public value.
class KeyAgreement {
public:
	// "X255" or "DH3k"; null for another name or when OpenSSL cannot make the key.
	static std::unique_ptr<KeyAgreement> create(const std::string &type);
	// The size of a public value of the type in bytes, 0 for an unknown type.
	static size_t publicSize(const std::string &type);
	~KeyAgreement();
	KeyAgreement(const KeyAgreement &) = delete;
	KeyAgreement &operator=(const KeyAgreement &) = delete;

	const Bytes &publicValue() const {
		return mPublic;
	}
	// DHResult (for DH3k padded to the size of the prime); empty when the peer's value is not acceptable (of the
	// wrong size, 0, 1, p-1 or a point of small order).
	Bytes sharedSecret(const Bytes &peerPublic) const;

private:
	KeyAgreement() = default;
	std::string mType;
	::evp_pkey_st *mKey = nullptr;
	Bytes mPublic;
};

} // namespace zrtp
} // namespace tessaron
