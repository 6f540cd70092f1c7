// The TURN password in the desktop's keyring (a Secret Service on the test's own session bus): typed once, or found
// in the clear in the configuration from before, it goes to the keyring and out of the file, and a restarted phone
// takes it from there and gets its relayed ICE candidate. Without a keyring, or with one that has not answered when
// the phone quits, it stays in the configuration file, and the core says why.
#include <gtest/gtest.h>

#include "coturn.hh"
#include "harness.hh"
#include "ports.hh"
#include "secret-service.hh"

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
