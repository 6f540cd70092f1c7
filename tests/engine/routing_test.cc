// Where requests go and what comes back from elsewhere: an account set up with a registrar alone (its domain,
// test.local, does not resolve) calls and messages through it, a call with no way to its domain says why, a
// redirect is followed (five times at most, never round a loop, not at all when switched off), a call answered or
// declined on another phone is not missed, and a Contact the registrar corrects leaves no stale binding.
#include <gtest/gtest.h>

#include "harness.hh"
#include "kamailio.hh"
#include "ports.hh"
#include "sipp.hh"

namespace routing_test {

using tessaron::Account;
using tessaron::Call;
using tessaron::ChatMessage;
using tessaron::Core;
using tessaron::Factory;
using tessaron::Reason;
using tessaron::RegistrationState;
using State = tessaron::Call::State;
using Status = tessaron::Call::Status;

namespace {
std::shared_ptr<tessaron::Address> address(const std::string &text) {
	return Factory::get()->createAddress(text);
}

// Remembers what the calls of one core reported. The maps are keyed by raw pointer; the vector
// holds a shared_ptr to each call seen, so a call's address cannot be reused by a later call while
// its entries remain.
class Calls : public tessaron::CoreListener {
public:
	void onCallStateChanged(const std::shared_ptr<Core> &,
	                        const std::shared_ptr<Call> &call,
	                        State state,
	                        const std::string &message) override {
		// Compares with the last entry only, which drops the repeated states of one call. States
		// that alternate between two calls, as A, B, A, would add A twice, so calls.size() counts
		// calls only while they come one after another.
		if (calls.empty() || calls.back() != call) calls.push_back(call);
		last[call.get()] = state;
		messages[call.get()] = message;
		// Kept apart because the next state, such as Released, overwrites the call's entry in
		// messages.
		if (state == State::Error) errors[call.get()] = message;
	}
	// Gives Idle for a call that has reported nothing yet. The count() check comes first because
	// operator[] alone would insert an entry.
	State stateOf(const std::shared_ptr<Call> &call) {
		return last.count(call.get()) ? last[call.get()] : State::Idle;
	}
	std::vector<std::shared_ptr<Call>> calls;
	std::map<Call *, State> last;
	std::map<Call *, std::string> messages;
	std::map<Call *, std::string> errors; // the message of the Error state
};

// A started core with one account and a listener of its calls.
struct Phone {
	// The extra configuration is appended behind the [sip] heading, so it must consist of whole
	// "key=value" lines and its keys land in that section. The short timeouts let calls that get
	// no answer fail well within the waits of the tests. The listener member is initialised before
	// the body runs, so it is there to be added ahead of start().
	explicit Phone(const std::string &extraConfig = "") :
	    core(std::make_unique<test::TestCore>("[sip]\ntransaction_timeout_ms=2000\ninvite_timeout_ms=3000\n" +
	                                          extraConfig)) {
		(*core)->addListener(listener);
		// EXPECT and not ASSERT, because a fatal assertion returns from its function with a void
		// expression, which a constructor does not allow.
		EXPECT_EQ((*core)->start(), 0);
	}
	Core *get() const {
		return core->core().get();
	}
	// Makes phone->invite() reach the Core directly, while phone.account and phone.listener stay
	// with the test's own members.
	Core *operator->() const {
		return get();
	}
	// Declared first and so destroyed last: the references to the account and the listener are
	// dropped before the core goes.
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<Calls> listener = std::make_shared<Calls>();
	std::shared_ptr<Account> account;
};

// The account the README describes: identity <user>@test.local, the registrar's address, no outbound proxy.
void addRegistrarOnlyAccount(Phone &phone, const std::string &user, const std::string &registrar) {
	// The identity's domain and the server address differ on purpose: only the latter can be
	// reached. A fatal assertion in here leaves this helper but not the calling test, which then
	// fails at its wait for the registration.
	auto params = phone->createAccountParams();
	params->setIdentityAddress(address("sip:" + user + "@test.local"));
	params->setServerAddress(address(registrar));
	// The credentials go in before the account does, so they are at hand if the registrar
	// challenges the first REGISTER.
	phone->addAuthInfo(Factory::get()->createAuthInfo(user, "", test::Kamailio::password(user), "", "", "test.local"));
	phone.account = phone->createAccount(params);
	ASSERT_EQ(phone->addAccount(phone.account), 0);
}

// Waits on the listed cores until the predicate holds and returns false when the time runs out. A
// phone that takes part in an exchange has to be in the list, or its side of it stands still.
bool run(std::initializer_list<Core *> cores,
         const std::function<bool()> &predicate,
         std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
	return test::waitFor(cores, predicate, timeout);
}
} // namespace

// Takes both phones through registration, a call and a message. Since the domain in the addresses
// does not resolve, neither the INVITE nor the MESSAGE can arrive unless it is sent to the
// registrar's address.
TEST(Routing, AnAccountWithARegistrarAloneCallsAndMessagesThroughIt) {
	// Declared before the server so that the folder outlives the process working in it.
	test::TempDir services;
	test::Kamailio kamailio(services.path());
	ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	Phone alice, bob;
	addRegistrarOnlyAccount(alice, "alice", kamailio.uri());
	addRegistrarOnlyAccount(bob, "bob", kamailio.uri());
	// Both registrations are needed before the call: the registrar can pass an INVITE on to bob
	// only once it knows his contact.
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
		return alice.account->getState() == RegistrationState::Ok && bob.account->getState() == RegistrationState::Ok;
	})) << kamailio.log();

	auto call = alice->inviteAddressWithParams(address("sip:bob@test.local"), alice->createCallParams(nullptr));
	ASSERT_TRUE(call);
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return !bob.listener->calls.empty(); }))
	    << alice.listener->messages[call.get()] << "\n"
	    << kamailio.log();
	// Held by shared_ptr, because its states are still looked up after the call has ended.
	auto incoming = bob.listener->calls.front();
	EXPECT_EQ(incoming->accept(), 0);
	// Both ends are checked: the caller running alone would not show that bob's side of the call
	// was set up.
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
		return alice.listener->stateOf(call) == State::StreamsRunning &&
		       bob.listener->stateOf(incoming) == State::StreamsRunning;
	}));
	EXPECT_EQ(call->terminate(), 0);
	// Watching bob's end proves that alice's BYE found its way to him.
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return bob.listener->stateOf(incoming) == State::Released; }));

	// Bob writes back the same way.
	auto params = bob->createConferenceParams(nullptr);
	params->enableChat(true);
	auto room = bob->createChatRoom(params, {address("sip:alice@test.local")});
	ASSERT_TRUE(room);
	auto message = room->createMessageFromUtf8("Through the registrar");
	message->send();
	// The answer may reach bob before alice's engine has taken the message from its network thread: both are waited
	// for.
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
		// Either state is good enough: a delivery notice may already have moved the message from
		// Delivered on to DeliveredToUser.
		return (message->getState() == ChatMessage::State::Delivered ||
		        message->getState() == ChatMessage::State::DeliveredToUser) &&
		       !alice->getChatRooms().empty();
	})) << static_cast<int>(message->getState());
	// One message opens one room at the receiver.
	EXPECT_EQ(alice->getChatRooms().size(), 1u);
}

