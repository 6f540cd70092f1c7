// The TURN password in the desktop's keyring (a Secret Service on the test's own session bus): typed once, or found
// in the clear in the configuration from before, it goes to the keyring and out of the file, and a restarted phone
// takes it from there and gets its relayed ICE candidate. Without a keyring, or with one that has not answered when
// the phone quits, it stays in the configuration file, and the core says why. An LDAP directory's bind password
// follows the same rule, and a restarted phone binds with it. A locked keyring's prompt is waited for, a silent one is
// asked again at the next need, and what is removed takes its secrets along, once the keyring can be reached.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include <set>

#include "coturn.hh"
#include "harness.hh"
#include "kamailio.hh"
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

// The relay of the account's calls: the server, as "host:port", and the TURN user (TURN switched on or off).
void relayAccount(tessaron::Account &account, const std::string &server, const std::string &user, bool turn = true) {
	auto params = account.getParams()->clone();
	auto policy = account.getCore()->createNatPolicy();
	policy->enableStun(true);
	policy->enableIce(true);
	policy->enableTurn(turn);
	policy->setTurnServer("turn:" + server);
	policy->setStunServerUsername(user);
	params->setNatPolicy(policy);
	ASSERT_EQ(account.setParams(params), 0);
}

// The account of <name>, whose calls do ICE with a relay on the server for the TURN user <name>-relay.
void addRelayedAccount(tessaron::Core &core, const std::string &server, const std::string &name = "alice") {
	auto account = test::addAccount(core, name);
	ASSERT_TRUE(account);
	relayAccount(*account, server, test::Coturn::user(name));
}

// An entry of the test keyring, as it tells them.
std::string entry(const std::string &kind, const std::string &server, const std::string &user) {
	return "[kind=" + kind + ",server=" + server + ",user=" + user + ",xdg:schema=org.orvane.Orvane.Secret]";
}

// What the keyring holds for alice's relay on the server (its attributes, for the test keyring's --item).
std::string heldRelay(const std::string &server) {
	return "kind=turn,server=turn:" + server + ",user=" + kUser + ",xdg:schema=org.orvane.Orvane.Secret";
}

// The servers the credentials in the phone's configuration file name.
std::set<std::string> credentialServers(test::TestCore &alice) {
	const auto file = tessaron::Factory::get()->createConfig(alice.dir().file("tessaronrc"));
	std::set<std::string> servers;
	for (const auto &section : file->getSectionsNamesList())
		if (section.rfind("auth_info_", 0) == 0) servers.insert(file->getString(section, "server", ""));
	return servers;
}

// The keyring comes to hold these entries, and no other.
bool keyringHolds(test::TestCore &alice, test::SecretService &keyring, std::set<std::string> entries) {
	std::string expected;
	for (const auto &one : entries)
		expected += (expected.empty() ? "" : " ") + one;
	const bool held = test::waitFor(
	    {alice.core().get()}, [&] { return keyring.holds() == expected; }, kKeyringWait);
	EXPECT_TRUE(held) << "expected " << expected << "\n" << keyring.log();
	return held;
}

