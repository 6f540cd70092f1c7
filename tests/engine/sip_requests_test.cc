// Requests sent straight to a registered phone by a plain sender, over UDP and over TCP: a malformed one is
// refused with 400 and its fault, before anything else is answered; a CANCEL of no transaction gets 481; none
// of them makes a call. A stranger (another address of the loopback network) reaches a registered account through
// its registrar only: straight to the phone, with whatever From, it is refused and nothing is kept or started,
// unless the phone takes direct calls; it cannot end or redirect a call whose Call-ID it knows. The presence agent
// takes subscriptions from the user's contacts alone, and a bounded number of them.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>

#include "account/account-service.hh"
#include "child-process.hh"
#include "conference/icalendar.hh"
#include "core/core-impl.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "ports.hh"
#include "test-paths.hh"
#include "udp-stub-server.hh"

namespace sip_requests_test {

using tessaron::Call;
using tessaron::Factory;
using tessaron::RegistrationState;

namespace {

// Header lines to change in a well-formed request: a value replaces the header, an empty one removes it.
using Edits = std::vector<std::pair<std::string, std::string>>;

// A request to user at the phone, in the sender's notation ("[via]", "[call]", "[local]"), with extra header lines
// and a body.
std::string request(const std::string &method,
                    int port,
                    const Edits &edits = {},
                    const std::string &user = "alice",
                    const std::string &extra = "",
                    const std::string &body = "") {
	std::vector<std::pair<std::string, std::string>> headers = {{"Via", ""}, // the sender's own, written "[via]"
	                                                            {"From", "<sip:tester@sender.invalid>;tag=sender"},
	                                                            {"To", "<sip:alice@test.local>"},
	                                                            {"Call-ID", "[call]"},
	                                                            {"CSeq", "1 " + method},
	                                                            {"Max-Forwards", "70"},
	                                                            {"Contact", "<sip:tester@[local]>"},
	                                                            {"Content-Length", std::to_string(body.size())}};
	std::string text = method + " sip:" + user + "@127.0.0.1:" + std::to_string(port) + " SIP/2.0\n";
	for (const auto &header : headers) {
		std::string line = header.first == "Via" ? "[via]" : header.first + ": " + header.second;
		for (const auto &edit : edits)
			if (edit.first == header.first) line = edit.second.empty() ? "" : header.first + ": " + edit.second;
		if (!line.empty()) text += line + "\n";
	}
	return text + extra + "\n" + body;
}

// What the sender (bound to source) got for each request sent to the phone's port: a line each, as
// fixtures/sip_sender.py writes them.
std::vector<std::string> send(tessaron::Core *core,
                              const test::TempDir &folder,
                              const std::string &source,
                              const std::string &transport,
                              int port,
                              const std::vector<std::string> &requests) {
	std::vector<std::string> argv = {
	    "python3",           TESTS_SOURCE_DIR "/fixtures/sip_sender.py", "--bind", source, transport, "127.0.0.1",
	    std::to_string(port)};
	argv.insert(argv.end(), requests.begin(), requests.end());
	const std::string output = folder.file("sender-" + transport + ".log");
	test::ChildProcess sender(argv, output);
	int status = -1;
	const bool ended = test::waitFor(
	    {core}, [&] { return sender.wait(std::chrono::milliseconds(0), status); }, std::chrono::seconds(90));
	EXPECT_TRUE(ended && status == 0) << test::logText(output);
	std::vector<std::string> answers;
	std::istringstream lines(test::logText(output));
	for (std::string line; std::getline(lines, line);)
		answers.push_back(line);
	answers.resize(requests.size());
	return answers;
}

struct Case {
	std::string name;
	std::string request;
	std::string answers; // what the sender saw, e.g. "180 Ringing | 200 OK"
};

std::vector<Case> cases(int port) {
	return {
	    {"well-formed OPTIONS, not through the registrar", request("OPTIONS", port), "403 Forbidden"},
	    {"INVITE without To", request("INVITE", port, {{"To", ""}}), "400 Missing To header"},
	    {"INVITE without From", request("INVITE", port, {{"From", ""}}), "400 Missing From header"},
	    {"INVITE without Call-ID", request("INVITE", port, {{"Call-ID", ""}}), "400 Missing Call-ID header"},
	    {"INVITE without CSeq", request("INVITE", port, {{"CSeq", ""}}), "400 Missing CSeq header"},
	    {"INVITE without Via", request("INVITE", port, {{"Via", ""}}), "400 Missing Via header"},
	    {"OPTIONS without Call-ID", request("OPTIONS", port, {{"Call-ID", ""}}), "400 Missing Call-ID header"},
	    {"INVITE whose From has no tag", request("INVITE", port, {{"From", "<sip:tester@sender.invalid>"}}),
	     "400 Missing From tag"},
	    {"INVITE with the CSeq of an OPTIONS", request("INVITE", port, {{"CSeq", "1 OPTIONS"}}),
	     "400 CSeq method does not match the request"},
	    {"CSeq number of 2^31", request("INVITE", port, {{"CSeq", "2147483648 INVITE"}}),
	     "400 CSeq number out of range"},
	    {"CSeq number past 2^32", request("MESSAGE", port, {{"CSeq", "4294967297 MESSAGE"}}),
	     "400 CSeq number out of range"},
	    {"Max-Forwards of 256", request("INVITE", port, {{"Max-Forwards", "256"}}), "400 Max-Forwards out of range"},
	    {"Max-Forwards not a number", request("OPTIONS", port, {{"Max-Forwards", "x"}}),
	     "400 Max-Forwards out of range"},
	    {"wildcard Contact in an INVITE", request("INVITE", port, {{"Contact", "*"}}),
	     "400 Wildcard Contact outside REGISTER"},
	    {"CANCEL of no transaction", request("CANCEL", port), "481 Call/Transaction Does Not Exist"},
	};
}

class SipRequests : public ::testing::TestWithParam<std::string> {
protected:
	void SetUp() override {
		ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	}
	test::TempDir services;
	test::Kamailio kamailio{services.path()};
};

TEST_P(SipRequests, MalformedAndStrayRequestsGetTheirAnswerAndMakeNoCall) {
	const std::string transport = GetParam();
	const int port = test::freePort();
	test::TestCore core("[sip]\nsip_udp_port=" + std::to_string(port) + "\nsip_tcp_port=" + std::to_string(port) +
	                    "\n");
	ASSERT_EQ(core->start(), 0);
	auto params = core->createAccountParams();
	params->setIdentityAddress(Factory::get()->createAddress("sip:alice@test.local"));
	params->setServerAddress(Factory::get()->createAddress(kamailio.uri()));
	core->addAuthInfo(
	    Factory::get()->createAuthInfo("alice", "", test::Kamailio::password("alice"), "", "", test::Kamailio::kRealm));
	auto alice = core->createAccount(params);
	ASSERT_EQ(core->addAccount(alice), 0);
	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return alice->getState() == RegistrationState::Ok; }));

	const auto table = cases(port);
	std::vector<std::string> requests;
	for (const auto &entry : table)
		requests.push_back(entry.request);
	const auto answers = send(core.core().get(), services, "127.0.0.1", transport, port, requests);
	for (size_t i = 0; i < table.size(); ++i)
		EXPECT_EQ(answers[i], table[i].answers) << table[i].name;
	EXPECT_EQ(core->getCallsNb(), 0);
	EXPECT_TRUE(core->getCallLogs().empty());
}

