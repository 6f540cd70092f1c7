#include <gtest/gtest.h>

#include <re.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <set>

#include "child-process.hh"
#include "harness.hh"
#include "net/net-loop.hh"
#include "sip/tls-verification.hh"
#include "tls-registrar.hh"

namespace tls_registration_test {

using tessaron::Factory;
using tessaron::RegistrationState;

namespace {
// Who vouches for the test CA: the account's root CA file, the system (its folder of authorities, also when the
// root CA file is the system's own bundle, as an installed program's is), or no one.
enum class TestCa { RootCa, System, SystemAsRootCa, Unknown };

// alice registers with a TLS registrar presenting the given certificate.
struct TlsCase {
	const char *name;
	const char *certificate;
	TestCa testCa;
	const char *extraConfig;
	RegistrationState expected;
	const char *warning; // logged when the connection is refused; nullptr: none expected
};

const TlsCase gCases[] = {
    {"trusted chain and host", "server", TestCa::RootCa, "", RegistrationState::Ok, nullptr},
    {"the system's authority", "server", TestCa::System, "", RegistrationState::Ok, nullptr},
    {"the system's authority, its bundle the root CA", "server", TestCa::SystemAsRootCa, "", RegistrationState::Ok,
     nullptr},
    {"unknown CA", "server", TestCa::Unknown, "", RegistrationState::Failed, "TLS server certificate refused"},
    {"another host's certificate", "other", TestCa::RootCa, "", RegistrationState::Failed,
     "it is not issued to the server's host, 127.0.0.1"},
    {"verification switched off", "other", TestCa::Unknown, "verify_server_certs=0\n", RegistrationState::Ok,
     nullptr},
};

// For its lifetime, the system's authorities are a folder holding the given CA, named by its subject's hash as the
// system's folder is (SSL_CERT_DIR), and no bundle (SSL_CERT_FILE).
class SystemAuthorities {
public:
	SystemAuthorities(const std::string &ca, const std::string &folder) {
		::mkdir(folder.c_str(), 0700);
		test::writeFile(folder + "/test-ca.pem", test::readFile(ca));
		test::ChildProcess rehash({"openssl", "rehash", folder}, folder + ".log");
		int status = -1;
		mReady = rehash.wait(test::kServiceStart, status) && status == 0;
		for (const char *name : {"SSL_CERT_DIR", "SSL_CERT_FILE"})
			if (const char *value = std::getenv(name)) mSaved[name] = value;
		::setenv("SSL_CERT_DIR", folder.c_str(), 1);
		::unsetenv("SSL_CERT_FILE");
	}
	~SystemAuthorities() {
		for (const char *name : {"SSL_CERT_DIR", "SSL_CERT_FILE"}) {
			const auto saved = mSaved.find(name);
			if (saved == mSaved.end())
				::unsetenv(name);
			else
				::setenv(name, saved->second.c_str(), 1);
		}
	}
	bool ready() const {
		return mReady;
	}

private:
	bool mReady = false;
	std::map<std::string, std::string> mSaved;
};
} // namespace

TEST(TlsRegistrar, ServerCertificatesAreVerified) {
	test::TempDir folder;
	std::map<std::string, std::unique_ptr<test::TlsRegistrar>> registrars;
	for (const char *certificate : {"server", "other"}) {
		registrars[certificate] = std::make_unique<test::TlsRegistrar>(folder.path(), certificate);
		ASSERT_TRUE(registrars[certificate]->isRunning())
		    << test::readFile(folder.file(std::string("tls-registrar-") + certificate + ".log"))
		    << test::readFile(folder.file("certificates.log"));
	}
	for (const auto &c : gCases) {
		SCOPED_TRACE(c.name);
		const test::TlsRegistrar &registrar = *registrars[c.certificate];
		std::unique_ptr<SystemAuthorities> system;
		if (c.testCa == TestCa::System || c.testCa == TestCa::SystemAsRootCa) {
			system = std::make_unique<SystemAuthorities>(registrar.caFile(), folder.file("authorities"));
			ASSERT_TRUE(system->ready()) << test::readFile(folder.file("authorities.log"));
		}
		test::LogCapture log;
		test::TestCore core(std::string("[sip]\nsip_tls_port=-1\ntransaction_timeout_ms=3000\n") + c.extraConfig);
		if (c.testCa == TestCa::RootCa) core->setRootCa(registrar.caFile());
		// The system's bundle, to which an installed program's root CA file links.
		if (c.testCa == TestCa::SystemAsRootCa) core->setRootCa("/etc/ssl/certs/ca-certificates.crt");
		ASSERT_EQ(core->start(), 0);
		auto params = core->createAccountParams();
		params->setIdentityAddress(Factory::get()->createAddress("sip:alice@test.local"));
		params->setServerAddress(Factory::get()->createAddress(registrar.uri()));
		auto alice = core->createAccount(params);
		ASSERT_EQ(core->addAccount(alice), 0);
		ASSERT_TRUE(test::waitFor({core.core().get()}, [&] {
			return alice->getState() == RegistrationState::Ok || alice->getState() == RegistrationState::Failed;
		}));
		EXPECT_EQ(alice->getState(), c.expected);
		if (c.expected == RegistrationState::Ok) {
			EXPECT_EQ(alice->getContactAddress()->getTransport(), tessaron::TransportType::Tls);
		} else {
			EXPECT_EQ(alice->getError(), tessaron::Reason::IOError);
			EXPECT_TRUE(log.contains(tessaron::LogLevel::Warning, c.warning));
		}
	}
}

// A certificate is checked against the host its connection was opened for, not against any account's: bob's
// registrar (127.0.0.1) presents other.test's certificate while alice's account names other.test.
TEST(TlsRegistrar, ACertificateIsCheckedAgainstTheHostOfItsConnection) {
	test::TempDir folder;
	test::TlsRegistrar registrar(folder.path(), "other");
	ASSERT_TRUE(registrar.isRunning()) << test::readFile(folder.file("tls-registrar-other.log"));
	test::LogCapture log;
	test::TestCore core("[sip]\nsip_tls_port=-1\ntransaction_timeout_ms=3000\n");
	core->setRootCa(registrar.caFile());
	ASSERT_EQ(core->start(), 0);
	auto params = core->createAccountParams();
	params->setIdentityAddress(Factory::get()->createAddress("sip:alice@other.test"));
	params->setServerAddress(Factory::get()->createAddress("sip:other.test;transport=tls"));
	params->enableRegister(false);
	ASSERT_EQ(core->addAccount(core->createAccount(params)), 0);
	params = core->createAccountParams();
	params->setIdentityAddress(Factory::get()->createAddress("sip:bob@test.local"));
	params->setServerAddress(Factory::get()->createAddress(registrar.uri()));
	auto bob = core->createAccount(params);
	ASSERT_EQ(core->addAccount(bob), 0);
	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] {
		return bob->getState() == RegistrationState::Ok || bob->getState() == RegistrationState::Failed;
	}));
	EXPECT_EQ(bob->getState(), RegistrationState::Failed);
	EXPECT_TRUE(log.contains(tessaron::LogLevel::Warning, "it is not issued to the server's host, 127.0.0.1"));
}

