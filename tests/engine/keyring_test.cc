// The TURN password in the desktop's keyring (a Secret Service on the test's own session bus): typed once, or found
// in the clear in the configuration from before, it goes to the keyring and out of the file, and a restarted phone
// takes it from there and gets its relayed ICE candidate. Without a keyring, or with one that has not answered when
// the phone quits, it stays in the configuration file, and the core says why. An LDAP directory's bind password
// follows the same rule, and a restarted phone binds with it.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include "coturn.hh"
#include "harness.hh"
#include "ports.hh"
#include "secret-service.hh"
#include "slapd.hh"

using tessaron::LogLevel;

namespace {
const std::string kUser = test::Coturn::user("alice");
const std::string kPassword = test::Coturn::password("alice");
// The keyring answers from a thread of the engine and a process of the test, on a machine that may be busy.
constexpr std::chrono::seconds kKeyringWait(20);

// How the log names alice's TURN password for the server.
std::string keptAs(test::Coturn &coturn) {
	return "the TURN password of " + kUser + " for turn:" + coturn.server();
}

// Alice's account, whose calls do ICE with a relay on the server for her TURN user.
void addRelayedAccount(tessaron::Core &core, const std::string &server) {
	auto account = test::addAccount(core, "alice");
	ASSERT_TRUE(account);
	auto params = account->getParams()->clone();
	auto policy = core.createNatPolicy();
	policy->enableStun(true);
	policy->enableIce(true);
	policy->enableTurn(true);
	policy->setTurnServer("turn:" + server);
	policy->setStunServerUsername(kUser);
	params->setNatPolicy(policy);
	ASSERT_EQ(account->setParams(params), 0);
}

// Alice's phone started, with her relayed account and its relay's password typed.
void typeRelayPassword(test::TestCore &alice, const std::string &server) {
	ASSERT_EQ(alice->start(), 0);
	addRelayedAccount(*alice.core(), server);
	alice->addAuthInfo(test::relayAuthInfo("turn:" + server, kUser, kPassword));
}

class Calls : public tessaron::CoreListener {
public:
	void onCallStateChanged(const std::shared_ptr<tessaron::Core> &,
	                        const std::shared_ptr<tessaron::Call> &call,
	                        tessaron::Call::State,
	                        const std::string &) override {
		last = call;
	}
	std::shared_ptr<tessaron::Call> last;
};

// Alice calls a phone without ICE: her call's relayed candidate is allocated on the server (or not).
bool callIsRelayed(test::TestCore &alice, const std::string &server) {
	test::LogCapture logs;
	const int bobPort = test::freePort();
	test::TestCore bob("[sip]\nsip_udp_port=" + std::to_string(bobPort) + "\n");
	EXPECT_EQ(bob->start(), 0);
	auto calls = std::make_shared<Calls>();
	alice->addListener(calls);
	EXPECT_TRUE(alice->invite("sip:bob@127.0.0.1:" + std::to_string(bobPort)));
	const std::string relayed = "the TURN server turn:" + server + " relays the media at 127.0.0.1:";
	const bool found = test::waitFor(
	    {alice.core().get(), bob.core().get()}, [&] { return logs.contains(LogLevel::Message, relayed); },
	    std::chrono::seconds(20));
	if (!found) ADD_FAILURE() << logs.text(LogLevel::Warning);
	if (calls->last) calls->last->terminate();
	alice->removeListener(calls);
	return found;
}

// How the log names the bind password of the test directory's administrator.
std::string bindKeptAs(test::Slapd &slapd) {
	return "the LDAP bind password of " + std::string(test::Slapd::kAdmin) + " for " + slapd.url();
}

// The test directory, bound as its administrator, as the configuration kept it before its password moved out of
// its section.
std::string directorySection(test::Slapd &slapd) {
	return "[remote_directory_0]\ntype=ldap\nserver_url=" + slapd.url() + "\nbind_dn=" + test::Slapd::kAdmin +
	       "\npassword=" + test::Slapd::kPassword + "\nbase_object=" + test::Slapd::kBase +
	       "\nname_attribute=cn\nfilter=(|(sn=*%s*)(cn=*%s*))\ndelay=0\n";
}

// The same directory typed in.
void typeDirectory(tessaron::Core &core, test::Slapd &slapd) {
	auto params = core.createLdapParams();
	params->setServer(slapd.url());
	params->setBindDn(test::Slapd::kAdmin);
	params->setPassword(test::Slapd::kPassword);
	params->setBaseObject(test::Slapd::kBase);
	params->setNameAttribute("cn");
	params->setFilter("(|(sn=*%s*)(cn=*%s*))");
	auto directory = core.createLdapRemoteContactDirectory(params);
	directory->setDelay(0);
	core.addRemoteContactDirectory(directory);
}

class Searches : public tessaron::MagicSearchListener {
public:
	void onSearchResultsReceived(const std::shared_ptr<tessaron::MagicSearch> &) override {
		++received;
	}
	int received = 0;
};

// A search of the directory binds and finds Marie Dupuis.
bool directoryFinds(test::TestCore &alice) {
	test::LogCapture logs;
	auto search = alice->createMagicSearch();
	auto searches = std::make_shared<Searches>();
	search->addListener(searches);
	search->getContactsListAsync("dupuis", "", static_cast<int>(tessaron::MagicSearch::Source::LdapServers),
	                             tessaron::MagicSearch::Aggregation::Friend);
	EXPECT_TRUE(test::waitFor(
	    {alice.core().get()}, [&] { return searches->received > 0; }, std::chrono::seconds(20)));
	EXPECT_FALSE(logs.contains(LogLevel::Warning, "bind as")) << logs.text(LogLevel::Warning);
	return search->getLastSearch().size() == 1;
}
} // namespace

