#include <gtest/gtest.h>

#include "auth/digest.hh"
#include "harness.hh"
#include "sip/registration.hh"

namespace account_config_test {

using tessaron::Account;
using tessaron::Factory;

namespace {
class DefaultRecorder : public tessaron::CoreListener {
public:
	void onDefaultAccountChanged(const std::shared_ptr<tessaron::Core> &,
	                             const std::shared_ptr<Account> &account) override {
		defaults.push_back(account);
	}
	void onAccountAdded(const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<Account> &account) override {
		added.push_back(account);
	}
	std::vector<std::shared_ptr<Account>> defaults;
	std::vector<std::shared_ptr<Account>> added;
};

std::shared_ptr<Account> makeAccount(test::TestCore &core, const std::string &identity) {
	auto params = core->createAccountParams();
	EXPECT_EQ(params->setIdentityAddress(Factory::get()->createAddress(identity)), 0);
	return core->createAccount(params);
}
} // namespace

// Without a started core: nothing registers, everything is stored.
TEST(AccountConfig, AddingDefaultsAndTheirSections) {
	test::TestCore core("[proxy_default_values]\nreg_expires=600\nreg_proxy=<sip:test.local;transport=tcp>\n"
	                    "nat_policy_ref=ref-1\ninternational_prefix=33\n"
	                    "[nat_policy_0]\nref=ref-1\nstun_server=stun.test.local\nprotocols=stun,ice\n");
	auto recorder = std::make_shared<DefaultRecorder>();
	core->addListener(recorder);

	auto params = core->createAccountParams();
	EXPECT_EQ(params->getExpires(), 600);
	EXPECT_EQ(params->getTransport(), tessaron::TransportType::Tcp);
	ASSERT_NE(params->getNatPolicy(), nullptr);
	EXPECT_EQ(params->getNatPolicy()->getStunServer(), "stun.test.local");
	EXPECT_TRUE(params->getNatPolicy()->iceEnabled());
	EXPECT_FALSE(params->getNatPolicy()->turnEnabled());
	EXPECT_EQ(params->setIdentityAddress(Factory::get()->createAddress("tel:+33612345678")), -1);
	EXPECT_EQ(params->setServerAddress(Factory::get()->createAddress("tel:+33612345678")), -1);

	auto noIdentity = core->createAccount(params);
	EXPECT_EQ(core->addAccount(noIdentity), -1);
	EXPECT_EQ(core->addAccount(nullptr), -1);

	auto alice = makeAccount(core, "\"Alice\" <sip:alice@test.local>");
	auto bob = makeAccount(core, "sip:bob@test.local");
	ASSERT_EQ(core->addAccount(alice), 0);
	EXPECT_EQ(core->addAccount(alice), -1);
	EXPECT_EQ(core->addAccount(makeAccount(core, "sip:alice@test.local;transport=tcp")), -1);
	ASSERT_EQ(core->addAccount(bob), 0);
	core->iterate();
	EXPECT_EQ(recorder->added, (std::vector<std::shared_ptr<Account>>{alice, bob}));
	EXPECT_EQ(recorder->defaults, std::vector<std::shared_ptr<Account>>{alice});
	EXPECT_EQ(alice->getState(), tessaron::RegistrationState::None);

	// The default account gives interpretUrl its domain and dial plan.
	EXPECT_EQ(core->interpretUrl("carol")->asString(), "sip:carol@test.local");
	EXPECT_EQ(core->interpretUrl("06 12 34 56 78")->asString(), "sip:+33612345678@test.local;user=phone");

	core->setDefaultAccount(bob);
	core->setDefaultAccount(bob);
	core->iterate();
	EXPECT_EQ(recorder->defaults, (std::vector<std::shared_ptr<Account>>{alice, bob}));
	auto config = core->getConfig();
	EXPECT_EQ(config->getInt("sip", "default_proxy", -1), 1);
	EXPECT_EQ(config->getString("proxy_0", "reg_identity", ""), "\"Alice\" <sip:alice@test.local>");
	EXPECT_EQ(config->getString("proxy_1", "reg_expires", ""), "600");
	EXPECT_EQ(config->getString("proxy_1", "nat_policy_ref", ""), "ref-1");

	// A parameter change is written at once; a refused one changes nothing.
	auto changed = bob->getParams()->clone();
	changed->setExpires(120);
	changed->getNatPolicy()->setStunServer("other.test.local");
	EXPECT_EQ(bob->getParams()->getNatPolicy()->getStunServer(), "stun.test.local");
	changed->setNatPolicy(changed->getNatPolicy());
	ASSERT_EQ(bob->setParams(changed), 0);
	EXPECT_EQ(config->getString("proxy_1", "reg_expires", ""), "120");
	EXPECT_EQ(config->getString("nat_policy_0", "stun_server", ""), "other.test.local");
	EXPECT_EQ(bob->setParams(nullptr), -1);
	EXPECT_EQ(bob->setParams(core->createAccountParams()), -1);
	EXPECT_EQ(bob->getParams()->getExpires(), 120);

	// A second core over the same file finds the same accounts, in the same order, and the same default.
	config->sync();
	auto again = Factory::get()->createCore(core.dir().file("tessaronrc"), "", nullptr);
	const auto accounts = again->getAccountList();
	ASSERT_EQ(accounts.size(), 2u);
	EXPECT_EQ(accounts.front()->getParams()->getIdentityAddress()->getDisplayName(), "Alice");
	EXPECT_EQ(again->getDefaultAccount(), accounts.back());
	EXPECT_EQ(accounts.back()->getParams()->getNatPolicy()->getStunServer(), "other.test.local");
}

TEST(AccountConfig, RemovalRenumbersSectionsWithTheirOtherKeys) {
	test::TestCore core("[proxy_4]\nreg_identity=sip:carol@test.local\nreg_sendregister=0\nexplicit_presence=Busy\n"
	                    "[proxy_1]\nreg_identity=sip:alice@test.local\nreg_sendregister=0\nexplicit_presence=Away\n"
	                    "[proxy_2]\nreg_identity=sip:bob@test.local\nreg_sendregister=0\n"
	                    "[sip]\ndefault_proxy=2\n");
	const auto accounts = core->getAccountList();
	ASSERT_EQ(accounts.size(), 3u);
	auto config = core->getConfig();
	// Numbered from 0 on loading, in their order.
	EXPECT_EQ(config->getString("proxy_0", "reg_identity", ""), "sip:alice@test.local");
	EXPECT_EQ(config->getString("proxy_2", "reg_identity", ""), "sip:carol@test.local");
	// default_proxy named bob's section.
	EXPECT_EQ(core->getDefaultAccount(), *std::next(accounts.begin()));
	EXPECT_EQ(config->getInt("sip", "default_proxy", -1), 1);

	auto recorder = std::make_shared<DefaultRecorder>();
	core->addListener(recorder);
	core->removeAccountWithData(accounts.front());
	EXPECT_EQ(core->getAccountList().size(), 2u);
	EXPECT_EQ(config->getString("proxy_0", "reg_identity", ""), "sip:bob@test.local");
	EXPECT_EQ(config->getString("proxy_1", "explicit_presence", ""), "Busy");
	EXPECT_FALSE(config->hasEntry("proxy_0", "explicit_presence"));
	EXPECT_FALSE(config->hasSection("proxy_2"));
	// The default account moved down with its section.
	EXPECT_EQ(config->getInt("sip", "default_proxy", -1), 0);
	EXPECT_EQ(accounts.front()->getState(), tessaron::RegistrationState::None);
	core->iterate();
	EXPECT_TRUE(recorder->defaults.empty());

	core->clearAccounts();
	EXPECT_TRUE(core->getAccountList().empty());
	EXPECT_FALSE(config->hasSection("proxy_0"));
	EXPECT_EQ(config->getInt("sip", "default_proxy", 0), -1);
}

TEST(AccountConfig, PasswordsStayInTheFileOnlyUntilTheirHashCan) {
	test::TestCore core("[auth_info_0]\nusername=dave\npasswd=written-by-hand\ndomain=test.local\n");
	// A password without a realm, found in the file or typed, stays until a hash can replace it (in the keyring when
	// the core runs and one answers: not here).
	auto dave = core->findAuthInfo("", "dave", "test.local");
	ASSERT_NE(dave, nullptr);
	EXPECT_EQ(dave->getPassword(), "written-by-hand");

	core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "alice-secret", "", "", "test.local"));
	core->addAuthInfo(
	    Factory::get()->createAuthInfo("bob", "bob-id", "bob-secret", "", "test.local", "test.local", "SHA-256"));
	core->getConfig()->sync();
	const std::string rc = test::readFile(core.dir().file("tessaronrc"));
	EXPECT_NE(rc.find("passwd=alice-secret"), std::string::npos) << rc;
	EXPECT_EQ(rc.find("bob-secret"), std::string::npos) << rc;
	EXPECT_NE(rc.find("passwd=written-by-hand"), std::string::npos) << rc;
	// With its realm known the hash is stored at once (for the digest user name, the userid).
	EXPECT_NE(rc.find("ha1=" + tessaron::digest::ha1("SHA-256", "bob-id", "test.local", "bob-secret")),
	          std::string::npos)
	    << rc;
	// The core keeps the password in memory until a server accepted it.
	EXPECT_EQ(core->findAuthInfo("test.local", "alice", "test.local")->getPassword(), "alice-secret");

	// Adding credentials again replaces the ones they would be confused with.
	core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "new-secret", "", "test.local", "test.local"));
	EXPECT_EQ(core->getAuthInfoList().size(), 3u);
	EXPECT_EQ(core->findAuthInfo("", "alice", "")->getPassword(), "new-secret");
	core->removeAuthInfo(core->findAuthInfo("", "alice", ""));
	EXPECT_EQ(core->getAuthInfoList().size(), 2u);
	core->clearAllAuthInfo();
	EXPECT_TRUE(core->getAuthInfoList().empty());
	EXPECT_FALSE(core->getConfig()->hasSection("auth_info_0"));
}

