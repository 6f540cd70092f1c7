// Calls at signalling level: two cores calling each other through the registrar, scripted callees and
// callers (sipp) reached without registrar, the order and iterate() of the notifications, the call logs and
// the missed-call counters.
#include <gtest/gtest.h>

#include "call/call-impl.hh"
#include "core/core-impl.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "media/audio-devices.hh"
#include "ports.hh"
#include "sipp.hh"

namespace call_test {

using tessaron::Account;
using tessaron::Call;
using tessaron::CallLog;
using tessaron::Core;
using tessaron::Factory;
using tessaron::Reason;
using State = tessaron::Call::State;
using Status = tessaron::Call::Status;
using States = std::vector<State>;

namespace {
// The round of test::waitFor the cores are iterated in: two callbacks in different rounds came from
// different iterate() calls of their core.
int gRound = 0;

bool run(std::initializer_list<Core *> cores,
         const std::function<bool()> &predicate,
         std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
	return test::waitFor(
	    cores,
	    [&] {
		    ++gRound;
		    return predicate();
	    },
	    timeout);
}

std::shared_ptr<tessaron::Address> address(const std::string &text) {
	return Factory::get()->createAddress(text);
}

// Everything a core and its calls notify, in order: "created", "first", "last", "log", and per call
// "call <state>" (the call's listener) and "core <state>" (the core's).
class Recorder : public tessaron::CoreListener, public tessaron::CallListener {
public:
	static std::shared_ptr<Recorder> create() {
		auto recorder = std::make_shared<Recorder>();
		recorder->mSelf = recorder;
		return recorder;
	}
	void onCallCreated(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &call) override {
		calls.push_back(call);
		record(call.get(), "created");
		call->addListener(std::static_pointer_cast<tessaron::CallListener>(mSelf.lock()));
	}
	void onFirstCallStarted(const std::shared_ptr<Core> &) override {
		record(nullptr, "first");
	}
	void onLastCallEnded(const std::shared_ptr<Core> &) override {
		record(nullptr, "last");
	}
	void onCallLogUpdated(const std::shared_ptr<Core> &, const std::shared_ptr<CallLog> &log) override {
		logs.push_back(log);
		record(nullptr, "log");
	}
	void onStateChanged(const std::shared_ptr<Call> &call, State state, const std::string &message) override {
		record(call.get(), "call " + std::to_string(static_cast<int>(state)));
	}
	void onCallStateChanged(const std::shared_ptr<Core> &,
	                        const std::shared_ptr<Call> &call,
	                        State state,
	                        const std::string &message) override {
		record(call.get(), "core " + std::to_string(static_cast<int>(state)));
		states[call.get()].push_back(state);
		messages[call.get()].push_back(message);
		rounds[call.get()].push_back(gRound);
	}

	State last(const std::shared_ptr<Call> &call) {
		const auto &seen = states[call.get()];
		return seen.empty() ? State::Idle : seen.back();
	}
	// The round a state was notified in.
	int roundOf(const std::shared_ptr<Call> &call, State state) {
		const auto &seen = states[call.get()];
		for (size_t i = 0; i < seen.size(); ++i)
			if (seen[i] == state) return rounds[call.get()][i];
		return -1;
	}
	int count(const std::string &what) const {
		return static_cast<int>(
		    std::count_if(events.begin(), events.end(), [&](const auto &event) { return event.second == what; }));
	}

	std::vector<std::shared_ptr<Call>> calls;
	std::vector<std::shared_ptr<CallLog>> logs;
	std::vector<std::pair<Call *, std::string>> events;
	std::map<Call *, States> states;
	std::map<Call *, std::vector<std::string>> messages;
	std::map<Call *, std::vector<int>> rounds;

private:
	void record(Call *call, const std::string &what) {
		events.emplace_back(call, what);
	}
	std::weak_ptr<Recorder> mSelf;
};

// A core with an account and the recorder listening to it.
struct Phone {
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<Recorder> recorder = Recorder::create();
	std::shared_ptr<Account> account;

