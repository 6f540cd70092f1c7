/*
 * Runs cores through SIP registration, message waiting and presence against a local registrar
 * process or scripted peers, and checks what the core reports. The fixture starts the registrar,
 * makes cores with short time-outs and attaches one shared recorder, which keeps states and
 * messages by account. A test adds an account, then turns the core's loop until the recorder or a
 * log shows the expected event; whole state histories are compared, so an extra retry or failure
 * shows up. Credentials needed by a first registration are given before the account is added.
 * Scripted peers do their own checks and report them through their exit code.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <ctime>
#include <future>

#include "auth/digest.hh"
#include "core/core-impl.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "ports.hh"
#include "sipp.hh"
#include "stub-server.hh"

namespace account_registration_test {

using tessaron::Account;
using tessaron::AuthMethod;
using tessaron::Factory;
using tessaron::Reason;
using tessaron::RegistrationState;
using States = std::vector<RegistrationState>;

namespace {
constexpr auto Progress = RegistrationState::Progress;
constexpr auto Ok = RegistrationState::Ok;
constexpr auto Cleared = RegistrationState::Cleared;
constexpr auto Failed = RegistrationState::Failed;

// Histories are keyed by raw pointer and own nothing: a test holds its accounts for as long as it
// reads them. Repeated states are appended as they come, so two registrations in a row show two Ok
// entries.
class Recorder : public tessaron::CoreListener {
public:
	void onAccountRegistrationStateChanged(const std::shared_ptr<tessaron::Core> &,
	                                       const std::shared_ptr<Account> &account,
	                                       RegistrationState state,
	                                       const std::string &message) override {
		states[account.get()].push_back(state);
		messages[account.get()].push_back(message);
	}
	void onAuthenticationRequested(const std::shared_ptr<tessaron::Core> &,
	                               const std::shared_ptr<tessaron::AuthInfo> &info,
	                               AuthMethod method) override {
		// The info is kept as the shared object the core handed over, so a test can complete it
		// and give it back.
		requests.push_back({info, method});
	}
	void onAccountRemoved(const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<Account> &account) override {
		removed.push_back(account);
	}
	void onDefaultAccountChanged(const std::shared_ptr<tessaron::Core> &,
	                             const std::shared_ptr<Account> &account) override {
		defaults.push_back(account);
	}
	std::map<Account *, States> states;
	std::map<Account *, std::vector<std::string>> messages;
	std::vector<std::pair<std::shared_ptr<tessaron::AuthInfo>, AuthMethod>> requests;
	std::vector<std::shared_ptr<Account>> removed;
	std::vector<std::shared_ptr<Account>> defaults;
};

// A registrar for the test, and cores with short time-outs and retries.
class Registrar : public ::testing::Test {
protected:
	void SetUp() override {
		// A fatal failure in SetUp() makes the framework skip the test body, so the tests can
		// count on a running registrar.
		ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	}
	// The extra text lands in the [sip] section still open at the end of the defaults, so it takes
	// plain key=value lines without a header. It may name a key of the defaults again, as one test
	// does for the time-out.
	std::unique_ptr<test::TestCore> makeCore(const std::string &extra = "") {
		auto core = std::make_unique<test::TestCore>(
		    "[sip]\ntransaction_timeout_ms=1500\nregister_retry_seconds=1\nshutdown_grace_ms=1000\n" + extra);
		(*core)->addListener(recorder);
		return core;
	}
	std::shared_ptr<Account>
	addAccount(test::TestCore &core, const std::string &user, const std::string &server, const std::string &password) {
		auto params = core->createAccountParams();
		params->setIdentityAddress(Factory::get()->createAddress("sip:" + user + "@test.local"));
		params->setServerAddress(Factory::get()->createAddress(server));
		// An empty password means that no credentials are added: the test wants none, or has given
		// its own beforehand.
		if (!password.empty())
			core->addAuthInfo(Factory::get()->createAuthInfo(user, "", password, "", "", "test.local"));
		auto account = core->createAccount(params);
		// EXPECT rather than ASSERT, because a fatal assertion is only allowed in a function
		// returning void.
		EXPECT_EQ(core->addAccount(account), 0);
		return account;
	}
	bool waitState(test::TestCore &core,
	               const std::shared_ptr<Account> &account,
	               RegistrationState state,
	               std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
		// Looks at the latest state only. A state that is already there satisfies it at once, so
		// it cannot wait for a second Ok, and a state left again between two looks goes unnoticed.
		return test::waitFor(
		    {core.core().get()},
		    [&] {
			    const auto &seen = recorder->states[account.get()];
			    return !seen.empty() && seen.back() == state;
		    },
		    timeout);
	}
	// Alice registered at the registrar, with the scripted voicemail server as her MWI server; not added yet.
	std::shared_ptr<Account> aliceWithVoicemail(test::TestCore &core, const test::Sipp &voicemail) {
		auto params = core->createAccountParams();
		params->setIdentityAddress(Factory::get()->createAddress("sip:alice@test.local"));
		params->setServerAddress(Factory::get()->createAddress(kamailio.uri()));
		params->setMwiServerAddress(Factory::get()->createAddress(voicemail.uri("voicemail")));
		core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "alice-secret", "", "", "test.local"));
		// Returned without being added, so that the caller can attach a listener before the
		// registration and the subscription begin.
		return core->createAccount(params);
	}
	// An OPTIONS to sip:<user>@test.local through the registrar, answered 200 by the engine.
	bool optionsReach(tessaron::Core *core, const std::string &user) {
		// The request goes to the registrar's port, not to the phone's: a success shows that the
		// stored binding really leads to this core.
		test::Sipp sipp(services.path(), "options_to_user.xml", "127.0.0.1:" + std::to_string(kamailio.port()),
		                {"-s", user});
		// The core is iterated during the wait because it is the one that has to answer. A
		// time-out returns false without a log; a script that ends badly adds its log to the
		// failure.
		if (!test::waitFor(
		        {core}, [&] { return sipp.finished(); }, std::chrono::seconds(10)))
			return false;
		if (sipp.exitCode() != 0) ADD_FAILURE() << sipp.log();
		return sipp.exitCode() == 0;
	}

	// Members are built in this order and destroyed in reverse, so the folder exists before the
	// registrar receives its path and goes away after it.
	test::TempDir services;
	test::Kamailio kamailio{services.path()};
	std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

// Holds the network thread until released: what it answers waits meanwhile, and nothing of it reaches the engine
// thread.
class NetworkHold {
public:
	// Two promises are used: one tells this constructor that the network thread has entered the
	// task, the other keeps it there. On return the thread is therefore held already. Calling this
	// from the network thread itself would block for ever.
	explicit NetworkHold(tessaron::NetLoop &net) {
		auto held = std::make_shared<std::promise<void>>();
		auto holding = held->get_future();
		// The task shares ownership of the first promise, since the constructor may return while
		// set_value() is still finishing. The shared future keeps the lambda copyable; a plain
		// std::future would make it move-only.
		net.post([held, released = mRelease.get_future().share()] {
			held->set_value();
			released.wait();
		});
		holding.wait();
	}
	// Lets the network thread go on even when an assertion leaves the block early.
	~NetworkHold() {
		release();
	}
	void release() {
		// A promise can be fulfilled once only and throws the second time, so the flag allows a
		// release by hand followed by the destructor's.
		if (mReleased) return;
		mReleased = true;
		mRelease.set_value();
	}

private:
	std::promise<void> mRelease;
	bool mReleased = false;
};

// Whether the engine thread has something to run, waiting up to timeoutMs for it.
bool engineWoken(tessaron::Core &core, int timeoutMs) {
	// Only looks at the wake-up descriptor and runs nothing. A time-out of 0 returns at once, and
	// an error of poll(), which is negative, counts as not woken.
	pollfd fd{core.getWakeUpFd(), POLLIN, 0};
	return poll(&fd, 1, timeoutMs) > 0;
}
} // namespace

// A user's configuration names no address to listen on: the stack listens where the system sends from.
TEST_F(Registrar, RegistersWithoutABindAddress) {
	auto core = makeCore("bind_address=\n");
	ASSERT_EQ((*core)->start(), 0);
	auto alice = addAccount(*core, "alice", kamailio.uri(), test::Kamailio::password("alice"));
	ASSERT_TRUE(waitState(*core, alice, Ok)) << kamailio.log();
	// Registering is not enough here: the Contact built from the address the system chose must
	// also be one the registrar can reach.
	EXPECT_TRUE(optionsReach(core->core().get(), "alice"));
}

TEST_F(Registrar, RightPasswordRegistersAndAnswersRoutedOptions) {
	auto core = makeCore();
	ASSERT_EQ((*core)->start(), 0);
	auto alice = addAccount(*core, "alice", kamailio.uri(), test::Kamailio::password("alice"));
	ASSERT_TRUE(waitState(*core, alice, Ok)) << kamailio.log();
	// A challenge met with the right password leaves no mark in the history: neither a Failed
	// state nor, further down, a request for credentials.
	EXPECT_EQ(recorder->states[alice.get()], (States{Progress, Ok}));
	EXPECT_EQ(recorder->messages[alice.get()].back(), "Registration successful");
	ASSERT_NE(alice->getContactAddress(), nullptr);
	// The Contact's user is nobody's guess: a scanner trying users at the phone's address finds none.
	const std::string contactUser = alice->getContactAddress()->getUsername();
	EXPECT_EQ(contactUser.size(), 32u) << contactUser;
	EXPECT_EQ(alice->getContactAddress()->getDomain(), "127.0.0.1");
	EXPECT_EQ(alice->getError(), Reason::None);
	EXPECT_TRUE(optionsReach(core->core().get(), "alice"));
	EXPECT_TRUE(recorder->requests.empty());

	// A refresh keeps that user, and so does the next registration: the account has one.
	const auto registered = [&](long times) {
		// Counts the Ok entries, since waitState() would be satisfied by the earlier one. After
		// the refresh the count must be 2, after the new parameters 3, and the last entry must be
		// Ok so that no registration is still under way.
		return test::waitFor({core->core().get()}, [&] {
			const auto &seen = recorder->states[alice.get()];
			return std::count(seen.begin(), seen.end(), Ok) == times && seen.back() == Ok;
		});
	};
	alice->refreshRegister();
	ASSERT_TRUE(registered(2));
	EXPECT_EQ(alice->getContactAddress()->getUsername(), contactUser);
	// Parameters are changed on a clone and then set as a whole; the new expiry is what brings the
	// third registration.
	auto params = alice->getParams()->clone();
	params->setExpires(1800);
	ASSERT_EQ(alice->setParams(params), 0);
	ASSERT_TRUE(registered(3));
	EXPECT_EQ(alice->getContactAddress()->getUsername(), contactUser);
	EXPECT_TRUE(optionsReach(core->core().get(), "alice"));
}

TEST_F(Registrar, WrongPasswordAsksOnceThenRegistersWithTheNewOneAndKeepsOnlyItsHash) {
	auto core = makeCore();
	ASSERT_EQ((*core)->start(), 0);
	auto alice = addAccount(*core, "alice", kamailio.uri(), "not-the-password");
	ASSERT_TRUE(waitState(*core, alice, Failed));
	EXPECT_EQ(alice->getError(), Reason::Unauthorized);
	EXPECT_EQ(alice->getErrorInfo()->getProtocolCode(), 401);
	EXPECT_EQ(recorder->messages[alice.get()].back(), "Unauthorized");
	// Not retried: a wrong password sent again and again looks like an attack to the provider.
	test::iterateFor({core->core().get()}, std::chrono::milliseconds(1500));
	// The 1500 ms just spent exceed the retry delay of 1 s set by makeCore(), so a retry would
	// have left another Progress here.
	EXPECT_EQ(recorder->states[alice.get()], (States{Progress, Failed}));
	ASSERT_EQ(recorder->requests.size(), 1u);
	EXPECT_EQ(recorder->requests[0].second, AuthMethod::HttpDigest);
	EXPECT_EQ(recorder->requests[0].first->getUsername(), "alice");
	EXPECT_EQ(recorder->requests[0].first->getRealm(), "test.local");
	EXPECT_EQ(recorder->requests[0].first->getDomain(), "test.local");

	// The info already carries the user, realm and domain the core asked about, so only the
	// password is missing before it is handed back.
	auto info = recorder->requests[0].first;
	info->setPassword(test::Kamailio::password("alice"));
	(*core)->addAuthInfo(info);
	(*core)->refreshRegisters();
	ASSERT_TRUE(waitState(*core, alice, Ok));
	EXPECT_EQ(recorder->states[alice.get()], (States{Progress, Failed, Progress, Ok}));
	EXPECT_EQ(recorder->requests.size(), 1u);

	const auto infos = (*core)->getAuthInfoList();
	// The completed info takes the place of the wrong one; a second entry for the same user would
	// leave two candidates for the next challenge.
	ASSERT_EQ(infos.size(), 1u);
	// An ha1 is the hash of user, realm and password joined by colons, here
	// alice:test.local:alice-secret, so it is good for this realm only.
	const std::string ha1 = tessaron::digest::ha1("MD5", "alice", "test.local", "alice-secret");
	EXPECT_EQ(infos.front()->getHa1(), ha1);
	EXPECT_EQ(infos.front()->getPassword(), "");
	(*core)->getConfig()->sync();
	// What was saved is checked on disk, after sync(), because an empty password in memory does
	// not prove that none was written.
	const std::string rc = test::readFile(core->dir().file("tessaronrc"));
	EXPECT_NE(rc.find("ha1=" + ha1), std::string::npos) << rc;
	EXPECT_EQ(rc.find("passwd"), std::string::npos) << rc;
	EXPECT_EQ(rc.find("alice-secret"), std::string::npos) << rc;
}

// The registrar's challenge is read by the network thread, and the password comes (from the keyring, or typed) before
// the engine thread takes the answer: the registration is made again with it instead of asking for it, after the
// failure is told. A wrong password given so is refused and asked for once; a challenge read with the credentials as
// they are asks once, and nothing is retried.
TEST_F(Registrar, APasswordGivenWhileTheChallengeWaitsIsTriedBeforeAsking) {
	const struct {
		const char *name;
		const char *password;
		bool registers;
	} cases[] = {{"the right password", "alice-secret", true}, {"a wrong one", "not-the-password", false}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::LogCapture logs;
		// Each case needs its counts to start at zero, and the recorder must be replaced before
		// makeCore() attaches it to the new core.
		recorder = std::make_shared<Recorder>();
		auto core = makeCore();
		ASSERT_EQ((*core)->start(), 0);
		// Without any credentials the first challenge cannot be answered, which gives the one
		// request that both cases start from.
		auto alice = addAccount(*core, "alice", kamailio.uri(), "");
		ASSERT_TRUE(waitState(*core, alice, Failed));
		test::iterateFor({core->core().get()}, std::chrono::milliseconds(500));
		EXPECT_EQ(recorder->states[alice.get()], (States{Progress, Failed}));
		ASSERT_EQ(recorder->requests.size(), 1u);
		EXPECT_EQ(logs.count(tessaron::LogLevel::Message, "credentials needed for alice in realm test.local"), 1);

		// The registration goes out again while the network thread is held, and the engine thread runs all it has;
		// released, the network thread reads the challenge, and the only thing it hands over is the failure.
		tessaron::Core &engine = *core->core();
		{
			NetworkHold hold(*engine.impl().net);
			alice->refreshRegister();
			// Runs the engine until its descriptor is quiet. With the network thread held nothing
			// new can come from there, so the next wake-up has to be the answer to this
			// registration.
			while (engineWoken(engine, 0))
				engine.iterate();
			hold.release();
			// Sees that the answer has arrived but does not iterate, so the password added next is
			// in place before the engine thread takes the failure. An iterate() here would lose
			// the order under test.
			ASSERT_TRUE(engineWoken(engine, 20000));
		}
		(*core)->addAuthInfo(Factory::get()->createAuthInfo("alice", "", c.password, "", "", "test.local"));
		// Three pairs: the first try without credentials, the one whose challenge was read while
		// none were there, and the automatic try with the new password, which alone depends on the
		// case.
		const States after{Progress, Failed, Progress, Failed, Progress, c.registers ? Ok : Failed};
		ASSERT_TRUE(test::waitFor({core->core().get()}, [&] { return recorder->states[alice.get()] == after; }))
		    << logs.text(tessaron::LogLevel::Message);
		// Long enough for the 1 s retry delay to pass, so that a further try with the refused
		// password would lengthen the history.
		if (!c.registers) test::iterateFor({core->core().get()}, std::chrono::milliseconds(1500));
		EXPECT_EQ(recorder->states[alice.get()], after);
		// The first failure accounts for one request. The right password adds none; the wrong one
		// adds a second when it is refused.
		EXPECT_EQ(recorder->requests.size(), c.registers ? 1u : 2u);
		EXPECT_EQ(logs.count(tessaron::LogLevel::Message, "credentials needed for alice"), 1);
		EXPECT_EQ(logs.count(tessaron::LogLevel::Message, "credentials refused for alice"), c.registers ? 0 : 1);
	}
}

TEST_F(Registrar, DisableClearsAndRemovalUnregistersAndRenumbers) {
	auto core = makeCore();
	ASSERT_EQ((*core)->start(), 0);
	auto alice = addAccount(*core, "alice", kamailio.uri(), test::Kamailio::password("alice"));
	auto bob = addAccount(*core, "bob", kamailio.uri(), test::Kamailio::password("bob"));
	ASSERT_TRUE(waitState(*core, alice, Ok));
	ASSERT_TRUE(waitState(*core, bob, Ok));
	auto config = (*core)->getConfig();
	// Keys of the application, not of the account's parameters, put in both sections: alice was
	// added first and has proxy_0, bob has proxy_1. They show later whether a section moves as a
	// whole.
	config->setString("proxy_0", "explicit_presence", "Away");
	config->setString("proxy_1", "explicit_presence", "Busy");

	auto params = bob->getParams()->clone();
	params->enableRegister(false);
	ASSERT_EQ(bob->setParams(params), 0);
	ASSERT_TRUE(waitState(*core, bob, Cleared));
	// Switching registration off is itself an exchange with the registrar, so Progress comes again
	// before Cleared.
	EXPECT_EQ(recorder->states[bob.get()], (States{Progress, Ok, Progress, Cleared}));
	EXPECT_EQ(bob->getContactAddress(), nullptr);

	(*core)->removeAccountWithData(alice);
	EXPECT_EQ((*core)->getAccountList().size(), 2u); // until the registrar confirmed
	// The removal ends only when the unregistration does, so the list, the sections and the
	// credentials are checked after the event and not right after the call.
	ASSERT_TRUE(test::waitFor({core->core().get()}, [&] { return recorder->removed.size() == 1; }));
	EXPECT_EQ(recorder->removed[0], alice);
	EXPECT_EQ(recorder->states[alice.get()], (States{Progress, Ok, Progress, Cleared}));
	EXPECT_EQ((*core)->getAccountList(), std::list<std::shared_ptr<Account>>{bob});
	// The test's own pointer keeps the account alive, but it no longer belongs to a core.
	EXPECT_EQ(alice->getCore(), nullptr);
	// No other account is promoted: the default becomes none although bob is still in the list,
	// and the listener is told so with a null account.
	EXPECT_EQ((*core)->getDefaultAccount(), nullptr);
	ASSERT_FALSE(recorder->defaults.empty());
	EXPECT_EQ(recorder->defaults.back(), nullptr);
	// bob's section moved down with the application's key; alice's credentials went with her account.
	EXPECT_EQ(config->getString("proxy_0", "reg_identity", ""), "sip:bob@test.local");
	EXPECT_EQ(config->getString("proxy_0", "explicit_presence", ""), "Busy");
	EXPECT_FALSE(config->hasSection("proxy_1"));
	EXPECT_EQ((*core)->findAuthInfo("", "alice", "test.local"), nullptr);
	EXPECT_NE((*core)->findAuthInfo("", "bob", "test.local"), nullptr);
}

TEST_F(Registrar, RestartRegistersEveryAccountAgainInTheSameOrder) {
	auto core = makeCore();
	ASSERT_EQ((*core)->start(), 0);
	auto alice = addAccount(*core, "alice", kamailio.uri(), test::Kamailio::password("alice"));
	// The second account uses TCP, to show after the restart that the transport is restored as
	// well.
	auto bob = addAccount(*core, "bob", kamailio.uri("tcp"), test::Kamailio::password("bob"));
	ASSERT_TRUE(waitState(*core, alice, Ok));
	ASSERT_TRUE(waitState(*core, bob, Ok));
	// Each account keeps the Contact user it registered (one nobody guesses), so that a binding a crash left
	// behind still reaches the phone after a restart.
	const std::string aliceUser = alice->getContactAddress()->getUsername();
	const std::string bobUser = bob->getContactAddress()->getUsername();
	EXPECT_GE(aliceUser.size(), 32u);
	EXPECT_NE(aliceUser, bobUser);
	(*core)->stop();
	(*core)->iterate();
	// One iterate() after stop() is all the test grants, so both unregistrations have to be told
	// by then.
	EXPECT_EQ(recorder->states[alice.get()].back(), Cleared);
	EXPECT_EQ(recorder->states[bob.get()].back(), Cleared);

	// The second core reads the file left by the first, whose test folder must therefore live on
	// until the end. The accounts, their order and the default come from that file alone.
	auto again = Factory::get()->createCore(core->dir().file("tessaronrc"), "", nullptr);
	again->addListener(recorder);
	const auto accounts = again->getAccountList();
	ASSERT_EQ(accounts.size(), 2u);
	EXPECT_EQ(accounts.front()->getParams()->getIdentityAddress()->asString(), "sip:alice@test.local");
	EXPECT_EQ(accounts.back()->getParams()->getIdentityAddress()->asString(), "sip:bob@test.local");
	EXPECT_EQ(again->getDefaultAccount(), accounts.front());
	ASSERT_EQ(again->start(), 0);
	// The restored accounts are new objects, so their own state is read instead of the histories
	// kept for the old pointers.
	EXPECT_TRUE(test::waitFor({again.get()},
	                          [&] { return accounts.front()->getState() == Ok && accounts.back()->getState() == Ok; }));
	EXPECT_EQ(accounts.back()->getContactAddress()->getTransport(), tessaron::TransportType::Tcp);
	EXPECT_EQ(accounts.front()->getContactAddress()->getUsername(), aliceUser);
	EXPECT_EQ(accounts.back()->getContactAddress()->getUsername(), bobUser);
	EXPECT_TRUE(optionsReach(again.get(), "bob"));
	// This core was made by the factory and not by the test's wrapper, so it is stopped by hand.
	again->stop();
}

TEST_F(Registrar, SilentRegistrarFailsAfterTheTimeOutAndIsRetried) {
	test::SilentUdpPort silent;
	auto core = makeCore("transaction_timeout_ms=400\n");
	ASSERT_EQ((*core)->start(), 0);
	auto alice = addAccount(*core, "alice", "sip:127.0.0.1:" + std::to_string(silent.port()), "x");
	// Four entries are two full rounds. With 400 ms to time out and 1 s before a retry, the first
	// failure comes at about 0.4 s, the new try at 1.4 s and its failure at 1.8 s.
	ASSERT_TRUE(test::waitFor({core->core().get()}, [&] { return recorder->states[alice.get()].size() >= 4; }));
	EXPECT_EQ(recorder->states[alice.get()], (States{Progress, Failed, Progress, Failed}));
	EXPECT_EQ(alice->getError(), Reason::NoResponse);
}

TEST_F(Registrar, ForbiddenIsNotRetried) {
	auto core = makeCore();
	ASSERT_EQ((*core)->start(), 0);
	// carol's identity with alice's credentials: the registrar refuses.
	(*core)->addAuthInfo(Factory::get()->createAuthInfo("carol", "alice", "alice-secret", "", "", "test.local"));
	// The empty password keeps the helper from adding credentials for carol herself, so the ones
	// above, which authenticate as alice, are used.
	auto carol = addAccount(*core, "carol", kamailio.uri(), "");
	ASSERT_TRUE(waitState(*core, carol, Failed));
	EXPECT_EQ(carol->getError(), Reason::Forbidden);
	EXPECT_EQ(recorder->messages[carol.get()].back(), "Forbidden");
	test::iterateFor({core->core().get()}, std::chrono::milliseconds(1500));
	// A refusal of the identity is final like a wrong password: 1500 ms pass the 1 s retry delay
	// without a new Progress.
	EXPECT_EQ(recorder->states[carol.get()], (States{Progress, Failed}));
}

// An expired access token is never sent: it is renewed at the token endpoint of its sign-in and the registration
// goes on with the new one; when the renewal is refused, the application is asked to sign in again.
TEST(BearerRegistration, AnExpiredTokenIsRenewedElseTheSignInStartsAgain) {
	test::StubServer provider("oidc_provider.py", {});
	ASSERT_GT(provider.port(), 0);
	const struct {
		std::string endpoint;
		bool renewed;
	} cases[] = {{provider.url("/token"), true}, {provider.url("/refuse/token"), false}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.endpoint);
		test::TempDir services;
		// The script receives the provider's address for its challenge, and the credentials
		// request of the refused case must name that same server.
		test::Sipp registrar(services.path(), "registrar_bearer.xml", "", {"-key", "authz_server", provider.url("")});
		test::TestCore core("[sip]\ntransaction_timeout_ms=1500\n");
		auto recorder = std::make_shared<Recorder>();
		core->addListener(recorder);
		ASSERT_EQ(core->start(), 0);
		auto info = Factory::get()->createAuthInfo("alice", "", "", "", "test.local", "test.local");
		// Already 60 s past its end when it is given, so the registration cannot start with it.
		info->setAccessToken(Factory::get()->createBearerToken("expired-token", std::time(nullptr) - 60));
		// An expiry of 0 does not count as past: the renewal made with this token has to succeed
		// in the first case.
		info->setRefreshToken(Factory::get()->createBearerToken("refresh-0", 0));
		info->setTokenEndpointUri(c.endpoint);
		info->setClientId("orvane");
		core->addAuthInfo(info);
		auto params = core->createAccountParams();
		params->setIdentityAddress(Factory::get()->createAddress("sip:alice@test.local"));
		params->setServerAddress(Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(registrar.port())));
		auto account = core->createAccount(params);
		ASSERT_EQ(core->addAccount(account), 0);
		if (c.renewed) {
			ASSERT_TRUE(test::waitFor({core.core().get()}, [&] {
				return account->getState() == RegistrationState::Ok;
			})) << registrar.log();
			const auto token = core->findAuthInfo("test.local", "alice", "test.local")->getAccessToken();
			ASSERT_TRUE(token);
			// rfind() with position 0 is a prefix test: it gives 0 only when the token starts with
			// "access-", which the expired one does not.
			EXPECT_EQ(token->getToken().rfind("access-", 0), 0u);
			EXPECT_GT(token->getExpirationTime(), std::time(nullptr));
			EXPECT_TRUE(recorder->requests.empty());
			// The script's end is awaited apart from the Ok state, since its exit code tells
			// whether it received what it expected.
			ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return registrar.finished(); }));
			EXPECT_EQ(registrar.exitCode(), 0) << registrar.log();
		} else {
			ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return !recorder->requests.empty(); }));
			EXPECT_EQ(recorder->requests.front().second, AuthMethod::Bearer);
			EXPECT_EQ(recorder->requests.front().first->getAuthorizationServer(), provider.url(""));
			// Read as soon as the request is seen, so the failure has to be set by the same turn
			// of the loop at the latest.
			EXPECT_EQ(account->getState(), RegistrationState::Failed);
		}
	}
}

TEST_F(Registrar, TooBriefIntervalIsRaisedAndTheBindingRefreshed) {
	// The capture starts before the core, so it also covers the first answer, which is the one
	// logged.
	test::LogCapture log;
	auto core = makeCore();
	ASSERT_EQ((*core)->start(), 0);
	(*core)->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "alice-secret", "", "", "test.local"));
	auto params = (*core)->createAccountParams();
	params->setIdentityAddress(Factory::get()->createAddress("sip:alice@test.local"));
	params->setServerAddress(Factory::get()->createAddress(kamailio.uri("tcp")));
	// One second is below the registrar's minimum of 2 s, so the first attempt is refused for its
	// interval and repeated with a longer one. That repeat must not show as a failure.
	params->setExpires(1);
	auto alice = (*core)->createAccount(params);
	ASSERT_EQ((*core)->addAccount(alice), 0);
	ASSERT_TRUE(waitState(*core, alice, Ok));
	EXPECT_TRUE(log.contains(tessaron::LogLevel::Message, "asks for 2 s at least"));
	// The registrar wants 2 s at least: the binding outlives them only through silent refreshes.
	test::iterateFor({core->core().get()}, std::chrono::milliseconds(2500));
	// After 2.5 s a binding of 2 s would have lapsed without a refresh. Refreshes made by the core
	// itself add nothing to the history, unlike refreshRegister(), which brings another Ok.
	EXPECT_EQ(recorder->states[alice.get()], (States{Progress, Ok})) << kamailio.log();
	EXPECT_TRUE(optionsReach(core->core().get(), "alice"));
}

TEST_F(Registrar, Sha256Digest) {
	test::TempDir folder;
	// A second registrar of its own for this algorithm; the fixture's one runs beside it unused.
	test::Kamailio sha(folder.path(), "SHA-256");
	ASSERT_TRUE(sha.isRunning()) << sha.log();
	auto core = makeCore();
	ASSERT_EQ((*core)->start(), 0);
	auto bob = addAccount(*core, "bob", sha.uri(), test::Kamailio::password("bob"));
	ASSERT_TRUE(waitState(*core, bob, Ok)) << sha.log();
	const auto info = (*core)->findAuthInfo("test.local", "bob", "test.local");
	ASSERT_NE(info, nullptr);
	// The helper named no algorithm, so this one was learnt from the challenge, and the password
	// was reduced to the hash of that kind.
	EXPECT_EQ(info->getAlgorithm(), "SHA-256");
	EXPECT_EQ(info->getHa1(), tessaron::digest::ha1("SHA-256", "bob", "test.local", "bob-secret"));
}

namespace {
// Keeps the very objects handed over, so a test can check that the account returns the same one.
class MwiRecorder : public tessaron::AccountListener {
public:
	void
	onMessageWaitingIndicationChanged(const std::shared_ptr<Account> &,
	                                  const std::shared_ptr<const tessaron::MessageWaitingIndication> &mwi) override {
		indications.push_back(mwi);
	}
	std::vector<std::shared_ptr<const tessaron::MessageWaitingIndication>> indications;
};
} // namespace

TEST_F(Registrar, MessageWaitingNotifyIsTakenFromTheRegistrarOnly) {
	auto core = makeCore();
	ASSERT_EQ((*core)->start(), 0);
	auto alice = addAccount(*core, "alice", kamailio.uri(), test::Kamailio::password("alice"));
	auto mwi = std::make_shared<MwiRecorder>();
	alice->addListener(mwi);
	ASSERT_TRUE(waitState(*core, alice, Ok));
	// Sent straight to the phone by someone else: refused.
	const auto contact = alice->getContactAddress();
	// Goes to the address and port of the Contact, past the registrar. The script's exit code
	// covers the refusal, and the empty list below shows that nothing was taken from the body.
	test::Sipp stranger(services.path(), "mwi_notify_stranger.xml",
	                    contact->getDomain() + ":" + std::to_string(contact->getPort()), {"-s", "alice"});
	ASSERT_TRUE(test::waitFor(
	    {core->core().get()}, [&] { return stranger.finished(); }, std::chrono::seconds(10)));
	EXPECT_EQ(stranger.exitCode(), 0) << stranger.log();
	EXPECT_TRUE(mwi->indications.empty());

	test::Sipp sipp(services.path(), "mwi_notify.xml", "127.0.0.1:" + std::to_string(kamailio.port()), {"-s", "alice"});
	// Waits for both, since the end of the script and the indication reach the test by separate
	// ways and in no fixed order.
	ASSERT_TRUE(test::waitFor(
	    {core->core().get()}, [&] { return sipp.finished() && !mwi->indications.empty(); }, std::chrono::seconds(10)))
	    << sipp.log();
	EXPECT_EQ(sipp.exitCode(), 0) << sipp.log();
	const auto indication = mwi->indications.front();
	EXPECT_TRUE(indication->hasMessageWaiting());
	EXPECT_EQ(indication->getAccountAddress()->asString(), "sip:alice@test.local");
	const auto summaries = indication->getSummaries();
	ASSERT_EQ(summaries.size(), 1u);
	EXPECT_EQ(summaries.front()->getContextClass(), tessaron::MessageWaitingIndicationSummary::ContextClass::Voice);
	// In the message-summary format these four counts are written 3/7 (1/2): new and old, then the
	// urgent ones among each. Four different numbers reveal any swap.
	EXPECT_EQ(summaries.front()->getNbNew(), 3u);
	EXPECT_EQ(summaries.front()->getNbOld(), 7u);
	EXPECT_EQ(summaries.front()->getNbNewUrgent(), 1u);
	EXPECT_EQ(summaries.front()->getNbOldUrgent(), 2u);
	EXPECT_EQ(alice->getMessageWaitingIndication(), indication);
}

// Requests of up to 64 KiB are read whole over UDP as over TCP (past 8 KiB, a UDP datagram was cut).
TEST_F(Registrar, LargeRequestsAreTakenOverUdpAsOverTcp) {
	for (const std::string transport : {"udp", "tcp"}) {
		SCOPED_TRACE(transport);
		auto core = makeCore();
		ASSERT_EQ((*core)->start(), 0);
		auto alice = addAccount(*core, "alice", kamailio.uri(transport), test::Kamailio::password("alice"));
		auto mwi = std::make_shared<MwiRecorder>();
		alice->addListener(mwi);
		ASSERT_TRUE(waitState(*core, alice, Ok));
		const std::string registrar = "127.0.0.1:" + std::to_string(kamailio.port());
		// The names the script tool uses for a single UDP socket and for a single TCP connection.
		const std::string sippTransport = transport == "udp" ? "u1" : "t1";
		// Both paddings pass 8 KiB, and the larger one still fits in a datagram: UDP over IPv4
		// carries at most 65507 bytes, which leaves 5507 for the rest of the request.
		test::Sipp sipp(services.path(), "large_requests.xml", registrar,
		                {"-s", "alice", "-t", sippTransport, "-key", "options_padding", std::string(60000, 'o'), "-key",
		                 "invite_padding", std::string(20000, 'i')});
		ASSERT_TRUE(test::waitFor(
		    {core->core().get()}, [&] { return sipp.finished(); }, std::chrono::seconds(15)))
		    << sipp.log();
		EXPECT_EQ(sipp.exitCode(), 0) << sipp.log();
		// Over TCP the registrar opens a connection of its own to the phone, from another port than its own: an
		// unsolicited NOTIFY from there is not taken as the registrar's.
		if (transport == "tcp") continue;
		test::Sipp notifier(services.path(), "large_notify.xml", registrar,
		                    {"-s", "alice", "-t", sippTransport, "-key", "notify_padding", std::string(30000, 'n')});
		ASSERT_TRUE(test::waitFor(
		    {core->core().get()}, [&] { return notifier.finished() && !mwi->indications.empty(); },
		    std::chrono::seconds(15)))
		    << notifier.log();
		EXPECT_EQ(notifier.exitCode(), 0) << notifier.log();
		// The counts can only be right if the body was read along with the 30000 bytes of padding.
		const auto summaries = mwi->indications.front()->getSummaries();
		ASSERT_EQ(summaries.size(), 1u);
		EXPECT_EQ(summaries.front()->getNbNew(), 3u);
		EXPECT_EQ(summaries.front()->getNbOld(), 7u);
	}
}

TEST_F(Registrar, MessageWaitingSubscriptionToTheAccountsServer) {
	test::Sipp voicemail(services.path(), "mwi_subscribe.xml", "");
	auto core = makeCore();
	ASSERT_EQ((*core)->start(), 0);
	auto alice = aliceWithVoicemail(*core, voicemail);
	auto mwi = std::make_shared<MwiRecorder>();
	// Attached before the account is added, as the first indication may follow soon after the
	// registration.
	alice->addListener(mwi);
	ASSERT_EQ((*core)->addAccount(alice), 0);
	ASSERT_TRUE(test::waitFor(
	    {core->core().get()}, [&] { return voicemail.finished() && !mwi->indications.empty(); },
	    std::chrono::seconds(10)))
	    << voicemail.log();
	EXPECT_EQ(voicemail.exitCode(), 0) << voicemail.log();
	const auto summaries = mwi->indications.front()->getSummaries();
	ASSERT_EQ(summaries.size(), 1u);
	// Another class and other counts than in the registrar's notifications, so the values can only
	// come from this server.
	EXPECT_EQ(summaries.front()->getContextClass(), tessaron::MessageWaitingIndicationSummary::ContextClass::Fax);
	EXPECT_EQ(summaries.front()->getNbNew(), 2u);
	EXPECT_EQ(summaries.front()->getNbOld(), 1u);
}

TEST_F(Registrar, RefusedMessageWaitingCredentialsAreNotSentAgainAndAgain) {
	test::LogCapture log;
	// With -m 2 the script ends after two calls, so finished() means that both were played.
	test::Sipp voicemail(services.path(), "mwi_challenge.xml", "", {"-m", "2"});
	// A retry delay of 30 s is longer than the 10 s wait below, so no later retry can be taken for
	// the second attempt.
	auto core = makeCore("register_retry_seconds=30\n");
	ASSERT_EQ((*core)->start(), 0);
	ASSERT_EQ((*core)->addAccount(aliceWithVoicemail(*core, voicemail)), 0);
	// Held as an ha1 once registered, the credentials answer the first challenge; the second one is a refusal.
	ASSERT_TRUE(test::waitFor(
	    {core->core().get()},
	    [&] {
		    // The warning is needed as well as the script's end: it shows that the core took the
		    // second 407 as a refusal and gave up.
		    return voicemail.finished() && log.contains(tessaron::LogLevel::Warning,
		                                                "message waiting subscription of sip:alice@test.local: 407");
	    },
	    std::chrono::seconds(10)))
	    << voicemail.log();
	EXPECT_EQ(voicemail.exitCode(), 0) << voicemail.log();
}

TEST_F(Registrar, PresencePublicationRefusedByTheRegistrarIsOnlyLogged) {
	test::LogCapture log;
	auto core = makeCore();
	ASSERT_EQ((*core)->start(), 0);
	auto params = (*core)->createAccountParams();
	params->setIdentityAddress(Factory::get()->createAddress("sip:alice@test.local"));
	params->setServerAddress(Factory::get()->createAddress(kamailio.uri()));
	// The route leads the publication to the registrar, whose refusal is wanted here.
	params->setRoutesAddresses({Factory::get()->createAddress(kamailio.uri())});
	params->enablePublish(true);
	(*core)->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "alice-secret", "", "", "test.local"));
	auto alice = (*core)->createAccount(params);
	ASSERT_EQ((*core)->addAccount(alice), 0);
	// No listener is told of the failure, so the log is what the test waits on.
	ASSERT_TRUE(test::waitFor({core->core().get()}, [&] {
		return log.contains(tessaron::LogLevel::Warning, "presence of sip:alice@test.local not published");
	}));
	EXPECT_TRUE(log.contains(tessaron::LogLevel::Warning, "501 Not Implemented"));
	// Gives a late state change time to appear; the refused publication must leave the
	// registration at Ok.
	test::iterateFor({core->core().get()}, std::chrono::milliseconds(100));
	EXPECT_EQ(alice->getState(), Ok);
	EXPECT_EQ(recorder->states[alice.get()], (States{Progress, Ok}));
}

// The presence chosen before the registration is the first one published; a new one modifies the publication.
TEST(AccountPresence, PublishesTheChosenPresenceThenItsChange) {
	test::TempDir folder;
	test::StubServer server("stub_presence.py", {folder.path()});
	ASSERT_NE(server.port(), 0);
	const std::string uri = "sip:127.0.0.1:" + std::to_string(server.port());
	// The server keeps one file for each publication: a first line with the tag of the publication
	// being modified, blank for a new one, then the document. A file not there yet reads as empty,
	// which the waits below rely on.
	const auto publication = [&](int n) {
		return test::readFile(folder.file("publish-" + std::to_string(n) + ".txt"));
	};
	test::TestCore core("[sip]\ntransaction_timeout_ms=1500\n");
	ASSERT_EQ(core->start(), 0);
	auto params = core->createAccountParams();
	params->setIdentityAddress(Factory::get()->createAddress("sip:alice@test.local"));
	// The server takes the registration as well as the publications, which are routed to the same
	// address.
	params->setServerAddress(Factory::get()->createAddress(uri));
	params->setRoutesAddresses({Factory::get()->createAddress(uri)});
	params->enablePublish(true);
	auto alice = core->createAccount(params);
	auto presence = core->createPresenceModel();
	presence->setBasicStatus(tessaron::PresenceBasicStatus::Open);
	presence->setActivity(tessaron::PresenceActivity::Type::Away, "away");
	presence->addNote("In a meeting", "en");
	alice->setPresenceModel(presence);
	ASSERT_EQ(core->addAccount(alice), 0);
	// What the core publishes is the default account's presence, a copy of what was set.
	ASSERT_NE(core->getPresenceModel(), presence);
	EXPECT_EQ(core->getPresenceModel()->getActivity()->getType(), tessaron::PresenceActivity::Type::Away);

	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return !publication(1).empty(); }));
	EXPECT_EQ(alice->getState(), Ok);
	EXPECT_EQ(publication(1).substr(0, 1), "\n") << "a new publication";
	EXPECT_NE(publication(1).find("<rpid:away/>"), std::string::npos) << publication(1);
	EXPECT_NE(publication(1).find("In a meeting"), std::string::npos) << publication(1);
	// The answer went out before the record: it is taken at the next iterations.
	test::iterateFor({core.core().get()}, std::chrono::milliseconds(100));
	// The account works on a copy, so changing this object does nothing until it is set again.
	presence->setActivity(tessaron::PresenceActivity::Type::Busy, "busy");
	alice->setPresenceModel(presence);
	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return !publication(2).empty(); }));
	// "etag-1" and its newline are 7 characters. The tag comes from the answer to the first
	// publication, which must have been taken before the change is sent.
	EXPECT_EQ(publication(2).substr(0, 7), "etag-1\n") << "a modification of the first one";
	EXPECT_NE(publication(2).find("<rpid:busy/>"), std::string::npos) << publication(2);

	// Null takes the chosen presence back at once, without a turn of the loop. The core then still
	// gives a model, open and without activity, so callers get no null from it.
	alice->setPresenceModel(nullptr);
	EXPECT_EQ(core->getPresenceModel()->getActivity(), nullptr);
	EXPECT_EQ(core->getPresenceModel()->getBasicStatus(), tessaron::PresenceBasicStatus::Open);
}

TEST_F(Registrar, RequestsNobodyTakesAreRefusedPlainly) {
	auto core = makeCore();
	ASSERT_EQ((*core)->start(), 0);
	auto alice = addAccount(*core, "alice", kamailio.uri(), test::Kamailio::password("alice"));
	ASSERT_TRUE(waitState(*core, alice, Ok));
	const auto contact = alice->getContactAddress();
	// Sent straight to the phone under the Contact's own user, so a refusal concerns the request
	// itself and not an unknown user.
	test::Sipp sipp(services.path(), "unhandled_requests.xml",
	                contact->getDomain() + ":" + std::to_string(contact->getPort()), {"-s", contact->getUsername()});
	ASSERT_TRUE(test::waitFor(
	    {core->core().get()}, [&] { return sipp.finished(); }, std::chrono::seconds(10)));
	// The script checks each answer, so its exit code is the whole verdict.
	EXPECT_EQ(sipp.exitCode(), 0) << sipp.log();
}

} // namespace account_registration_test
