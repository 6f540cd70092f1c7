/*
 * Wraps OpenSSL so that a failure comes back as empty bytes, false or null, which callers have to
 * check. The key derivation builds on the HMAC. A KeyAgreement is made by create(), which
 * generates the key pair and exports its public value at a fixed size; sharedSecret() then
 * combines the private key it kept with the peer's value.
 */
#include "zrtp/crypto.hh"

#include <openssl/core_names.h>
#include <openssl/dh.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace tessaron {
namespace zrtp {

namespace {
constexpr size_t kDh3kSize = 384;
constexpr size_t kX25519Size = 32;

// Most significant byte first: 256 becomes 00 00 01 00.
void putWord(Bytes &out, uint32_t value) {
	for (int shift = 24; shift >= 0; shift -= 8)
		out.push_back(static_cast<uint8_t>(value >> shift));
}

// Frees the context on whichever return is taken; a null one is allowed.
struct PkeyCtx {
	explicit PkeyCtx(EVP_PKEY_CTX *ctx) : ctx(ctx) {}
	~PkeyCtx() {
		EVP_PKEY_CTX_free(ctx);
	}
	EVP_PKEY_CTX *ctx;
};
} // namespace

Bytes sha256(const uint8_t *data, size_t size) {
	Bytes digest(32);
	unsigned int length = 0;
	if (EVP_Digest(data, size, digest.data(), &length, EVP_sha256(), nullptr) != 1 || length != digest.size())
		return {};
	return digest;
}

Bytes hmacSha256(const Bytes &key, const uint8_t *data, size_t size) {
	Bytes mac(32);
	unsigned int length = 0;
	if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data, size, mac.data(), &length) ||
	    length != mac.size())
		return {};
	return mac;
}

// One HMAC round only, so at most 32 bytes come out: 128 bits give 16 bytes, and more than 256
// bits still give 32. If the HMAC fails, the result is empty. As the length is part of the input,
// a shorter key is not the beginning of a longer one.
Bytes kdf(const Bytes &ki, const std::string &label, const Bytes &context, size_t bits) {
	Bytes input;
	putWord(input, 1);
	input.insert(input.end(), label.begin(), label.end());
	input.push_back(0);
	input.insert(input.end(), context.begin(), context.end());
	putWord(input, static_cast<uint32_t>(bits));
	Bytes out = hmacSha256(ki, input);
	out.resize(std::min(out.size(), bits / 8));
	return out;
}

bool randomBytes(uint8_t *out, size_t size) {
	return RAND_bytes(out, static_cast<int>(size)) == 1;
}

// CFB works as a stream, so the output is as long as the input and nothing is padded. iv must
// point to 16 bytes.
Bytes aesCfb(const Bytes &key, const uint8_t *iv, const Bytes &data, bool encrypt) {
	const EVP_CIPHER *cipher = key.size() == 16   ? EVP_aes_128_cfb128()
	                           : key.size() == 32 ? EVP_aes_256_cfb128()
	                                              : nullptr;
	if (!cipher) return {};
	EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
	// A block more than the data, the room EVP asks for in general; the resize below cuts it off.
	Bytes out(data.size() + 16);
	int written = 0, last = 0;
	const bool done = ctx && EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv, encrypt ? 1 : 0) == 1 &&
	                  EVP_CipherUpdate(ctx, out.data(), &written, data.data(), static_cast<int>(data.size())) == 1 &&
	                  EVP_CipherFinal_ex(ctx, out.data() + written, &last) == 1;
	EVP_CIPHER_CTX_free(ctx);
	if (!done) return {};
	out.resize(static_cast<size_t>(written + last));
	return out;
}

size_t KeyAgreement::publicSize(const std::string &type) {
	return type == "X255" ? kX25519Size : type == "DH3k" ? kDh3kSize : 0;
}