namespace {
// The side of a TLS connection the test opens itself in the network thread: how its handshake ended.
struct Connection {
	struct tls *tls = nullptr;
	struct tcp_conn *tcp = nullptr;
	struct tls_conn *secure = nullptr;
	std::unique_ptr<tessaron::TlsVerification> verification;
	std::atomic<int> outcome{0}; // 1: established, -1: closed
	static void onEstablished(void *arg) {
		static_cast<Connection *>(arg)->outcome = 1;
	}
	static void onData(struct mbuf *, void *) {}
	static void onClose(int, void *arg) {
		static_cast<Connection *>(arg)->outcome = -1;
	}
	void release() {
		secure = static_cast<struct tls_conn *>(mem_deref(secure));
		tcp = static_cast<struct tcp_conn *>(mem_deref(tcp));
		tls = static_cast<struct tls *>(mem_deref(tls));
		verification.reset();
	}
};
} // namespace

// A connection libre opens on its own once the DNS answered (for a call or a subscription) is checked against the
// host the request was sent to, not against whichever host an account uses: the registrar's certificate, issued
// to 127.0.0.1, does for a request to 127.0.0.1 and not for one to other.test.
TEST(TlsRegistrar, AConnectionOpenedAfterTheDnsIsCheckedAgainstTheHostItIsFor) {
	test::TempDir folder;
	test::TlsRegistrar registrar(folder.path(), "server");
	ASSERT_TRUE(registrar.isRunning()) << test::readFile(folder.file("tls-registrar-server.log"));
	const std::string uri = registrar.uri();
	const int port = std::stoi(uri.substr(uri.rfind(':') + 1));
	auto loop = tessaron::NetLoop::acquire();
	const struct {
		const char *host;
		bool established;
	} cases[] = {{"other.test", false}, {"127.0.0.1", true}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.host);
		Connection connection;
		loop->call([&] {
			ASSERT_EQ(tls_alloc(&connection.tls, TLS_METHOD_SSLV23, nullptr, nullptr), 0);
			// Both hosts are some account's.
			connection.verification = std::make_unique<tessaron::TlsVerification>(true, true, [] {
				return std::set<std::string>{"127.0.0.1", "other.test"};
			});
			std::string error;
			ASSERT_TRUE(connection.verification->install(connection.tls, registrar.caFile(), error)) << error;
			// A request to the host leaves while libre asks the DNS: no connection is made yet.
			connection.verification->expect(c.host);
			connection.verification->expect("");
		});
		loop->call([&] {
			struct sa peer;
			sa_set_str(&peer, "127.0.0.1", static_cast<uint16_t>(port));
			ASSERT_EQ(tcp_connect(&connection.tcp, &peer, Connection::onEstablished, Connection::onData,
			                      Connection::onClose, &connection),
			          0);
			ASSERT_EQ(tls_start_tcp(&connection.secure, connection.tls, connection.tcp, 0), 0);
		});
		const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (connection.outcome == 0 && std::chrono::steady_clock::now() < until)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		EXPECT_EQ(connection.outcome, c.established ? 1 : -1);
		loop->call([&] { connection.release(); });
	}
}

} // namespace tls_registration_test