INSTANTIATE_TEST_SUITE_P(OverEachTransport, SipRequests, ::testing::Values("udp", "tcp"));

} // namespace

namespace {
// A STUN server that never answers: how many requests reached it.
struct SilentStunServer {
	std::atomic<int> requests{0};
	test::UdpStubServer server{
	    [this](const std::vector<uint8_t> &, const test::UdpStubServer::Reply &) { ++requests; }};
};

// A phone whose account alice is registered at the registrar, its calls reached through a STUN server.
struct RegisteredPhone {
	RegisteredPhone(const test::Kamailio &kamailio, int port, const std::string &stunServer, const std::string &extra) :
	    core("[sip]\nsip_udp_port=" + std::to_string(port) + "\n" + extra) {
		EXPECT_EQ(core->start(), 0);
		account = test::addAccount(*core.core(), "alice", kamailio.uri(), test::Kamailio::password("alice"));
		auto params = account->getParams()->clone();
		auto policy = std::make_shared<tessaron::NatPolicy>("stun");
		policy->enableStun(true);
		policy->setStunServer(stunServer);
		params->setNatPolicy(policy);
		EXPECT_EQ(account->setParams(params), 0);
		EXPECT_TRUE(test::waitFor({core.core().get()}, [&] { return account->getState() == RegistrationState::Ok; }))
		    << kamailio.log();
	}
	// The user part of the Contact it registered.
	std::string contactUser() const {
		return account->getContactAddress() ? account->getContactAddress()->getUsername() : "";
	}
	test::TestCore core;
	std::shared_ptr<tessaron::Account> account;
};

const char *const kStranger = "127.0.0.2";
} // namespace