	Phone() = default;
	Phone(Phone &&) = default;
	// The calls keep their listener, which keeps them: it lets them go with the phone.
	~Phone() {
		if (recorder) recorder->calls.clear();
	}
	Core *operator->() const {
		return core->core().get();
	}
	Core *get() const {
		return core->core().get();
	}
	std::shared_ptr<Call> call(size_t index = 0) const {
		return index < recorder->calls.size() ? recorder->calls[index] : nullptr;
	}
};

Phone makePhone(const std::string &user, const std::string &extraConfig, const test::Kamailio *registrar) {
	Phone phone;
	phone.core =
	    std::make_unique<test::TestCore>("[sip]\ntransaction_timeout_ms=2000\ninvite_timeout_ms=3000\n" + extraConfig);
	phone->addListener(phone.recorder);
	EXPECT_EQ(phone->start(), 0);
	phone.account = registrar ? test::addAccount(*phone.get(), user, registrar->uri(), test::Kamailio::password(user))
	                          : test::addAccount(*phone.get(), user);
	EXPECT_TRUE(phone.account);
	if (registrar)
		EXPECT_TRUE(run({phone.get()}, [&] { return phone.account->getState() == tessaron::RegistrationState::Ok; }))
		    << registrar->log();
	return phone;
}

bool ringing(const Phone &phone) {
	return phone->impl().audio->sounds().looping();
}

class Calls : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	}
	Phone phone(const std::string &user, const std::string &extraConfig = "") {
		return makePhone(user, extraConfig, &kamailio);
	}
	std::shared_ptr<Call> dial(const Phone &from, const std::string &user) {
		return from->inviteAddressWithParams(address("sip:" + user + "@test.local"), from->createCallParams(nullptr));
	}

	test::TempDir services;
	test::Kamailio kamailio{services.path()};
};
} // namespace

TEST_F(Calls, AliceCallsBobWhoAnswersThenHangsUp) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	auto call = dial(alice, "bob");
	ASSERT_TRUE(call);
	EXPECT_EQ(call->getState(), State::OutgoingInit) << "set at once";
	EXPECT_EQ(alice->getCalls(), std::list<std::shared_ptr<Call>>{call});
	EXPECT_EQ(alice->getCallsNb(), 1);

	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
		return bob.call() && alice.recorder->last(call) == State::OutgoingRinging;
	})) << kamailio.log();
	auto incoming = bob.call();
	EXPECT_EQ(incoming->getState(), State::IncomingReceived);
	EXPECT_EQ(incoming->getDir(), Call::Dir::Incoming);
	EXPECT_EQ(incoming->getRemoteAddress()->asStringUriOnly(), "sip:alice@test.local");
	EXPECT_EQ(incoming->getToAddress()->asStringUriOnly(), "sip:bob@test.local");
	EXPECT_TRUE(ringing(bob)) << "the ringtone plays";
	EXPECT_TRUE(ringing(alice)) << "the ringback plays";
	EXPECT_FALSE(alice->getCurrentCall()) << "no session runs yet";

	EXPECT_EQ(incoming->accept(), 0);
	EXPECT_EQ(incoming->accept(), -1) << "accepted once";
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
		return alice.recorder->last(call) == State::StreamsRunning &&
		       bob.recorder->last(incoming) == State::StreamsRunning;
	}));
	EXPECT_EQ(alice.recorder->states[call.get()],
	          (States{State::OutgoingInit, State::OutgoingProgress, State::OutgoingRinging, State::Connected,
	                  State::StreamsRunning}));
	EXPECT_EQ(bob.recorder->states[incoming.get()],
	          (States{State::IncomingReceived, State::Connected, State::StreamsRunning}));
	EXPECT_FALSE(ringing(alice) || ringing(bob));

	// One object per call wherever it shows.
	EXPECT_EQ(alice.call(), call);
	EXPECT_EQ(alice->getCurrentCall(), call);
	EXPECT_EQ(bob->getCurrentCall(), incoming);
	EXPECT_EQ(alice->getCallByRemoteAddress2(address("sip:bob@test.local")), call);
	EXPECT_EQ(call->getCallLog(), call->getCallLog());
	// The INVITE was proxy-authenticated with the stored hash: one dialog, the same Call-ID on both sides.
	EXPECT_FALSE(call->getCallLog()->getCallId().empty());
	EXPECT_EQ(call->getCallLog()->getCallId(), incoming->getCallLog()->getCallId());
	EXPECT_EQ(call->impl().media.codec, "opus") << "first in both offers";
	EXPECT_EQ(incoming->impl().media.codec, "opus");
	EXPECT_TRUE(call->getCurrentParams()->audioEnabled());
	EXPECT_EQ(call->getCurrentParams()->getAudioDirection(), tessaron::MediaDirection::SendRecv);
	EXPECT_NE(call->getRemoteUserAgent().find("tessaron"), std::string::npos) << call->getRemoteUserAgent();
	EXPECT_NE(incoming->getRemoteUserAgent().find("tessaron"), std::string::npos);

	EXPECT_EQ(incoming->terminate(), 0);
	EXPECT_EQ(incoming->getState(), State::End) << "set at once";
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
		return alice.recorder->last(call) == State::Released && bob.recorder->last(incoming) == State::Released;
	}));
	for (const auto *phone : {&alice, &bob}) {
		const auto &item = phone->call();
		auto &recorder = *phone->recorder;
		EXPECT_LT(recorder.roundOf(item, State::End), recorder.roundOf(item, State::Released));
		// The order of the notifications: created, first started, each state to the call then to the core, the
		// log before Released, last ended after it.
		std::vector<std::string> expected = {"created", "first"};
		for (State state : recorder.states[item.get()]) {
			expected.push_back("call " + std::to_string(static_cast<int>(state)));
			expected.push_back("core " + std::to_string(static_cast<int>(state)));
			if (state == State::End) expected.push_back("log");
		}
		expected.push_back("last");
		std::vector<std::string> seen;
		for (const auto &event : recorder.events)
			seen.push_back(event.second);
		EXPECT_EQ(seen, expected);
		EXPECT_TRUE((*phone)->getCalls().empty());
		EXPECT_FALSE(item->getCore());
		EXPECT_EQ(item->terminate(), -1);
		// The log: the call's own object, stored, found again.
		const auto log = item->getCallLog();
		ASSERT_EQ(recorder.logs.size(), 1u);
		EXPECT_EQ(recorder.logs.front(), log);
		EXPECT_EQ((*phone)->getCallLogs(), std::list<std::shared_ptr<CallLog>>{log});
		EXPECT_EQ((*phone)->findCallLogFromCallId(log->getCallId()), log);
		EXPECT_EQ(log->getStatus(), Status::Success);
		EXPECT_EQ(log->getLocalAddress()->asStringUriOnly(),
		          phone->account->getParams()->getIdentityAddress()->asStringUriOnly());
	}
	EXPECT_EQ(call->getCallLog()->getDir(), Call::Dir::Outgoing);
	EXPECT_EQ(call->getCallLog()->getRemoteAddress()->asStringUriOnly(), "sip:bob@test.local");
	EXPECT_EQ(incoming->getCallLog()->getDir(), Call::Dir::Incoming);
	EXPECT_EQ(alice.recorder->messages[call.get()][5], "Call ended by the remote party");
}