// The account has neither a server nor a registration, so the domain of the address is the only
// route left and its lookup fails. The reason must be readable from the call and from its log
// entry.
TEST(Routing, ACallToADomainThatDoesNotResolveSaysWhy) {
	Phone alice;
	auto params = alice->createAccountParams();
	params->setIdentityAddress(address("sip:alice@test.local"));
	params->enableRegister(false);
	alice.account = alice->createAccount(params);
	ASSERT_EQ(alice->addAccount(alice.account), 0);

	// invite() still returns a call. The failure is reported through its states, as for a call
	// refused by a peer.
	auto call = alice->invite("sip:bob@test.local");
	ASSERT_TRUE(call);
	// Released is the last state, so this also checks that the error information outlives the
	// call's end.
	ASSERT_TRUE(run({alice.get()}, [&] { return alice.listener->stateOf(call) == State::Released; }));
	EXPECT_EQ(call->getReason(), Reason::IOError);
	EXPECT_EQ(call->getErrorInfo()->getPhrase(), "No route to test.local");
	EXPECT_EQ(call->getCallLog()->getErrorInfo()->getPhrase(), "No route to test.local");
	EXPECT_EQ(call->getCallLog()->getStatus(), Status::Aborted);
}

// The first sipp answers with a redirect to the second, which takes the call. The user sees a
// single call object that reaches StreamsRunning.
TEST(Routing, ARedirectIsFollowed) {
	test::TempDir folder;
	Phone alice;
	auto params = alice->createAccountParams();
	params->setIdentityAddress(address("sip:alice@test.local"));
	params->enableRegister(false);
	ASSERT_EQ(alice->addAccount(alice->createAccount(params)), 0);

	// Started before the redirecting one, whose Contact needs this port.
	test::Sipp moved(folder.path(), "uas_answer.xml", "");
	test::Sipp redirecting(folder.path(), "uas_redirect.xml", "",
	                       {"-key", "target_port", std::to_string(moved.port())});
	auto call = alice->invite(redirecting.uri("service"));
	ASSERT_TRUE(call);
	ASSERT_TRUE(run({alice.get()}, [&] { return alice.listener->stateOf(call) == State::StreamsRunning; }))
	    << redirecting.log() << moved.log();
	EXPECT_EQ(call->terminate(), 0);
	// Both scenarios have to run to their end: the redirecting one as well as the one that was
	// called after it.
	ASSERT_TRUE(run({alice.get()}, [&] { return moved.finished() && redirecting.finished(); }));
	// A sipp exits with 0 when its scenario went as written, so this checks the messages it
	// received and not only the call's state.
	EXPECT_EQ(moved.exitCode(), 0) << moved.log();
	EXPECT_EQ(redirecting.exitCode(), 0) << redirecting.log();
}

