#include "sip/tls-verification.hh"

#include <re.h>

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "logging/log.hh"

namespace tessaron {

namespace {
int exIndex() {
	static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
	return index;
}

bool isIpLiteral(const std::string &host) {
	struct sa address;
	return sa_set_str(&address, host.c_str(), 0) == 0;
}
} // namespace

TlsVerification::TlsVerification(bool verifyChain, bool verifyHost, Hosts hosts) :
    mVerifyChain(verifyChain), mVerifyHost(verifyHost), mHosts(std::move(hosts)) {}

bool TlsVerification::install(struct tls *tls, const std::string &rootCa, std::string &error) {
	SSL_CTX *ctx = tls_openssl_context(tls);
	if (!mVerifyChain) {
		log::warning("sip", "TLS server certificates are not verified (sip/verify_server_certs=0)");
		SSL_CTX_set_verify(ctx, SSL_VERIFY_NONE, nullptr);
		return true;
	}
	if (!rootCa.empty()) {
		if (tls_add_ca(tls, rootCa.c_str()) != 0) {
			error = "cannot read the root CA file " + rootCa;
			return false;
		}
	} else if (SSL_CTX_set_default_verify_paths(ctx) != 1) {
		log::warning("sip", "the system certificate store could not be loaded");
	}
	SSL_CTX_set_ex_data(ctx, exIndex(), this);
	SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, onVerify);
	return true;
}

int TlsVerification::onVerify(int preverified, X509_STORE_CTX *store) {
	auto *ssl = static_cast<SSL *>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
	auto *self = static_cast<TlsVerification *>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), exIndex()));
	if (!self) return preverified;
	if (!preverified) {
		log::warning("sip", std::string("TLS server certificate refused: ") +
		                        X509_verify_cert_error_string(X509_STORE_CTX_get_error(store)));
		return 0;
	}
	if (X509_STORE_CTX_get_error_depth(store) > 0 || !self->mVerifyHost) return 1;
	X509 *certificate = X509_STORE_CTX_get_current_cert(store);
	for (const auto &host : self->mHosts()) {
		const int match = isIpLiteral(host) ? X509_check_ip_asc(certificate, host.c_str(), 0)
		                                    : X509_check_host(certificate, host.c_str(), host.size(), 0, nullptr);
		if (match == 1) return 1;
	}
	X509_STORE_CTX_set_error(store, X509_V_ERR_HOSTNAME_MISMATCH);
	log::warning("sip", "TLS server certificate refused: it is not issued to the server's host");
	return 0;
}

} // namespace tessaron