TEST_F(Calls, AliceHoldsBobThenTakesHimUpAgain) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	auto call = dial(alice, "bob");
	ASSERT_TRUE(call);
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return bob.call() != nullptr; })) << kamailio.log();
	auto incoming = bob.call();
	EXPECT_EQ(call->pause(), -1) << "not established yet";
	ASSERT_EQ(incoming->accept(), 0);
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
		return alice.recorder->last(call) == State::StreamsRunning &&
		       bob.recorder->last(incoming) == State::StreamsRunning;
	}));

	ASSERT_EQ(call->pause(), 0);
	EXPECT_EQ(call->getState(), State::Pausing) << "set at once";
	EXPECT_EQ(call->resume(), -1) << "not paused yet";
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
		return alice.recorder->last(call) == State::Paused && bob.recorder->last(incoming) == State::PausedByRemote;
	}));
	EXPECT_EQ(call->getCurrentParams()->getAudioDirection(), tessaron::MediaDirection::SendOnly);
	EXPECT_EQ(incoming->getCurrentParams()->getAudioDirection(), tessaron::MediaDirection::RecvOnly);
	EXPECT_FALSE(alice->getCurrentCall()) << "no session runs while held";

	ASSERT_EQ(call->resume(), 0);
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
		return alice.recorder->last(call) == State::StreamsRunning &&
		       bob.recorder->last(incoming) == State::StreamsRunning;
	}));
	EXPECT_EQ(alice.recorder->states[call.get()],
	          (States{State::OutgoingInit, State::OutgoingProgress, State::OutgoingRinging, State::Connected,
	                  State::StreamsRunning, State::Pausing, State::Paused, State::Resuming, State::StreamsRunning}));
	EXPECT_EQ(call->getCurrentParams()->getAudioDirection(), tessaron::MediaDirection::SendRecv);
	EXPECT_EQ(alice->getCurrentCall(), call);

	EXPECT_EQ(call->terminate(), 0);
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
		return alice.recorder->last(call) == State::Released && bob.recorder->last(incoming) == State::Released;
	}));
}