TEST(Strangers, RequestsStraightToARegisteredPhoneAreRefusedUnlessItTakesDirectCalls) {
	test::TempDir services;
	test::Kamailio kamailio(services.path());
	ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	SilentStunServer stun;
	const std::string stunServer = "127.0.0.1:" + std::to_string(stun.server.port());
	test::LogCapture logs;
	const int port = test::freePort();
	RegisteredPhone phone(kamailio, port, stunServer, "");
	const std::string token = phone.contactUser();
	EXPECT_GE(token.size(), 32u) << "a Contact user nobody guesses";

	tessaron::icalendar::Event cancellation;
	cancellation.uid = "review-1";
	cancellation.sequence = 1;
	cancellation.organizer = "sip:bob@test.local";
	cancellation.start = 1773304200;
	cancellation.cancel = true;
	const Edits fromBob = {{"From", "<sip:bob@test.local>;tag=forged"}};
	const struct {
		const char *name;
		std::string request;
	} cases[] = {
	    {"an INVITE to the identity's user", request("INVITE", port, fromBob)},
	    {"an INVITE to the Contact registered, from elsewhere", request("INVITE", port, fromBob, token)},
	    {"a MESSAGE", request("MESSAGE", port, fromBob, token, "Content-Type: text/plain\n", "I am bob")},
	    {"a meeting cancellation in its organizer's name",
	     request("MESSAGE", port, fromBob, token, "Content-Type: text/calendar\n",
	             tessaron::icalendar::write(cancellation))},
	    {"a presence subscription", request("SUBSCRIBE", port, fromBob, token, "Event: presence\nExpires: 600\n")},
	};
	std::vector<std::string> requests;
	for (const auto &c : cases)
		requests.push_back(c.request);
	const auto answers = send(phone.core.core().get(), services, kStranger, "udp", port, requests);
	for (size_t i = 0; i < requests.size(); ++i)
		EXPECT_EQ(answers[i], "403 Forbidden") << cases[i].name;
	test::iterateFor({phone.core.core().get()}, std::chrono::milliseconds(200));
	EXPECT_EQ(phone.core->getCallsNb(), 0);
	EXPECT_TRUE(phone.core->getCallLogs().empty());
	EXPECT_TRUE(phone.core->getChatRooms().empty());
	EXPECT_EQ(phone.core.core()->impl().accounts->presenceAgent().subscriberCount(), 0u);
	EXPECT_EQ(stun.requests, 0) << "no STUN or TURN for a refused call";
	// One line for the stranger's refusals, not one each.
	EXPECT_EQ(logs.count(tessaron::LogLevel::Warning, "did not come through the account's server"), 1)
	    << logs.text(tessaron::LogLevel::Warning);

	// A phone that takes direct calls rings for the stranger's. A MESSAGE forked to two of its bindings (one
	// naming its Contact user, one its identity's user) is one message.
	const int directPort = test::freePort();
	RegisteredPhone direct(kamailio, directPort, stunServer, "accept_direct_calls=1\n");
	const Edits forked = {{"From", "<sip:bob@test.local>;tag=forked"}, {"Call-ID", "forked@sender.invalid"}};
	const auto rang =
	    send(direct.core.core().get(), services, kStranger, "udp", directPort,
	         {request("INVITE", directPort, fromBob),
	          request("MESSAGE", directPort, forked, direct.contactUser(), "Content-Type: text/plain\n", "once"),
	          request("MESSAGE", directPort, forked, "alice", "Content-Type: text/plain\n", "once")});
	EXPECT_NE(rang[0].find("180 Ringing"), std::string::npos) << rang[0];
	EXPECT_EQ(direct.core->getCallsNb(), 1);
	EXPECT_EQ(rang[1], "200 OK");
	EXPECT_EQ(rang[2], "200 OK");
	ASSERT_TRUE(test::waitFor({direct.core.core().get()}, [&] { return direct.core->getChatRooms().size() == 1; }));
	test::iterateFor({direct.core.core().get()}, std::chrono::milliseconds(200));
	EXPECT_EQ(direct.core->getChatRooms().front()->getHistorySize(), 1) << "a forked MESSAGE is stored once";
}