// The key is stored in the object as soon as it is generated, so each early return frees it
// through the destructor.
std::unique_ptr<KeyAgreement> KeyAgreement::create(const std::string &type) {
	std::unique_ptr<KeyAgreement> made(new KeyAgreement);
	made->mType = type;
	if (type == "X255") {
		PkeyCtx gen(EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr));
		if (!gen.ctx || EVP_PKEY_keygen_init(gen.ctx) != 1 || EVP_PKEY_generate(gen.ctx, &made->mKey) != 1)
			return nullptr;
		size_t size = kX25519Size;
		made->mPublic.resize(size);
		if (EVP_PKEY_get_raw_public_key(made->mKey, made->mPublic.data(), &size) != 1 || size != kX25519Size)
			return nullptr;
		return made;
	}
	if (type == "DH3k") {
		PkeyCtx gen(EVP_PKEY_CTX_new_from_name(nullptr, "DH", nullptr));
		char group[] = "modp_3072";
		const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, group, 0),
		                             OSSL_PARAM_construct_end()};
		if (!gen.ctx || EVP_PKEY_keygen_init(gen.ctx) != 1 || EVP_PKEY_CTX_set_params(gen.ctx, params) != 1 ||
		    EVP_PKEY_generate(gen.ctx, &made->mKey) != 1)
			return nullptr;
		// Left null so that OpenSSL allocates the number; it is ours to free.
		BIGNUM *pub = nullptr;
		if (EVP_PKEY_get_bn_param(made->mKey, OSSL_PKEY_PARAM_PUB_KEY, &pub) != 1) return nullptr;
		made->mPublic.resize(kDh3kSize);
		// Pads with zeros in front: a value with a zero top byte would otherwise take 383 bytes,
		// and sharedSecret() on a peer running this code accepts 384 only.
		const int written = BN_bn2binpad(pub, made->mPublic.data(), static_cast<int>(kDh3kSize));
		BN_free(pub);
		if (written != static_cast<int>(kDh3kSize)) return nullptr;
		return made;
	}
	return nullptr;
}

KeyAgreement::~KeyAgreement() {
	EVP_PKEY_free(mKey);
}

Bytes KeyAgreement::sharedSecret(const Bytes &peerPublic) const {
	if (peerPublic.size() != publicSize(mType)) return {};
	EVP_PKEY *peer = nullptr;
	if (mType == "X255") {
		peer = EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peerPublic.data(), peerPublic.size());
	} else {
		peer = EVP_PKEY_new();
		// A new key has no group; it must take ours before the encoded value can be set.
		if (peer && (EVP_PKEY_copy_parameters(peer, mKey) != 1 ||
		             EVP_PKEY_set1_encoded_public_key(peer, peerPublic.data(), peerPublic.size()) != 1)) {
			EVP_PKEY_free(peer);
			peer = nullptr;
		}
	}
	if (!peer) return {};
	// OpenSSL refuses a DH value outside 2..p-2 and an X25519 point of small order (an all-zero secret).
	PkeyCtx derive(EVP_PKEY_CTX_new(mKey, nullptr));
	Bytes secret;
	size_t size = 0;
	bool done = derive.ctx && EVP_PKEY_derive_init(derive.ctx) == 1;
	// Keeps the leading zeros of the secret. Without it OpenSSL strips them, and now and then the
	// two sides would hash secrets of different lengths.
	if (done && mType == "DH3k") done = EVP_PKEY_CTX_set_dh_pad(derive.ctx, 1) == 1;
	// The call without a buffer only asks for the largest size; the real call below sets the size
	// written.
	done = done && EVP_PKEY_derive_set_peer(derive.ctx, peer) == 1 && EVP_PKEY_derive(derive.ctx, nullptr, &size) == 1;
	if (done) {
		secret.resize(size);
		done = EVP_PKEY_derive(derive.ctx, secret.data(), &size) == 1;
		secret.resize(size);
	}
	EVP_PKEY_free(peer);
	if (!done) return {};
	return secret;
}

} // namespace zrtp
} // namespace tessaron