TEST_F(Calls, ACallerWhoseNameHoldsQuotesAngleBracketsAndLineBreaksIsTakenByName) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	const std::string name = "Al<ice \"the\" \\ caller>";
	auto params = alice.account->getParams()->clone();
	auto identity = params->getIdentityAddress()->clone();
	// A line break would end the From header and start one of the name's own.
	identity->setDisplayName(name + "\r\nX-Injected: yes");
	params->setIdentityAddress(identity);
	ASSERT_EQ(alice.account->setParams(params), 0);
	ASSERT_TRUE(run({alice.get()}, [&] { return alice.account->getState() == tessaron::RegistrationState::Ok; }));

	auto call = dial(alice, "bob");
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
		return bob.call() || alice.recorder->last(call) == State::Released;
	})) << kamailio.log();
	ASSERT_TRUE(bob.call()) << alice.recorder->messages[call.get()].back();
	EXPECT_EQ(bob.call()->getRemoteAddress()->getDisplayName(), name + "  X-Injected: yes");
	EXPECT_EQ(bob.call()->getRemoteAddress()->asStringUriOnly(), "sip:alice@test.local");
	EXPECT_EQ(bob.call()->getRemoteParams()->getCustomHeader("X-Injected"), "");
	EXPECT_EQ(call->terminate(), 0);
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return bob.recorder->last(bob.call()) == State::Released; }));
}