// Three ways for a 302 to end a call. The error information keeps the peer's answer, 302 "Moved
// Temporarily", in all of them, while the message of the Error state tells why it was not
// followed.
TEST(Routing, ARedirectNotFollowedEndsTheCallWithTheAnswer) {
	test::TempDir folder;
	const struct {
		const char *name, *scenario, *config;
		std::string ending; // the call's last state message; "<port>" stands for the sipp's port
	} cases[] = {
	    {"redirects off", "uas_redirect.xml", "follow_redirects=0\n", "Moved Temporarily: <sip:service@127.0.0.1:1>"},
	    {"a loop between two contacts", "uas_redirect_loop.xml", "",
	     "Redirect loop: sip:service@127.0.0.1:<port> was called already"},
	    {"a sixth redirect", "uas_redirect_chain.xml", "", "Too many redirects (more than 5)"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		Phone alice(c.config);
		auto params = alice->createAccountParams();
		params->setIdentityAddress(address("sip:alice@test.local"));
		params->enableRegister(false);
		ASSERT_EQ(alice->addAccount(alice->createAccount(params)), 0);
		// The target port is 1, which turns up in the expected message of the first row: with
		// redirects off that contact is only reported and not called.
		test::Sipp redirecting(folder.path(), c.scenario, "", {"-key", "target_port", "1"});
		auto call = alice->invite(redirecting.uri("service"));
		ASSERT_TRUE(call);
		ASSERT_TRUE(run({alice.get()}, [&] { return alice.listener->stateOf(call) == State::Released; }));
		// The sipp's port is known only once it runs, so it is filled in here. The 6 is the length
		// of "<port>": with port 5070 the text reads "service" at that host and ":5070 was called
		// already".
		std::string ending = c.ending;
		if (const size_t at = ending.find("<port>"); at != std::string::npos)
			ending.replace(at, 6, std::to_string(redirecting.port()));
		EXPECT_EQ(call->getErrorInfo()->getProtocolCode(), 302);
		EXPECT_EQ(call->getErrorInfo()->getPhrase(), "Moved Temporarily");
		EXPECT_EQ(call->getCallLog()->getStatus(), Status::Aborted);
		// Read from the Error state's own map; by now the call is Released and its entry in
		// messages may hold another text.
		EXPECT_EQ(alice.listener->errors[call.get()], ending);
		// Every 302 was acknowledged, and nothing more came.
		ASSERT_TRUE(run({alice.get()}, [&] { return redirecting.finished(); }));
		EXPECT_EQ(redirecting.exitCode(), 0) << redirecting.log();
	}
}

// The caller cancels before alice answers and gives a cause with the CANCEL. Causes 200 and 603
// mean that another phone dealt with the call; 487 is the plain case, which does count as missed
// and shows that the counter works.
TEST(Routing, ACallAnsweredOrDeclinedElsewhereIsNotMissed) {
	// The sipp calls alice here, so her port must be known before she starts.
	const int port = test::freePort();
	Phone alice("sip_udp_port=" + std::to_string(port) + "\n");
	auto params = alice->createAccountParams();
	params->setIdentityAddress(address("sip:alice@test.local"));
	params->enableRegister(false);
	ASSERT_EQ(alice->addAccount(alice->createAccount(params)), 0);
	test::TempDir folder;
	const struct {
		const char *cause, *text;
		Status status;
	} cases[] = {{"200", "Call completed elsewhere", Status::AcceptedElsewhere},
	             {"603", "Declined", Status::DeclinedElsewhere},
	             {"487", "Request terminated", Status::Missed}};
	// One core serves all rows, so the counter adds up across them: 0 after the first, 0 after the
	// second and 1 after the third.
	int missed = 0;
	for (const auto &c : cases) {
		SCOPED_TRACE(c.cause);
		test::Sipp caller(folder.path(), "uac_cancel_elsewhere.xml", "127.0.0.1:" + std::to_string(port),
		                  {"-s", "alice", "-key", "cause", c.cause, "-key", "text", c.text});
		ASSERT_TRUE(run({alice.get()}, [&] { return caller.finished(); })) << caller.log();
		EXPECT_EQ(caller.exitCode(), 0) << caller.log();
		// The sipp may finish before alice's call has reached its last state, and the log's status
		// is read only after that.
		ASSERT_TRUE(run({alice.get()}, [&] {
			return !alice.listener->calls.empty() &&
			       alice.listener->stateOf(alice.listener->calls.back()) == State::Released;
		}));
		EXPECT_EQ(alice.listener->calls.back()->getCallLog()->getStatus(), c.status);
		if (c.status == Status::Missed) ++missed;
		EXPECT_EQ(alice->getMissedCallsCount(), missed);
	}
}

// The sequence of requests is checked by the sipp scenario, whose exit code carries the verdict.
// This side only sets up the account and waits for the scenario to end.
TEST(Routing, AContactTheRegistrarCorrectsLeavesNoStaleBinding) {
	test::TempDir folder;
	test::Sipp registrar(folder.path(), "registrar_behind_nat.xml", "");
	Phone alice;
	auto params = alice->createAccountParams();
	params->setIdentityAddress(address("sip:alice@test.local"));
	params->setServerAddress(address("sip:127.0.0.1:" + std::to_string(registrar.port())));
	alice.account = alice->createAccount(params);
	ASSERT_EQ(alice->addAccount(alice.account), 0);
	ASSERT_TRUE(run({alice.get()}, [&] { return registrar.finished(); })) << registrar.log();
	EXPECT_EQ(registrar.exitCode(), 0) << registrar.log();
	// The registrar ends as it sends its last answer, which alice reads a moment later.
	EXPECT_TRUE(run({alice.get()}, [&] { return alice.account->getState() == RegistrationState::Ok; }))
	    << "registration state " << static_cast<int>(alice.account->getState());
}

// Lets a registration settle, shows that it stays settled while its keep-alives are answered, then
// takes the server away and expects an immediate new attempt.
TEST(Routing, ARegistrationWhoseFlowFailsRegistersAgainAtOnce) {
	test::TempDir services;
	// Held by pointer so that the server can be shut down in the middle of the test.
	auto kamailio = std::make_unique<test::Kamailio>(services.path());
	ASSERT_TRUE(kamailio->isRunning()) << kamailio->log();
	// Created before the phone, so that warnings from its start and registration are captured too.
	test::LogCapture logs;
	// A short keep-alive period, so that the steady phase below contains keep-alives and a lost
	// flow shows soon.
	Phone alice("keepalive_period=500\n");
	// Over TCP the registration depends on one connection, which breaks when the server goes.
	addRegistrarOnlyAccount(alice, "alice", kamailio->uri("tcp"));
	ASSERT_TRUE(run({alice.get()}, [&] { return alice.account->getState() == RegistrationState::Ok; }))
	    << kamailio->log();
	// The registrar answers the keep-alives: the flow holds.
	test::iterateFor({alice.get()}, std::chrono::milliseconds(2000));
	// The control for what follows: without it, a flow reported as failed in spite of a live
	// registrar would go unnoticed.
	EXPECT_EQ(alice.account->getState(), RegistrationState::Ok);
	EXPECT_FALSE(logs.contains(tessaron::LogLevel::Warning, "flow failed"));

	// The registrar goes: the registration is tried again at once, not at its next refresh an hour later.
	kamailio.reset();
	ASSERT_TRUE(run({alice.get()}, [&] { return alice.account->getState() != RegistrationState::Ok; }));
	// The state alone cannot tell an immediate attempt from a registration that merely expired;
	// this log line can.
	EXPECT_TRUE(logs.contains(tessaron::LogLevel::Message, "registering again now"));
}

} // namespace routing_test