namespace {
using Kind = tessaron::AuthInfo::Kind;
// Credentials as given or looked up: a SIP server's by realm, the others by server.
struct Credential {
	Kind kind;
	std::string where;
	std::string user;
	std::string secret; // the password, or the hash when only that is known
};

std::shared_ptr<tessaron::AuthInfo> authInfoOf(const Credential &c) {
	auto info =
	    Factory::get()->createAuthInfo(c.user, "", c.secret, "", c.kind == Kind::Sip ? c.where : "", "test.local");
	info->setKind(c.kind);
	if (c.kind != Kind::Sip) info->setServer(c.where);
	return info;
}

std::string secretFound(tessaron::Core &core, const Credential &c) {
	const auto info = c.kind == Kind::Sip ? core.findAuthInfo(c.where, c.user, "test.local")
	                                      : core.findAuthInfo(c.kind, c.where, c.user);
	if (!info) return "(none)";
	return info->getPassword().empty() ? info->getHa1() : info->getPassword();
}

// Two accounts relayed by one server: bob's relay user is his SIP user name, carol's another.
const std::string kRelayedAccounts = "[proxy_0]\nreg_identity=sip:bob@test.local\nreg_sendregister=0\n"
                                     "nat_policy_ref=bobs\n"
                                     "[proxy_1]\nreg_identity=sip:carol@test.local\nreg_sendregister=0\n"
                                     "nat_policy_ref=carols\n"
                                     "[nat_policy_0]\nref=bobs\nstun_server=relay.test.local\nprotocols=turn\n"
                                     "stun_server_username=bob\n"
                                     "[nat_policy_1]\nref=carols\nstun_server=relay.test.local\nprotocols=turn\n"
                                     "stun_server_username=carol-relay\n";
} // namespace

