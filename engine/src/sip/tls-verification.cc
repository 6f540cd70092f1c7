#include "sip/tls-verification.hh"

#include <dirent.h>
#include <re.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "logging/log.hh"

namespace tessaron {

namespace {
int contextIndex() {
	static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
	return index;
}

bool isIpLiteral(const std::string &host) {
	struct sa address;
	return sa_set_str(&address, host.c_str(), 0) == 0;
}

bool issuedTo(X509 *certificate, const std::string &host) {
	const int match = isIpLiteral(host) ? X509_check_ip_asc(certificate, host.c_str(), 0)
	                                    : X509_check_host(certificate, host.c_str(), host.size(), 0, nullptr);
	return match == 1;
}

// A folder of authorities named by their subject's hash ("<8 hex digits>.<n>", as `openssl rehash` names them).
bool isHashedFolder(const char *folder) {
	DIR *dir = opendir(folder);
	if (!dir) return false;
	bool hashed = false;
	while (const struct dirent *entry = readdir(dir)) {
		const char *name = entry->d_name;
		size_t digits = 0;
		while (digits < 8 && std::isxdigit(static_cast<unsigned char>(name[digits])))
			++digits;
		if (digits == 8 && name[8] == '.' && std::isdigit(static_cast<unsigned char>(name[9]))) {
			hashed = true;
			break;
		}
	}
	closedir(dir);
	return hashed;
}

// The file is the system's own bundle (an installed program's root CA file links to it).
bool isSystemBundle(const char *file) {
	char *bundle = realpath(file, nullptr);
	char *own = realpath(X509_get_default_cert_file(), nullptr);
	const bool same = bundle && own && std::strcmp(bundle, own) == 0;
	std::free(bundle);
	std::free(own);
	return same;
}

// The environment names a bundle other than the system's own.
bool namesAnotherBundle() {
	const char *named = std::getenv(X509_get_default_cert_file_env());
	return named && !isSystemBundle(named);
}

// The system's authorities: from their hashed folder when it has one, where a verification reads the authority it
// needs; else from the default bundle and folder, the bundle parsed whole at once (a few hundred certificates,
// tens of ms). The system's own bundle holds its folder's authorities; another bundle named by the environment is
// read.
bool useSystemStore(SSL_CTX *ctx) {
	if (!namesAnotherBundle()) {
		const char *folder = std::getenv(X509_get_default_cert_dir_env());
		if (!folder) folder = X509_get_default_cert_dir();
		if (isHashedFolder(folder)) return SSL_CTX_load_verify_dir(ctx, folder) == 1;
	}
	return SSL_CTX_set_default_verify_paths(ctx) == 1;
}

int refuse(X509_STORE_CTX *store, const std::string &why) {
	X509_STORE_CTX_set_error(store, X509_V_ERR_HOSTNAME_MISMATCH);
	log::warning("sip", "TLS server certificate refused: " + why);
	return 0;
}
} // namespace

// The host a connection is for, kept on its SSL object. OpenSSL calls onNew for every SSL object the process
// makes: those of a verified SIP context (on its network thread) take the host expected at that moment.
struct TlsConnections {
	static int index() {
		static const int index = SSL_get_ex_new_index(0, nullptr, onNew, nullptr, onFree);
		return index;
	}

	static void onNew(void *parent, void *, CRYPTO_EX_DATA *data, int index, long, void *) {
		SSL_CTX *context = SSL_get_SSL_CTX(static_cast<SSL *>(parent));
		auto *self = context ? static_cast<TlsVerification *>(SSL_CTX_get_ex_data(context, contextIndex())) : nullptr;
		if (!self) return;
		auto hosts = self->hostsNow();
		if (!hosts.empty()) CRYPTO_set_ex_data(data, index, new std::vector<std::string>(std::move(hosts)));
	}

