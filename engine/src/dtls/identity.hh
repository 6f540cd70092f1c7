// The DTLS-SRTP identity of this install (RFC 5763): an EC P-256 key and a self-signed certificate, made once
// with OpenSSL and kept, key and certificate in one PEM file readable by the user alone, in the data folder; a
// file that cannot be read back is replaced by a new identity. Peers know it by the SHA-256 fingerprint of the
// certificate, which our SDP says. The libre DTLS context made from it offers the SRTP profiles of RFC 5764 and
// asks the peer for its certificate, so that both ends can check the other's against the signalled fingerprint.
// The key never leaves this object but into OpenSSL.
#pragma once

#include <memory>
#include <string>

struct tls;

namespace tessaron {
namespace dtls {

class Identity {
public:
	// Null with error when the file can neither be read nor made, or libre refuses the certificate.
	static std::shared_ptr<Identity> open(const std::string &path, std::string &error);
	~Identity();
	Identity(const Identity &) = delete;
	Identity &operator=(const Identity &) = delete;

	const std::string &path() const {
		return mPath;
	}
	// "sha-256 AB:CD:...", the value of a=fingerprint.
	const std::string &fingerprint() const {
		return mFingerprint;
	}
	// The DTLS context (network thread only once calls use it).
	struct tls *context() const {
		return mTls;
	}

private:
	Identity() = default;

	std::string mPath;
	std::string mFingerprint;
	struct tls *mTls = nullptr;
};

// "sha-256 AB:CD:..." of a digest.
std::string formatFingerprint(const uint8_t *digest, size_t size);
// The SHA-256 digest an a=fingerprint value names (the hash name in any case, the hex digits in any case); empty
// when it names another hash or is malformed.
std::string sha256Of(const std::string &fingerprint);

} // namespace dtls
} // namespace tessaron