// Each kind of credentials is found by what identifies it, and storing one never takes the place of another kind's:
// a SIP account's and a relay's with one user name, two relays' with one user name, each password typed again, an
// address book's on the SIP server's host. A file of the previous schema, which told a relay's credentials by user
// name alone, is read and rewritten with the kinds, nothing lost.
TEST(AccountConfig, CredentialsOfEachKindKeepToThemselves) {
	const Credential sip{Kind::Sip, "test.local", "bob", "sip-1"};
	const Credential turn{Kind::Turn, "turn:relay.test.local", "bob", "turn-1"};
	const Credential otherTurn{Kind::Turn, "turn:other.test.local", "bob", "turn-2"};
	const Credential book{Kind::CardDav, "test.local", "bob", "book-1"};
	// As the account's assistant gives them (no realm yet) and as the authentication dialog gives them again.
	const Credential sipFirst{Kind::Sip, "", "bob", "sip-0"};
	const Credential turnFirst{Kind::Turn, "turn:relay.test.local", "bob", "turn-0"};
	const struct {
		const char *name;
		std::string config;
		std::vector<Credential> added;
		std::vector<Credential> found;
	} cases[] = {
	    {"SIP, then TURN with the same user", "", {sipFirst, turn}, {{Kind::Sip, "test.local", "bob", "sip-0"}, turn}},
	    {"TURN, then SIP with the same user", "", {turn, sip}, {sip, turn}},
	    {"two TURN servers, one user", "", {turn, otherTurn}, {turn, otherTurn}},
	    {"each password typed again", "", {sipFirst, turnFirst, sip, turn}, {sip, turn}},
	    {"an address book on the SIP server's host", "", {sip, book, turn}, {sip, book, turn}},
	    {"a file of the previous schema",
	     kRelayedAccounts + "[auth_info_0]\nusername=bob\npasswd=shared\ndomain=test.local\n"
	                        "[auth_info_1]\nusername=carol\nha1=c0ffee\nrealm=test.local\ndomain=test.local\n"
	                        "[auth_info_2]\nusername=carol-relay\npasswd=carol-turn\ndomain=test.local\n",
	     {},
	     {{Kind::Sip, "test.local", "bob", "shared"},
	      {Kind::Turn, "relay.test.local", "bob", "shared"},
	      {Kind::Sip, "test.local", "carol", "c0ffee"},
	      {Kind::Turn, "relay.test.local", "carol-relay", "carol-turn"}}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::TestCore core(c.config);
		ASSERT_EQ(core->start(), 0);
		for (const auto &added : c.added)
			core->addAuthInfo(authInfoOf(added));
		EXPECT_EQ(core->getAuthInfoList().size(), c.found.size());
		for (const auto &found : c.found)
			EXPECT_EQ(secretFound(*core.core(), found), found.secret) << found.user << " at " << found.where;
		// Read again as written, each of its kind (no keyring answers here: the clear passwords are in the file; a
		// SIP password is there as its hash, or not before its realm is known).
		core.recreate();
		EXPECT_EQ(core->getAuthInfoList().size(), c.found.size());
		for (const auto &found : c.found)
			if (found.kind == Kind::Sip)
				EXPECT_NE(secretFound(*core.core(), found), "(none)") << found.user;
			else
				EXPECT_EQ(secretFound(*core.core(), found), found.secret) << found.user << " at " << found.where;
	}
}

TEST(AccountConfig, ContactCorrectionFromWhatTheRegistrarSaw) {
	using tessaron::TransportType;
	struct Case {
		const char *local;
		TransportType transport;
		const char *received;
		int rport;
		const char *expected;
	} cases[] = {
	    {"192.168.1.5:5060", TransportType::Udp, "", 0, ""},
	    {"192.168.1.5:5060", TransportType::Udp, "", 5060, ""},
	    {"192.168.1.5:5060", TransportType::Udp, "203.0.113.7", 40000, "203.0.113.7:40000"},
	    {"192.168.1.5:5060", TransportType::Udp, "", 40000, "192.168.1.5:40000"},
	    {"192.168.1.5:5060", TransportType::Tcp, "", 40000, ""},
	    {"192.168.1.5:5060", TransportType::Tls, "203.0.113.7", 40000, "203.0.113.7:5060"},
	    {"[fd00::5]:5060", TransportType::Udp, "2001:db8::7", 5060, "[2001:db8::7]:5060"},
	    {"garbage", TransportType::Udp, "203.0.113.7", 1, ""},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.local + std::string(" ") + c.received);
		EXPECT_EQ(tessaron::correctedContactHostPort(c.local, c.transport, c.received, c.rport), c.expected);
	}
}

} // namespace account_config_test