TEST(TurnPasswordKeyring, ARestartedPhoneTakesItFromTheKeyringAndGetsItsRelay) {
	test::TempDir services;
	test::Coturn coturn(services.path());
	ASSERT_TRUE(coturn.isRunning()) << coturn.log();
	const std::string kept = keptAs(coturn);
	test::SecretService keyring(services.path());
	ASSERT_TRUE(keyring.isRunning()) << keyring.log();
	const struct {
		const char *name;
		std::string config; // what the configuration holds before the start
		std::string kept;   // logged once the keyring holds the password
	} cases[] = {
	    {"typed in", "", kept + " is kept in the keyring"},
	    {"in the clear in the configuration, as before it was kept with its server",
	     "[auth_info_0]\nusername=" + kUser + "\npasswd=" + kPassword + "\n",
	     kept + " moves from the configuration to the keyring"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::LogCapture logs;
		test::TestCore alice(c.config);
		ASSERT_EQ(alice->start(), 0);
		addRelayedAccount(*alice.core(), coturn.server());
		if (c.config.empty()) alice->addAuthInfo(test::relayAuthInfo("turn:" + coturn.server(), kUser, kPassword));
		ASSERT_TRUE(test::waitFor(
		    {alice.core().get()}, [&] { return logs.contains(LogLevel::Message, c.kept); }, kKeyringWait))
		    << logs.text(LogLevel::Warning) << keyring.log();
		EXPECT_EQ(alice->getKeyringError(), "");

		alice.recreate();
		EXPECT_EQ(test::readFile(alice.dir().file("tessaronrc")).find(kPassword), std::string::npos);
		ASSERT_EQ(alice->start(), 0);
		ASSERT_TRUE(test::waitFor(
		    {alice.core().get()}, [&] { return logs.contains(LogLevel::Message, kept + " is taken from the keyring"); },
		    kKeyringWait))
		    << logs.text(LogLevel::Warning);
		EXPECT_TRUE(callIsRelayed(alice, coturn.server()));
	}
}

// The phone quits while the keyring has not answered the store: the password is in the configuration still, and the
// next start moves it to the keyring.
TEST(TurnPasswordKeyring, APasswordTypedJustBeforeQuittingIsNotLost) {
	test::TempDir services;
	test::Coturn coturn(services.path());
	ASSERT_TRUE(coturn.isRunning()) << coturn.log();
	const std::string kept = keptAs(coturn);
	test::SecretService keyring(services.path(), true);
	ASSERT_TRUE(keyring.isRunning()) << keyring.log();
	test::LogCapture logs;
	test::TestCore alice;
	typeRelayPassword(alice, coturn.server());
	ASSERT_TRUE(test::waitFor(
	    {alice.core().get()}, [&] { return keyring.log().find("store held") != std::string::npos; }, kKeyringWait))
	    << keyring.log();

	alice.recreate();
	ASSERT_EQ(alice->start(), 0);
	ASSERT_TRUE(test::waitFor(
	    {alice.core().get()},
	    [&] { return logs.contains(LogLevel::Message, kept + " moves from the configuration to the keyring"); },
	    kKeyringWait))
	    << logs.text(LogLevel::Warning) << keyring.log();
	EXPECT_TRUE(callIsRelayed(alice, coturn.server()));
	alice.recreate();
	EXPECT_EQ(test::readFile(alice.dir().file("tessaronrc")).find(kPassword), std::string::npos);
}

// No Secret Service answers on the session bus: the password stays in the configuration file and serves the next
// start too.
TEST(TurnPasswordKeyring, WithoutOneThePasswordIsKeptInTheConfigurationFile) {
	test::TempDir services;
	test::Coturn coturn(services.path());
	ASSERT_TRUE(coturn.isRunning()) << coturn.log();
	const std::string kept = keptAs(coturn);
	test::LogCapture logs;
	test::TestCore alice;
	typeRelayPassword(alice, coturn.server());
	ASSERT_TRUE(test::waitFor(
	    {alice.core().get()}, [&] { return logs.contains(LogLevel::Warning, "no keyring keeps " + kept); },
	    kKeyringWait))
	    << logs.text(LogLevel::Warning);
	EXPECT_NE(alice->getKeyringError(), "");
	EXPECT_TRUE(callIsRelayed(alice, coturn.server()));
	alice.recreate();
	EXPECT_NE(test::readFile(alice.dir().file("tessaronrc")).find("passwd=" + kPassword), std::string::npos);
	ASSERT_EQ(alice->start(), 0);
	EXPECT_TRUE(callIsRelayed(alice, coturn.server()));
}

TEST(LdapPasswordKeyring, ARestartedPhoneBindsWithTheKeyringsPassword) {
	test::TempDir services;
	test::Slapd slapd(services.path());
	ASSERT_TRUE(slapd.isRunning()) << slapd.log();
	const std::string kept = bindKeptAs(slapd);
	test::SecretService keyring(services.path());
	ASSERT_TRUE(keyring.isRunning()) << keyring.log();
	// What the configuration holds before the start: nothing (the directory is typed in), or the directory with its
	// password in its section, as it was kept before.
	const struct {
		const char *name;
		std::string config;
	} cases[] = {{"typed in", ""}, {"in the directory's section, as before", directorySection(slapd)}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::LogCapture logs;
		test::TestCore alice(c.config);
		ASSERT_EQ(alice->start(), 0);
		if (c.config.empty()) typeDirectory(*alice.core(), slapd);
		ASSERT_TRUE(test::waitFor(
		    {alice.core().get()}, [&] { return logs.contains(LogLevel::Message, kept + " is kept in the keyring"); },
		    kKeyringWait))
		    << logs.text(LogLevel::Warning) << keyring.log();

		alice.recreate();
		EXPECT_EQ(test::readFile(alice.dir().file("tessaronrc")).find(test::Slapd::kPassword), std::string::npos);
		ASSERT_EQ(alice->start(), 0);
		ASSERT_TRUE(test::waitFor(
		    {alice.core().get()}, [&] { return logs.contains(LogLevel::Message, kept + " is taken from the keyring"); },
		    kKeyringWait))
		    << logs.text(LogLevel::Warning);
		EXPECT_TRUE(directoryFinds(alice));
	}
}

// The form saves an edit of the server as a new directory over the same settings: the password, which the restarted
// phone has from the keyring alone, goes with them, and the old server's entry goes.
TEST(LdapPasswordKeyring, AnEditOfTheServerKeepsThePassword) {
	test::TempDir services;
	test::Slapd slapd(services.path());
	ASSERT_TRUE(slapd.isRunning()) << slapd.log();
	test::SecretService keyring(services.path());
	ASSERT_TRUE(keyring.isRunning()) << keyring.log();
	const std::string kept = bindKeptAs(slapd);
	test::LogCapture logs;
	test::TestCore alice;
	ASSERT_EQ(alice->start(), 0);
	typeDirectory(*alice.core(), slapd);
	ASSERT_TRUE(test::waitFor(
	    {alice.core().get()}, [&] { return logs.contains(LogLevel::Message, kept + " is kept in the keyring"); },
	    kKeyringWait))
	    << logs.text(LogLevel::Warning) << keyring.log();
	alice.recreate();
	ASSERT_EQ(alice->start(), 0);
	ASSERT_TRUE(test::waitFor(
	    {alice.core().get()}, [&] { return logs.contains(LogLevel::Message, kept + " is taken from the keyring"); },
	    kKeyringWait))
	    << logs.text(LogLevel::Warning);

	const auto directory = alice->getRemoteContactDirectories().front();
	const auto params = directory->getLdapRemoteContactDirectory();
	ASSERT_EQ(params->getPassword(), "");
	params->setServer(slapd.secureUrl());
	alice->removeRemoteContactDirectory(directory);
	alice->addRemoteContactDirectory(alice->createLdapRemoteContactDirectory(params));
	alice->setRootCa(slapd.caFile());
	const std::string keptForTls = "the LDAP bind password of " + std::string(test::Slapd::kAdmin) + " for " +
	                               slapd.secureUrl() + " is kept in the keyring";
	ASSERT_TRUE(test::waitFor(
	    {alice.core().get()}, [&] { return logs.contains(LogLevel::Message, keptForTls); }, kKeyringWait))
	    << logs.text(LogLevel::Warning) << keyring.log();
	EXPECT_TRUE(directoryFinds(alice));
	alice.recreate();
	const std::string config = test::readFile(alice.dir().file("tessaronrc"));
	EXPECT_EQ(config.find(test::Slapd::kPassword), std::string::npos);
	EXPECT_EQ(config.find("server=" + slapd.url()), std::string::npos) << config;
}

TEST(LdapPasswordKeyring, WithoutOneThePasswordIsKeptInTheConfigurationFile) {
	test::TempDir services;
	test::Slapd slapd(services.path());
	ASSERT_TRUE(slapd.isRunning()) << slapd.log();
	test::LogCapture logs;
	test::TestCore alice;
	ASSERT_EQ(alice->start(), 0);
	typeDirectory(*alice.core(), slapd);
	ASSERT_TRUE(test::waitFor(
	    {alice.core().get()}, [&] { return logs.contains(LogLevel::Warning, "no keyring keeps " + bindKeptAs(slapd)); },
	    kKeyringWait))
	    << logs.text(LogLevel::Warning);
	EXPECT_TRUE(directoryFinds(alice));
	alice.recreate();
	EXPECT_NE(test::readFile(alice.dir().file("tessaronrc")).find(std::string("passwd=") + test::Slapd::kPassword),
	          std::string::npos);
	ASSERT_EQ(alice->start(), 0);
	EXPECT_TRUE(directoryFinds(alice));
}