TEST_F(Calls, DeclinedBusyCancelledAndUnansweredCallsAndTheirLogs) {
	auto alice = phone("alice");
	auto bob = phone("bob", "inc_timeout=2\nmax_calls=1\n");
	auto carol = phone("carol");
	const std::initializer_list<Core *> all = {alice.get(), bob.get(), carol.get()};
	auto waitEnded = [&](const Phone &phone, const std::shared_ptr<Call> &call) {
		return run(all, [&] { return phone.recorder->last(call) == State::Released; });
	};

	// Bob declines with 603: an error at the caller, Declined on both sides.
	auto declined = dial(alice, "bob");
	ASSERT_TRUE(run(all, [&] { return bob.call(0) != nullptr; }));
	auto error = Factory::get()->createErrorInfo();
	error->set("SIP", Reason::Declined, 603, "Decline", "");
	EXPECT_EQ(bob.call(0)->terminateWithErrorInfo(error), 0);
	ASSERT_TRUE(waitEnded(alice, declined));
	EXPECT_EQ(alice.recorder->states[declined.get()].end()[-2], State::Error);
	EXPECT_EQ(alice.recorder->messages[declined.get()].end()[-2], "Decline");
	EXPECT_EQ(declined->getReason(), Reason::Declined);
	EXPECT_EQ(declined->getErrorInfo()->getProtocolCode(), 603);
	EXPECT_EQ(declined->getCallLog()->getStatus(), Status::Declined);
	ASSERT_TRUE(waitEnded(bob, bob.call(0)));
	EXPECT_EQ(bob.call(0)->getCallLog()->getStatus(), Status::Declined);

	// While alice's call rings, bob takes no other (max_calls 1): carol gets Busy. Then alice gives up.
	auto cancelled = dial(alice, "bob");
	ASSERT_TRUE(run(all, [&] { return alice.recorder->last(cancelled) == State::OutgoingRinging; }));
	auto busy = dial(carol, "bob");
	ASSERT_TRUE(waitEnded(carol, busy));
	EXPECT_EQ(busy->getReason(), Reason::Busy);
	EXPECT_EQ(carol.recorder->messages[busy.get()].end()[-2], "Busy Here");
	EXPECT_EQ(busy->getCallLog()->getStatus(), Status::Declined);
	EXPECT_EQ(cancelled->terminate(), 0);
	ASSERT_TRUE(waitEnded(alice, cancelled));
	EXPECT_EQ(alice.recorder->states[cancelled.get()].end()[-2], State::End);
	EXPECT_EQ(cancelled->getCallLog()->getStatus(), Status::Aborted);
	ASSERT_TRUE(run(all, [&] { return bob.call(1) && bob.recorder->last(bob.call(1)) == State::Released; }));
	EXPECT_EQ(bob.recorder->messages[bob.call(1).get()].end()[-2], "Call missed");
	EXPECT_EQ(bob.call(1)->getCallLog()->getStatus(), Status::Missed);

	// Nobody answers: bob's phone gives up after inc_timeout with 480.
	auto unanswered = dial(alice, "bob");
	ASSERT_TRUE(waitEnded(alice, unanswered));
	EXPECT_EQ(unanswered->getReason(), Reason::TemporarilyUnavailable);
	EXPECT_EQ(alice.recorder->messages[unanswered.get()].end()[-2], "Temporarily Unavailable");
	EXPECT_EQ(unanswered->getCallLog()->getStatus(), Status::Aborted);
	ASSERT_TRUE(run(all, [&] { return bob.call(2) && bob.recorder->last(bob.call(2)) == State::Released; }));
	EXPECT_EQ(bob.call(2)->getCallLog()->getStatus(), Status::Missed);
	EXPECT_EQ(bob->getMissedCallsCount(), 2);
	EXPECT_EQ(bob.account->getMissedCallsCount(), 2);
	EXPECT_EQ(alice->getMissedCallsCount(), 0);

	// History between two addresses, newest first; a removed log is gone.
	const auto aliceIdentity = alice.account->getParams()->getIdentityAddress();
	auto history = alice->getCallHistory(address("sip:bob@test.local"), aliceIdentity);
	ASSERT_EQ(history.size(), 3u);
	EXPECT_EQ(history.front(), unanswered->getCallLog());
	EXPECT_EQ(history.back(), declined->getCallLog());
	EXPECT_TRUE(alice->getCallHistory(address("sip:carol@test.local"), aliceIdentity).empty());
	alice->removeCallLog(cancelled->getCallLog());
	EXPECT_EQ(alice->getCallHistory(address("sip:bob@test.local"), aliceIdentity),
	          (std::list<std::shared_ptr<CallLog>>{unanswered->getCallLog(), declined->getCallLog()}));
	EXPECT_EQ(alice.account->getCallLogs().size(), 2u);

	// The logs and the missed calls survive a restart; the counter goes back to 0 when reset.
	bob->stop();
	ASSERT_EQ(bob->start(), 0);
	EXPECT_EQ(bob->getMissedCallsCount(), 2);
	auto logs = bob->getCallLogs();
	ASSERT_EQ(logs.size(), 3u);
	EXPECT_EQ(logs.front()->getStatus(), Status::Missed);
	EXPECT_EQ(logs.back()->getStatus(), Status::Declined);
	EXPECT_EQ(logs.back()->getRemoteAddress()->asStringUriOnly(), "sip:alice@test.local");
	bob->resetMissedCallsCount();
	EXPECT_EQ(bob->getMissedCallsCount(), 0);
	bob->clearCallLogs();
	EXPECT_TRUE(bob->getCallLogs().empty());
}

namespace {
// A core with an account that does not register, reached at a known UDP port.
struct Standalone {
	Standalone() :
	    port(test::freePort()),
	    phone(makePhone("alice", "sip_udp_port=" + std::to_string(port) + "\ninvite_timeout_ms=500\n", nullptr)) {}
	int port;
	Phone phone;
	test::TempDir folder;
};
} // namespace