// Bob calls alice through the registrar; a stranger who learnt the Call-ID sends alice a CANCEL that says the call
// was answered elsewhere, and bob a redirect: neither call changes, and bob's own CANCEL leaves a missed call.
TEST(Strangers, AForgedCancelOrRedirectWithAKnownCallIdChangesNothing) {
	test::TempDir services;
	test::Kamailio kamailio(services.path());
	ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	const int alicePort = test::freePort(), bobPort = test::freePort();
	// The call rings for as long as the test takes, however slowly the senders start.
	test::TestCore alice("[sip]\nsip_udp_port=" + std::to_string(alicePort) + "\ninc_timeout=3600\n");
	test::TestCore bob("[sip]\nsip_udp_port=" + std::to_string(bobPort) + "\nfollow_redirects=0\n");
	ASSERT_EQ(alice->start(), 0);
	ASSERT_EQ(bob->start(), 0);
	auto aliceAccount = test::addAccount(*alice.core(), "alice", kamailio.uri(), test::Kamailio::password("alice"));
	auto bobAccount = test::addAccount(*bob.core(), "bob", kamailio.uri(), test::Kamailio::password("bob"));
	auto both = [&](const std::function<bool()> &predicate) {
		return test::waitFor({alice.core().get(), bob.core().get()}, predicate, std::chrono::seconds(30));
	};
	ASSERT_TRUE(both([&] {
		return aliceAccount->getState() == RegistrationState::Ok && bobAccount->getState() == RegistrationState::Ok;
	})) << kamailio.log();
	auto outgoing = bob->invite("sip:alice@test.local");
	ASSERT_TRUE(outgoing);
	ASSERT_TRUE(both([&] {
		return alice->getCallsNb() == 1 && alice->getCalls().front()->getState() == Call::State::IncomingReceived &&
		       outgoing->getState() == Call::State::OutgoingRinging;
	})) << kamailio.log();
	auto incoming = alice->getCalls().front();
	const std::string callId = incoming->getCallLog()->getCallId();

	const std::string cancel = request("CANCEL", alicePort, {{"Call-ID", callId}}, "alice",
	                                   "Reason: SIP;cause=200;text=\"Call completed elsewhere\"\n");
	const std::string redirect = "SIP/2.0 302 Moved Temporarily\n[via]\nFrom: <sip:bob@test.local>;tag=x\n"
	                             "To: <sip:alice@test.local>;tag=y\nCall-ID: " +
	                             outgoing->getCallLog()->getCallId() +
	                             "\nCSeq: 2 INVITE\nContact: <sip:elsewhere@127.0.0.2>\nContent-Length: 0\n\n";
	EXPECT_EQ(send(alice.core().get(), services, kStranger, "udp", alicePort, {cancel})[0],
	          "481 Call/Transaction Does Not Exist");
	send(bob.core().get(), services, kStranger, "udp", bobPort, {redirect});
	test::iterateFor({alice.core().get(), bob.core().get()}, std::chrono::milliseconds(300));
	EXPECT_EQ(incoming->getState(), Call::State::IncomingReceived);
	EXPECT_EQ(outgoing->getState(), Call::State::OutgoingRinging);

	EXPECT_EQ(outgoing->terminate(), 0);
	ASSERT_TRUE(both([&] { return incoming->getState() == Call::State::Released; }));
	EXPECT_EQ(incoming->getCallLog()->getStatus(), Call::Status::Missed);
}

