#include "dtls/identity.hh"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <re.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "logging/log.hh"
#include "util/files.hh"
#include "util/strings.hh"

namespace tessaron {
namespace dtls {

namespace {
constexpr size_t kMaxFileSize = 64 * 1024;
constexpr long kValidDays = 3650;
// The profiles we take, preferred first (each one an SRTP suite of ours).
constexpr const char *kSrtpProfiles = "SRTP_AES128_CM_SHA1_80:SRTP_AES128_CM_SHA1_32";

// The first flight of a handshake races the SIP answer that tells the peer to expect it, and a peer that has not
// read that answer yet drops it. OpenSSL sends a lost flight again after 1 s, then after twice as long each time: a
// call's audio waited that second. Here a flight goes again after 100 ms, then after twice as long each time, up
// to OpenSSL's longest wait.
constexpr unsigned int kFirstResendUs = 100 * 1000;
constexpr unsigned int kLongestResendUs = 60 * 1000 * 1000;

unsigned int resendAfter(SSL *, unsigned int previousUs) {
	return previousUs == 0 ? kFirstResendUs : std::min(2 * previousUs, kLongestResendUs);
}

// Each handshake, as it starts and before its first flight, takes the waits above.
void onHandshakeState(const SSL *ssl, int where, int) {
	if (where & SSL_CB_HANDSHAKE_START) DTLS_set_timer_cb(const_cast<SSL *>(ssl), resendAfter);
}

struct Pem {
	std::string certificate;
	std::string key;
};

std::string bioText(BIO *bio) {
	char *data = nullptr;
	const long size = BIO_get_mem_data(bio, &data);
	return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

// The PEM texts of a certificate and its key; empty when OpenSSL fails.
Pem pemOf(X509 *certificate, EVP_PKEY *key) {
	Pem pem;
	BIO *certificateOut = BIO_new(BIO_s_mem());
	BIO *keyOut = BIO_new(BIO_s_mem());
	if (certificateOut && keyOut && PEM_write_bio_X509(certificateOut, certificate) &&
	    PEM_write_bio_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr)) {
		pem.certificate = bioText(certificateOut);
		pem.key = bioText(keyOut);
	}
	BIO_free(keyOut);
	BIO_free(certificateOut);
	return pem;
}

// A new key and its self-signed certificate; empty texts when OpenSSL fails.
Pem makeIdentity() {
	Pem made;
	EVP_PKEY *key = EVP_EC_gen("P-256");
	X509 *certificate = X509_new();
	BIGNUM *serial = BN_new();
	X509_NAME *name = certificate ? X509_get_subject_name(certificate) : nullptr;
	const bool ok = key && certificate && serial && name && X509_set_version(certificate, 2) &&
	                BN_rand(serial, 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) &&
	                BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(certificate)) &&
	                X509_gmtime_adj(X509_getm_notBefore(certificate), -24L * 3600) &&
	                X509_time_adj_ex(X509_getm_notAfter(certificate), static_cast<int>(kValidDays), 0, nullptr) &&
	                X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
	                                           reinterpret_cast<const unsigned char *>("tessaron"), -1, -1, 0) &&
	                X509_set_issuer_name(certificate, name) && X509_set_pubkey(certificate, key) &&
	                X509_sign(certificate, key, EVP_sha256()) > 0;
	if (ok) made = pemOf(certificate, key);
	BN_free(serial);
	X509_free(certificate);
	EVP_PKEY_free(key);
	return made;
}

// The certificate and key of a file we wrote, checked to belong together; empty texts when they do not.
Pem readIdentity(const std::string &text) {
	Pem read;
	BIO *in = BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
	X509 *certificate = in ? PEM_read_bio_X509(in, nullptr, nullptr, nullptr) : nullptr;
	EVP_PKEY *key = certificate ? PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr) : nullptr;
	if (key && X509_check_private_key(certificate, key) == 1) read = pemOf(certificate, key);
	EVP_PKEY_free(key);
	X509_free(certificate);
	BIO_free(in);
	return read;
}
} // namespace

std::string formatFingerprint(const uint8_t *digest, size_t size) {
	static const char digits[] = "0123456789ABCDEF";
	std::string text = "sha-256 ";
	for (size_t i = 0; i < size; ++i) {
		if (i) text += ':';
		text += digits[digest[i] >> 4];
		text += digits[digest[i] & 0xF];
	}
	return text;
}

std::string sha256Of(const std::string &fingerprint) {
	const std::string value = strings::trim(fingerprint);
	const size_t space = value.find(' ');
	if (space == std::string::npos || !strings::equalsNoCase(value.substr(0, space), "sha-256")) return "";
	const std::string hex = strings::trim(value.substr(space + 1));
	// 32 bytes: "XX" each, ':' between them.
	if (hex.size() != 32 * 3 - 1) return "";
	std::string digest;
	for (size_t i = 0; i < hex.size(); i += 3) {
		if (i + 2 < hex.size() && hex[i + 2] != ':') return "";
		if (!std::isxdigit(static_cast<unsigned char>(hex[i])) ||
		    !std::isxdigit(static_cast<unsigned char>(hex[i + 1])))
			return "";
		digest += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
	}
	return digest;
}

std::shared_ptr<Identity> Identity::open(const std::string &path, std::string &error) {
	Pem pem;
	std::string text, readError;
	if (files::readRegularFile(path, kMaxFileSize, text, readError)) {
		files::keepPrivate(path);
		pem = readIdentity(text);
		if (pem.key.empty())
			log::warning("media", "the DTLS certificate in " + path + " cannot be read: a new one is made");
	}
	if (pem.key.empty()) {
		pem = makeIdentity();
		if (pem.key.empty()) {
			error = "OpenSSL cannot make a key and certificate";
			return nullptr;
		}
		files::makePath(files::dirName(path));
		if (!files::writeAtomically(path, pem.certificate + pem.key, 0600)) {
			error = "the DTLS certificate cannot be written to " + path + ": " + std::strerror(errno);
			return nullptr;
		}
		log::message("media", "a DTLS certificate was made for this install in " + path);
	}
	std::shared_ptr<Identity> identity(new Identity);
	identity->mPath = path;
	int err = tls_alloc(&identity->mTls, TLS_METHOD_DTLS, nullptr, nullptr);
	if (!err)
		err = tls_set_certificate_pem(identity->mTls, pem.certificate.c_str(), pem.certificate.size(), pem.key.c_str(),
		                              pem.key.size());
	if (!err) err = tls_set_srtp(identity->mTls, kSrtpProfiles);
	if (!err) tls_set_verify_client(identity->mTls);
	if (!err) SSL_CTX_set_info_callback(tls_openssl_context(identity->mTls), onHandshakeState);
	uint8_t digest[32];
	if (!err) err = tls_fingerprint(identity->mTls, TLS_FINGERPRINT_SHA256, digest, sizeof digest);
	if (err) {
		error = std::string("the DTLS context cannot be made: ") + std::strerror(err);
		return nullptr;
	}
	identity->mFingerprint = formatFingerprint(digest, sizeof digest);
	return identity;
}

Identity::~Identity() {
	mem_deref(mTls);
}

} // namespace dtls
} // namespace tessaron