TEST(ScriptedPeers, CalleesRefusingOrAnsweringWithoutRegistrar) {
	Standalone alice;
	const struct {
		const char *scenario, *phrase;
		Reason reason;
		Status status;
	} refusals[] = {{"uas_busy.xml", "Busy Here", Reason::Busy, Status::Declined},
	                {"uas_decline.xml", "Decline", Reason::Declined, Status::Declined},
	                {"uas_no_answer.xml", "Request Timeout", Reason::NotAnswered, Status::Aborted}};
	for (const auto &refusal : refusals) {
		SCOPED_TRACE(refusal.scenario);
		test::Sipp callee(alice.folder.path(), refusal.scenario, "");
		auto call = alice.phone->invite(callee.uri("service"));
		ASSERT_TRUE(call);
		ASSERT_TRUE(run({alice.phone.get()}, [&] { return alice.phone.recorder->last(call) == State::Released; }))
		    << callee.log();
		const auto &states = alice.phone.recorder->states[call.get()];
		EXPECT_EQ(states, (States{State::OutgoingInit, State::OutgoingRinging, State::Error, State::Released}));
		EXPECT_EQ(alice.phone.recorder->messages[call.get()][2], refusal.phrase);
		EXPECT_EQ(call->getReason(), refusal.reason);
		EXPECT_EQ(call->getCallLog()->getStatus(), refusal.status);
		ASSERT_TRUE(run({alice.phone.get()}, [&] { return callee.finished(); }));
		EXPECT_EQ(callee.exitCode(), 0) << callee.log();
	}

	// Answered by a callee that checks our offer and prefers PCMA; we hang up.
	test::Sipp callee(alice.folder.path(), "uas_answer.xml", "");
	auto call = alice.phone->invite(callee.uri("service"));
	ASSERT_TRUE(call);
	ASSERT_TRUE(run({alice.phone.get()}, [&] { return alice.phone.recorder->last(call) == State::StreamsRunning; }))
	    << callee.log();
	EXPECT_EQ(call->impl().media.codec, "PCMA");
	EXPECT_EQ(call->impl().media.telephoneEvent, 101);
	EXPECT_EQ(call->getRemoteUserAgent(), "scripted-callee");
	EXPECT_EQ(call->getCallLog()->getFromAddress()->asStringUriOnly(), "sip:alice@test.local");
	EXPECT_EQ(call->terminate(), 0);
	ASSERT_TRUE(run({alice.phone.get()}, [&] { return callee.finished(); }));
	EXPECT_EQ(callee.exitCode(), 0) << callee.log();
	EXPECT_EQ(call->getCallLog()->getStatus(), Status::Success);
}

// An INVITE larger than 1,300 bytes to a UDP address goes over TCP to it (RFC 3261 18.1.1), and over UDP when
// nothing takes TCP there.
TEST(ScriptedPeers, LargeInvitesGoOverTcpWhereTheCalleeTakesIt) {
	Standalone alice;
	for (const char *transport : {"t1", "u1"}) {
		SCOPED_TRACE(transport);
		test::Sipp callee(alice.folder.path(), "uas_busy.xml", "", {"-t", transport});
		auto params = alice.phone->createCallParams(nullptr);
		params->addCustomHeader("X-Padding", std::string(2000, 'p'));
		auto call = alice.phone->inviteAddressWithParams(address(callee.uri("service")), params);
		ASSERT_TRUE(call);
		ASSERT_TRUE(run({alice.phone.get()}, [&] { return alice.phone.recorder->last(call) == State::Released; }))
		    << callee.log();
		EXPECT_EQ(call->getReason(), Reason::Busy);
		ASSERT_TRUE(run({alice.phone.get()}, [&] { return callee.finished(); }));
		EXPECT_EQ(callee.exitCode(), 0) << callee.log();
	}
}

TEST(ScriptedPeers, NoAccountDeadCalleeAndAnOfferWithoutCommonCodec) {
	// Without any account there is no identity to call from.
	test::TestCore lonely;
	ASSERT_EQ(lonely->start(), 0);
	EXPECT_FALSE(lonely->invite("sip:service@127.0.0.1:5999"));
	EXPECT_FALSE(lonely->inviteAddressWithParams(nullptr, nullptr));

	// Nothing answers the INVITE: given up after our own short time-out.
	Standalone alice;
	test::SilentUdpPort silent;
	auto call = alice.phone->invite("sip:nobody@127.0.0.1:" + std::to_string(silent.port()));
	ASSERT_TRUE(call);
	ASSERT_TRUE(run(
	    {alice.phone.get()}, [&] { return alice.phone.recorder->last(call) == State::Released; },
	    std::chrono::seconds(4)));
	EXPECT_EQ(call->getReason(), Reason::NoResponse);
	EXPECT_EQ(call->getCallLog()->getStatus(), Status::Aborted);

	// An offer with no codec of ours gets 488 and makes no call.
	test::Sipp caller(alice.folder.path(), "uac_unsupported_offer.xml", "127.0.0.1:" + std::to_string(alice.port),
	                  {"-s", "alice"});
	ASSERT_TRUE(run(
	    {alice.phone.get()}, [&] { return caller.finished(); }, std::chrono::seconds(10)));
	EXPECT_EQ(caller.exitCode(), 0) << caller.log();
	EXPECT_EQ(alice.phone.recorder->calls.size(), 1u);
}

} // namespace call_test