// Alice's phone answers presence subscriptions for her (no registrar): a thousand strangers are refused, and her
// contact bob holds three subscriptions at most.
TEST(Strangers, PresenceIsForContactsAndItsSubscribersAreBounded) {
	test::TempDir services;
	test::LogCapture logs;
	const int port = test::freePort();
	test::TestCore core("[sip]\nsip_udp_port=" + std::to_string(port) + "\npresence_max_subscribers=3\n");
	ASSERT_EQ(core->start(), 0);
	test::addAccount(*core.core(), "alice");
	auto list = core->createFriendList();
	list->setDisplayName("app_friends");
	core->addFriendList(list);
	auto bob = core->createFriend();
	bob->setName("Bob");
	bob->addAddress(Factory::get()->createAddress("sip:bob@test.local"));
	ASSERT_EQ(list->addFriend(bob), tessaron::FriendList::Status::OK);
	test::iterateFor({core.core().get()}, std::chrono::milliseconds(100));

	const std::string subscribe = "Event: presence\nExpires: 600\n";
	std::vector<std::string> requests;
	for (int i = 0; i < 1000; ++i)
		requests.push_back(
		    request("SUBSCRIBE", port,
		            {{"From", "<sip:stranger" + std::to_string(i) + "@sender.invalid>;tag=s" + std::to_string(i)}},
		            "alice", subscribe));
	for (int i = 0; i < 5; ++i)
		requests.push_back(request("SUBSCRIBE", port, {{"From", "<sip:bob@test.local>;tag=b" + std::to_string(i)}},
		                           "alice", subscribe));
	const auto answers = send(core.core().get(), services, "127.0.0.1", "udp", port, requests);
	EXPECT_EQ(std::count(answers.begin(), answers.begin() + 1000, "403 Forbidden"), 1000);
	EXPECT_EQ(
	    std::vector<std::string>(answers.begin() + 1000, answers.end()),
	    (std::vector<std::string>{"200 OK", "200 OK", "200 OK", "503 Service Unavailable", "503 Service Unavailable"}));
	EXPECT_EQ(core.core()->impl().accounts->presenceAgent().subscriberCount(), 3u);
	EXPECT_LE(logs.count(tessaron::LogLevel::Warning, "who is not a contact"), 1);
}

// A stored contact may subscribe by its SIP address as the contact list holds it: the host in any case, the user
// part as written.
TEST(Strangers, PresenceKnowsAStoredContactByItsAddress) {
	test::TempDir services;
	const int port = test::freePort();
	test::TestCore core("[sip]\nsip_udp_port=" + std::to_string(port) + "\n");
	ASSERT_EQ(core->start(), 0);
	test::addAccount(*core.core(), "alice");
	auto list = core->createFriendList();
	list->setDisplayName("app_friends");
	core->addFriendList(list);
	for (const std::string address : {"sip:Carol@Test.LOCAL", "sip:dave@Example.ORG"}) {
		auto contact = core->createFriend();
		contact->setName(address);
		contact->addAddress(Factory::get()->createAddress(address));
		ASSERT_EQ(list->addFriend(contact), tessaron::FriendList::Status::OK);
	}
	test::iterateFor({core.core().get()}, std::chrono::milliseconds(100));

	const std::vector<std::pair<std::string, std::string>> cases = {{"sip:Carol@test.local", "200 OK"},
	                                                                {"sip:carol@test.local", "403 Forbidden"},
	                                                                {"sip:dave@example.org", "200 OK"},
	                                                                {"sip:dave@example.net", "403 Forbidden"}};
	std::vector<std::string> requests, expected;
	for (size_t i = 0; i < cases.size(); ++i) {
		requests.push_back(request("SUBSCRIBE", port, {{"From", "<" + cases[i].first + ">;tag=w" + std::to_string(i)}},
		                           "alice", "Event: presence\nExpires: 600\n"));
		expected.push_back(cases[i].second);
	}
	EXPECT_EQ(send(core.core().get(), services, "127.0.0.1", "udp", port, requests), expected);
}

} // namespace sip_requests_test