	static void onFree(void *, void *hosts, CRYPTO_EX_DATA *, int, long, void *) {
		delete static_cast<std::vector<std::string> *>(hosts);
	}
};

TlsVerification::TlsVerification(bool verifyChain, bool verifyHost, Hosts hosts) :
    mVerifyChain(verifyChain), mVerifyHost(verifyHost), mHosts(std::move(hosts)), mTurnEnd(new struct tmr) {
	tmr_init(mTurnEnd);
}

TlsVerification::~TlsVerification() {
	tmr_cancel(mTurnEnd);
	delete mTurnEnd;
}

bool TlsVerification::install(struct tls *tls, const std::string &rootCa, std::string &error) {
	SSL_CTX *ctx = tls_openssl_context(tls);
	if (!mVerifyChain) {
		log::warning("sip", "TLS server certificates are not verified (sip/verify_server_certs=0)");
		SSL_CTX_set_verify(ctx, SSL_VERIFY_NONE, nullptr);
		return true;
	}
	if (!rootCa.empty() && !isSystemBundle(rootCa.c_str())) {
		if (tls_add_ca(tls, rootCa.c_str()) != 0) {
			error = "cannot read the root CA file " + rootCa;
			return false;
		}
	} else if (!useSystemStore(ctx)) {
		log::warning("sip", "the system certificate store could not be loaded");
	}
	TlsConnections::index();
	SSL_CTX_set_ex_data(ctx, contextIndex(), this);
	SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, onVerify);
	return true;
}

void TlsVerification::expect(const std::string &host) {
	await();
	mExpected = host;
	if (host.empty())
		tmr_cancel(mTurnEnd);
	else
		tmr_start(mTurnEnd, 0, onTurnEnd, this);
}

void TlsVerification::onTurnEnd(void *arg) {
	static_cast<TlsVerification *>(arg)->await();
}

void TlsVerification::await() {
	if (mExpected.empty()) return;
	const uint64_t now = tmr_jiffies();
	forgetAwaitedBefore(now);
	mAwaited[mExpected] = now + kAwaitedMs;
	mExpected.clear();
}

void TlsVerification::forgetAwaitedBefore(uint64_t now) {
	for (auto it = mAwaited.begin(); it != mAwaited.end();)
		it = it->second <= now ? mAwaited.erase(it) : std::next(it);
}

std::vector<std::string> TlsVerification::hostsNow() {
	if (!mExpected.empty()) {
		std::vector<std::string> expected{std::move(mExpected)};
		mExpected.clear();
		return expected;
	}
	forgetAwaitedBefore(tmr_jiffies());
	std::vector<std::string> awaited;
	for (const auto &entry : mAwaited)
		awaited.push_back(entry.first);
	return awaited;
}

int TlsVerification::onVerify(int preverified, X509_STORE_CTX *store) {
	auto *ssl = static_cast<SSL *>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
	auto *self = static_cast<TlsVerification *>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), contextIndex()));
	if (!self) return preverified;
	if (!preverified) {
		log::warning("sip", std::string("TLS server certificate refused: ") +
		                        X509_verify_cert_error_string(X509_STORE_CTX_get_error(store)));
		return 0;
	}
	if (X509_STORE_CTX_get_error_depth(store) > 0 || !self->mVerifyHost) return 1;
	X509 *certificate = X509_STORE_CTX_get_current_cert(store);
	const auto *hosts = static_cast<const std::vector<std::string> *>(SSL_get_ex_data(ssl, TlsConnections::index()));
	if (hosts && !SSL_is_server(ssl)) {
		std::string named;
		for (const auto &host : *hosts) {
			if (issuedTo(certificate, host)) return 1;
			named += (named.empty() ? "" : " or ") + host;
		}
		return refuse(store, "it is not issued to the server's host, " + named);
	}
	for (const auto &known : self->mHosts())
		if (issuedTo(certificate, known)) return 1;
	return refuse(store, "it is not issued to the server's host");
}

} // namespace tessaron
