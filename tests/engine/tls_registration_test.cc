#include <gtest/gtest.h>

#include "harness.hh"
#include "tls-registrar.hh"

using tessaron::Factory;
using tessaron::RegistrationState;

namespace {
// alice registers with a TLS registrar presenting the given certificate.
struct TlsCase {
	const char *name;
	const char *certificate;
	bool trustTestCa;
	const char *extraConfig;
	RegistrationState expected;
	const char *warning; // logged when the connection is refused; nullptr: none expected
};

const TlsCase gCases[] = {
    {"trusted chain and host", "server", true, "", RegistrationState::Ok, nullptr},
    {"unknown CA", "server", false, "", RegistrationState::Failed, "TLS server certificate refused"},
    {"another host's certificate", "other", true, "", RegistrationState::Failed,
     "it is not issued to the server's host, 127.0.0.1"},
    {"verification switched off", "other", false, "verify_server_certs=0\n", RegistrationState::Ok, nullptr},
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
		test::LogCapture log;
		test::TestCore core(std::string("[sip]\nsip_tls_port=-1\ntransaction_timeout_ms=3000\n") + c.extraConfig);
		if (c.trustTestCa) core->setRootCa(registrar.caFile());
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