// The engine's word that the keyring holds the secret ("the TURN password of <user> for <server>"): the test keyring
// tells what it holds before it answers.
bool engineKept(test::TestCore &alice, test::LogCapture &logs, const std::string &secret) {
	const bool kept = test::waitFor(
	    {alice.core().get()},
	    [&] {
		    return logs.contains(LogLevel::Message, secret + " is kept in the keyring") ||
		           logs.contains(LogLevel::Message, secret + " moves from the configuration to the keyring");
	    },
	    kKeyringWait);
	EXPECT_TRUE(kept) << secret << "\n" << logs.text(LogLevel::Message);
	return kept;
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

// A directory typed in.
void typeDirectory(tessaron::Core &core,
                   const std::string &server,
                   const std::string &bindDn = test::Slapd::kAdmin,
                   const std::string &password = test::Slapd::kPassword) {
	auto params = core.createLdapParams();
	params->setServer(server);
	params->setBindDn(bindDn);
	params->setPassword(password);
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
	test::SecretService keyring(services.path(), test::SecretService::Mode::HoldingFirstStore);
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
		if (c.config.empty()) typeDirectory(*alice.core(), slapd.url());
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
// phone has from the keyring alone, goes with them, and the old server's entry goes, unless another directory still
// binds there so.
TEST(LdapPasswordKeyring, AnEditOfTheServerKeepsThePassword) {
	for (const bool shared : {false, true}) {
		SCOPED_TRACE(shared ? "another directory binding there" : "alone");
		test::TempDir services;
		test::Slapd slapd(services.path());
		ASSERT_TRUE(slapd.isRunning()) << slapd.log();
		test::SecretService keyring(services.path());
		ASSERT_TRUE(keyring.isRunning()) << keyring.log();
		const std::string kept = bindKeptAs(slapd);
		test::LogCapture logs;
		test::TestCore alice;
		ASSERT_EQ(alice->start(), 0);
		typeDirectory(*alice.core(), slapd.url());
		if (shared) typeDirectory(*alice.core(), slapd.url());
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
		// Its search binds with the carried password (two directories would each find the entry).
		if (!shared) EXPECT_TRUE(directoryFinds(alice));
		std::set<std::string> entries = {entry("ldap", slapd.secureUrl(), test::Slapd::kAdmin)};
		if (shared) entries.insert(entry("ldap", slapd.url(), test::Slapd::kAdmin));
		EXPECT_TRUE(keyringHolds(alice, keyring, entries));
		alice.recreate();
		const std::string config = test::readFile(alice.dir().file("tessaronrc"));
		EXPECT_EQ(config.find(test::Slapd::kPassword), std::string::npos);
		EXPECT_EQ(config.find("server=" + slapd.url()) != std::string::npos, shared) << config;
	}
}

TEST(LdapPasswordKeyring, WithoutOneThePasswordIsKeptInTheConfigurationFile) {
	test::TempDir services;
	test::Slapd slapd(services.path());
	ASSERT_TRUE(slapd.isRunning()) << slapd.log();
	test::LogCapture logs;
	test::TestCore alice;
	ASSERT_EQ(alice->start(), 0);
	typeDirectory(*alice.core(), slapd.url());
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

namespace {
// What each removal takes: its keyring entry, and the server its credentials' section names in the file.
struct Kept {
	std::string entry;
	std::string server;
};

// An account's relay, an LDAP directory, a CardDAV book and a CardDAV directory each, typed in, twice: "one" and "two".
struct EverySecret {
	static std::string relay(const std::string &which) {
		return "127.0.0." + std::string(which == "one" ? "1" : "2") + ":3478";
	}
	static std::string directory(const std::string &which) {
		return "ldap://127.0.0.1:" + std::string(which == "one" ? "3891" : "3892");
	}
	static std::string book(const std::string &which) {
		return which + ".test";
	}
	static std::string cardDavDirectory(const std::string &which) {
		return "dir-" + which + ".test";
	}
	static std::string relayUser(const std::string &which) {
		return test::Coturn::user(which == "one" ? "alice" : "bob");
	}
	static std::vector<Kept> of(const std::string &which) {
		return {{entry("turn", "turn:" + relay(which), relayUser(which)), "turn:" + relay(which)},
		        {entry("ldap", directory(which), "cn=" + which), directory(which)},
		        {entry("carddav", book(which), "reader"), book(which)},
		        {entry("carddav", cardDavDirectory(which), "reader"), cardDavDirectory(which)}};
	}
	static void addBook(tessaron::Core &core, const std::string &name, const std::string &host) {
		auto list = core.createFriendList();
		list->setType(tessaron::FriendList::Type::CardDAV);
		list->setDisplayName(name);
		list->setUri("https://" + host + "/books/" + name + "/");
		core.addFriendList(list);
	}
	static void addReader(tessaron::Core &core, const std::string &host, const std::string &password) {
		auto info = tessaron::Factory::get()->createAuthInfo("reader", "", password, "", "", host);
		info->setKind(tessaron::AuthInfo::Kind::CardDav);
		info->setServer(host);
		core.addAuthInfo(info);
	}
	static void removeLdapDirectory(tessaron::Core &core, const std::string &which) {
		for (const auto &remote : core.getRemoteContactDirectories())
			if (remote->getServerUrl() == directory(which)) core.removeRemoteContactDirectory(remote);
	}
	static void removeCardDavDirectory(tessaron::Core &core, const std::string &host) {
		for (const auto &directory : core.getRemoteContactDirectories())
			if (directory->getServerUrl() == "https://" + host + "/") core.removeRemoteContactDirectory(directory);
	}

	static void type(tessaron::Core &core) {
		for (const std::string which : {"one", "two"}) {
			addRelayedAccount(core, relay(which), which == "one" ? "alice" : "bob");
			core.addAuthInfo(test::relayAuthInfo("turn:" + relay(which), relayUser(which), which + "-turn"));
			typeDirectory(core, directory(which), "cn=" + which, which + "-bind");
			addBook(core, which, book(which));
			addReader(core, book(which), which + "-book");
			core.addRemoteContactDirectory(
			    core.createCardDavRemoteContactDirectory("https://" + cardDavDirectory(which) + "/"));
			addReader(core, cardDavDirectory(which), which + "-directory");
		}
	}
	// Alice's phone started, every secret typed, and the keyring holding them all: their entries.
	static std::set<std::string> typeAll(test::TestCore &alice, test::SecretService &keyring) {
		EXPECT_EQ(alice->start(), 0);
		type(*alice.core());
		std::set<std::string> entries;
		for (const std::string which : {"one", "two"})
			for (const auto &kept : of(which))
				entries.insert(kept.entry);
		EXPECT_TRUE(keyringHolds(alice, keyring, entries));
		return entries;
	}
};
} // namespace

// Removing an account, a directory or a book takes its secrets from the keyring and its credentials from the file,
// whatever its switches, once nothing else uses them, and leaves the others' as they were.
TEST(SecretsKeyring, WhatIsRemovedTakesItsSecretsAlong) {
	const auto removeAlice = [](tessaron::Core &core) {
		for (const auto &account : core.getAccountList())
			if (account->getParams()->getIdentityAddress()->getUsername() == "alice")
				core.removeAccountWithData(account);
	};
	const struct {
		const char *name;
		std::function<void(tessaron::Core &)> remove;
		std::optional<size_t> gone; // of EverySecret::of("one")
	} cases[] = {
	    {"an account with a relay", removeAlice, 0},
	    {"an account whose TURN is switched off",
	     [&](tessaron::Core &core) {
		     for (const auto &account : core.getAccountList())
			     if (account->getParams()->getIdentityAddress()->getUsername() == "alice")
				     relayAccount(*account, EverySecret::relay("one"), EverySecret::relayUser("one"), false);
		     removeAlice(core);
	     },
	     0},
	    {"an account's TURN server emptied",
	     [](tessaron::Core &core) {
		     for (const auto &account : core.getAccountList())
			     if (account->getParams()->getIdentityAddress()->getUsername() == "alice") {
				     auto params = account->getParams()->clone();
				     auto policy = core.createNatPolicy();
				     policy->setStunServerUsername(EverySecret::relayUser("one"));
				     params->setNatPolicy(policy);
				     account->setParams(params);
			     }
	     },
	     0},
	    {"an LDAP directory", [](tessaron::Core &core) { EverySecret::removeLdapDirectory(core, "one"); }, 1},
	    {"a CardDAV book", [](tessaron::Core &core) { core.removeFriendList(core.getFriendListByName("one")); }, 2},
	    {"a CardDAV directory",
	     [](tessaron::Core &core) { EverySecret::removeCardDavDirectory(core, EverySecret::cardDavDirectory("one")); },
	     3},
	    // The directory on the same host still needs them.
	    {"a CardDAV book on a CardDAV directory's host",
	     [](tessaron::Core &core) {
		     EverySecret::addBook(core, "three", EverySecret::cardDavDirectory("one"));
		     core.removeFriendList(core.getFriendListByName("three"));
	     },
	     std::nullopt},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::TempDir services;
		test::SecretService keyring(services.path());
		ASSERT_TRUE(keyring.isRunning()) << keyring.log();
		test::TestCore alice;
		auto entries = EverySecret::typeAll(alice, keyring);
		if (HasFailure()) return;

		c.remove(*alice.core());
		if (c.gone) entries.erase(EverySecret::of("one")[*c.gone].entry);
		EXPECT_TRUE(keyringHolds(alice, keyring, entries));
		alice.recreate();
		const auto servers = credentialServers(alice);
		for (const std::string which : {"one", "two"})
			for (size_t i = 0; i < 4; ++i)
				EXPECT_EQ(servers.count(EverySecret::of(which)[i].server), which == "one" && c.gone == i ? 0u : 1u)
				    << which << " " << i;
	}
}

// A removal the keyring could not do (the core stopped right after it, or the keyring did not answer) takes the
// credentials out of the file at once and is remembered there: the keyring's entry goes at the next contact.
TEST(SecretsKeyring, ARemovalTheKeyringMissedIsDoneAtTheNextContact) {
	for (const bool away : {false, true}) {
		SCOPED_TRACE(away ? "the keyring away" : "the core stopped right after");
		test::TempDir services;
		test::SecretService keyring(services.path());
		ASSERT_TRUE(keyring.isRunning()) << keyring.log();
		test::LogCapture logs;
		test::TestCore alice;
		auto entries = EverySecret::typeAll(alice, keyring);
		if (HasFailure()) return;

		if (away) keyring.suspend(true);
		EverySecret::removeLdapDirectory(*alice.core(), "one");
		const Kept gone = EverySecret::of("one")[1];
		if (away)
			ASSERT_TRUE(test::waitFor(
			    {alice.core().get()},
			    [&] {
				    return logs.contains(LogLevel::Message,
				                         "the keyring cannot remove the LDAP bind password of cn=one for " +
				                             gone.server + " now (it did not answer within");
			    },
			    kKeyringWait))
			    << logs.text(LogLevel::Message);
		alice.recreate();
		EXPECT_EQ(credentialServers(alice).count(gone.server), 0u);
		EXPECT_NE(test::readFile(alice.dir().file("tessaronrc")).find("[keyring_removal_0]"), std::string::npos);

		if (away) keyring.suspend(false);
		ASSERT_EQ(alice->start(), 0);
		entries.erase(gone.entry);
		EXPECT_TRUE(keyringHolds(alice, keyring, entries));
		EXPECT_TRUE(test::waitFor(
		    {alice.core().get()}, [&] { return !alice->getConfig()->hasSection("keyring_removal_0"); }, kKeyringWait));
	}
}

// An edit of the relay's server or user carries its password, which the restarted phone had from the keyring alone,
// to the new relay; the old entry goes, unless another account relays there still.
TEST(SecretsKeyring, AnEditOfTheRelayKeepsItsPassword) {
	const std::string server = "127.0.0.1:3478";
	const struct {
		const char *name;
		std::string server;
		std::string user;
		// Another account relays on the same server as the same user: the credentials stay for it, and the edited
		// account's relay gets a copy.
		bool shared;
	} cases[] = {{"its server", "127.0.0.1:3479", kUser, false},
	             {"its user", server, "alice-other", false},
	             {"its server, another account relaying there still", "127.0.0.1:3479", kUser, true}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::TempDir services;
		test::SecretService keyring(services.path());
		ASSERT_TRUE(keyring.isRunning()) << keyring.log();
		test::LogCapture logs;
		test::TestCore alice;
		typeRelayPassword(alice, server);
		ASSERT_TRUE(keyringHolds(alice, keyring, {entry("turn", "turn:" + server, kUser)}));
		alice.recreate();
		ASSERT_EQ(alice->start(), 0);
		ASSERT_TRUE(test::waitFor(
		    {alice.core().get()},
		    [&] {
			    return alice->findAuthInfo(tessaron::AuthInfo::Kind::Turn, "turn:" + server, kUser) &&
			           !alice->findAuthInfo(tessaron::AuthInfo::Kind::Turn, "turn:" + server, kUser)
			                ->getPassword()
			                .empty();
		    },
		    kKeyringWait))
		    << logs.text(LogLevel::Warning);

		const auto edited = alice->getAccountList().front();
		if (c.shared) {
			auto other = test::addAccount(*alice.core(), "bob");
			ASSERT_TRUE(other);
			relayAccount(*other, server, kUser);
		}
		relayAccount(*edited, c.server, c.user);
		std::set<std::string> kept = {entry("turn", "turn:" + c.server, c.user)};
		if (c.shared) kept.insert(entry("turn", "turn:" + server, kUser));
		EXPECT_TRUE(keyringHolds(alice, keyring, kept));
		EXPECT_TRUE(engineKept(alice, logs, "the TURN password of " + c.user + " for turn:" + c.server));
		const auto moved = alice->findAuthInfo(tessaron::AuthInfo::Kind::Turn, "turn:" + c.server, c.user);
		ASSERT_TRUE(moved);
		EXPECT_EQ(moved->getPassword(), kPassword);
		const auto former = alice->findAuthInfo(tessaron::AuthInfo::Kind::Turn, "turn:" + server, kUser);
		EXPECT_EQ(bool(former), c.shared);
		if (former) EXPECT_EQ(former->getPassword(), kPassword);
		alice.recreate();
		EXPECT_EQ(test::readFile(alice.dir().file("tessaronrc")).find(kPassword), std::string::npos);
	}
}

// A SIP password typed at the first sign-in, the server not answering yet: the phone quits, and after the restart
// it registers with it, kept meanwhile in the keyring or, without one, in the file; the first challenge's hash then
// takes its place.
TEST(SecretsKeyring, ASipPasswordTypedBeforeTheServerAnsweredIsKept) {
	const struct {
		const char *name;
		bool keyring;
	} cases[] = {{"with a keyring", true}, {"without one", false}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::TempDir services;
		std::unique_ptr<test::SecretService> keyring;
		if (c.keyring) {
			keyring = std::make_unique<test::SecretService>(services.path());
			ASSERT_TRUE(keyring->isRunning()) << keyring->log();
		}
		test::LogCapture logs;
		test::TestCore alice;
		ASSERT_EQ(alice->start(), 0);
		const std::string password = test::Kamailio::password("alice");
		// Nothing answers there.
		auto account =
		    test::addAccount(*alice.core(), "alice", "sip:127.0.0.1:" + std::to_string(test::freePort()), password);
		ASSERT_TRUE(account);
		const std::string kept = "the SIP password of alice for test.local";
		if (c.keyring) {
			EXPECT_TRUE(keyringHolds(alice, *keyring, {entry("sip", "test.local", "alice")}));
			ASSERT_TRUE(engineKept(alice, logs, kept));
		} else {
			ASSERT_TRUE(test::waitFor(
			    {alice.core().get()}, [&] { return logs.contains(LogLevel::Warning, "no keyring keeps " + kept); },
			    kKeyringWait));
		}
		alice.recreate();
		const std::string config = test::readFile(alice.dir().file("tessaronrc"));
		EXPECT_EQ(config.find("passwd=" + password) != std::string::npos, !c.keyring) << config;

		// The server answers now.
		test::Kamailio registrar(services.path());
		ASSERT_TRUE(registrar.isRunning()) << registrar.log();
		account = alice->getAccountList().front();
		auto params = account->getParams()->clone();
		auto server = tessaron::Factory::get()->createAddress(registrar.uri());
		params->setServerAddress(server);
		params->setRoutesAddresses({server});
		ASSERT_EQ(account->setParams(params), 0);
		ASSERT_EQ(alice->start(), 0);
		EXPECT_TRUE(
		    test::waitFor({alice.core().get()}, [&] { return account->getState() == tessaron::RegistrationState::Ok; }))
		    << logs.text(LogLevel::Message) << (keyring ? keyring->log() : "");
		if (c.keyring) EXPECT_TRUE(keyringHolds(alice, *keyring, {}));
		alice.recreate();
		EXPECT_EQ(test::readFile(alice.dir().file("tessaronrc")).find(password), std::string::npos);
	}
}

// A keyring that does not answer is given up after a few seconds, and the store says why; one that must first be
// unlocked shows a prompt, which nobody answers here: the store waits for it until the phone quits, which dismisses
// it. The password stays in the file either way.
TEST(SecretsKeyring, APasswordTheKeyringDoesNotTakeStaysInTheFile) {
	for (const bool locked : {false, true}) {
		SCOPED_TRACE(locked ? "a prompt nobody answers" : "no answer");
		test::TempDir services;
		test::SecretService keyring(services.path(),
		                            locked ? test::SecretService::Mode::Locked : test::SecretService::Mode::Answering);
		ASSERT_TRUE(keyring.isRunning()) << keyring.log();
		if (!locked) keyring.suspend(true);
		test::LogCapture logs;
		test::TestCore alice;
		typeRelayPassword(alice, "127.0.0.1:3478");
		const std::string given = "no keyring keeps the TURN password of " + kUser + " for turn:127.0.0.1:3478 (";
		if (locked) {
			ASSERT_TRUE(test::waitFor(
			    {alice.core().get()}, [&] { return keyring.log().find("prompt shown") != std::string::npos; },
			    kKeyringWait))
			    << keyring.log();
			alice.recreate();
			EXPECT_NE(keyring.log().find("prompt dismissed"), std::string::npos) << keyring.log();
			EXPECT_FALSE(logs.contains(LogLevel::Warning, given)) << logs.text(LogLevel::Warning);
		} else {
			ASSERT_TRUE(test::waitFor(
			    {alice.core().get()},
			    [&] { return logs.contains(LogLevel::Warning, given + "it did not answer within 5 s)"); },
			    kKeyringWait))
			    << logs.text(LogLevel::Warning) << keyring.log();
			EXPECT_NE(alice->getKeyringError().find("did not answer"), std::string::npos);
			alice.recreate();
		}
		EXPECT_NE(test::readFile(alice.dir().file("tessaronrc")).find("passwd=" + kPassword), std::string::npos);
		keyring.suspend(false);
	}
}

// A relay's password the keyring gives late is found: a locked keyring whose prompt the person answers after 8 s
// (the look-up waits for it), or one that did not answer, given up, then back (asked again at the next need: a
// directory's password to keep). Dismissed, the prompt leaves it unknown, and the log says what to do.
TEST(SecretsKeyring, APasswordTheKeyringGivesLateIsFound) {
	using test::SecretService;
	const std::string server = "127.0.0.1:3478";
	const struct {
		const char *name;
		SecretService::Mode mode;
		std::optional<SecretService::PromptAnswer> answer;
		// It does not answer at first.
		bool away;
		bool found;
	} cases[] = {
	    {"a locked keyring unlocked after 8 s", SecretService::Mode::Locked,
	     SecretService::PromptAnswer{true, std::chrono::seconds(8)}, false, true},
	    {"a keyring given up, then back", SecretService::Mode::Answering, std::nullopt, true, true},
	    {"a locked keyring whose prompt is dismissed", SecretService::Mode::Locked,
	     SecretService::PromptAnswer{false, std::chrono::seconds(1)}, false, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::TempDir services;
		SecretService keyring(services.path(), c.mode, {{heldRelay(server), kPassword}}, c.answer);
		ASSERT_TRUE(keyring.isRunning()) << keyring.log();
		if (c.away) keyring.suspend(true);
		test::LogCapture logs;
		test::TestCore alice("[auth_info_0]\nkind=turn\nserver=turn:" + server + "\nusername=" + kUser + "\n");
		ASSERT_EQ(alice->start(), 0);
		addRelayedAccount(*alice.core(), server);
		const std::string unknown = "the TURN password of " + kUser + " for turn:" + server +
		                            " is not known: the keyring is locked: unlock it or type the password again (";
		if (c.away) {
			ASSERT_TRUE(test::waitFor(
			    {alice.core().get()},
			    [&] { return logs.contains(LogLevel::Warning, unknown + "it did not answer within 5 s)"); },
			    kKeyringWait))
			    << logs.text(LogLevel::Warning);
			keyring.suspend(false);
			typeDirectory(*alice.core(), "ldap://127.0.0.1:3891");
		}
		const auto password = [&] {
			const auto info = alice->findAuthInfo(tessaron::AuthInfo::Kind::Turn, "turn:" + server, kUser);
			return info ? info->getPassword() : std::string();
		};
		if (c.found) {
			EXPECT_TRUE(test::waitFor(
			    {alice.core().get()}, [&] { return password() == kPassword; }, kKeyringWait + std::chrono::seconds(8)))
			    << logs.text(LogLevel::Message) << keyring.log();
			EXPECT_EQ(alice->getKeyringError(), "");
		} else {
			EXPECT_TRUE(test::waitFor(
			    {alice.core().get()},
			    [&] { return logs.contains(LogLevel::Warning, unknown + "its prompt to unlock it was dismissed)"); },
			    kKeyringWait))
			    << logs.text(LogLevel::Message) << keyring.log();
			EXPECT_TRUE(alice->isKeyringLocked());
			EXPECT_EQ(password(), "");
		}
	}
}

// A TURN password the keyring held as older versions kept it (by user alone): moved to the relay's own entry, and
// the old one deleted once the keyring confirmed the new.
TEST(SecretsKeyring, AnOlderVersionsEntryGoesOnceMoved) {
	const std::string server = "127.0.0.1:3478";
	test::TempDir services;
	test::SecretService keyring(services.path(), test::SecretService::Mode::Answering,
	                            {{"xdg:schema=org.orvane.Orvane.TurnPassword,user=" + kUser, kPassword}});
	ASSERT_TRUE(keyring.isRunning()) << keyring.log();
	test::TestCore alice("[auth_info_0]\nkind=turn\nserver=turn:" + server + "\nusername=" + kUser + "\n");
	ASSERT_EQ(alice->start(), 0);
	addRelayedAccount(*alice.core(), server);
	EXPECT_TRUE(keyringHolds(alice, keyring, {entry("turn", "turn:" + server, kUser)}));
	const auto info = alice->findAuthInfo(tessaron::AuthInfo::Kind::Turn, "turn:" + server, kUser);
	ASSERT_TRUE(info);
	EXPECT_EQ(info->getPassword(), kPassword);
}
