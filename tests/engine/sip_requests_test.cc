// Requests sent straight to a registered phone by a plain sender, over UDP and over TCP: a malformed one is
// refused with 400 and its fault, before anything else is answered; a CANCEL of no transaction gets 481; none
// of them makes a call.
#include <gtest/gtest.h>

#include <sstream>

#include "child-process.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "ports.hh"
#include "test-paths.hh"

using tessaron::Factory;
using tessaron::RegistrationState;

namespace {

// Header lines to change in a well-formed request: a value replaces the header, an empty one removes it.
using Edits = std::vector<std::pair<std::string, std::string>>;

// A request to alice at the phone, in the sender's notation ("[via]", "[call]", "[local]").
std::string request(const std::string &method, int port, const Edits &edits = {}) {
	std::vector<std::pair<std::string, std::string>> headers = {{"Via", ""}, // the sender's own, written "[via]"
	                                                            {"From", "<sip:tester@sender.invalid>;tag=sender"},
	                                                            {"To", "<sip:alice@test.local>"},
	                                                            {"Call-ID", "[call]"},
	                                                            {"CSeq", "1 " + method},
	                                                            {"Max-Forwards", "70"},
	                                                            {"Contact", "<sip:tester@[local]>"},
	                                                            {"Content-Length", "0"}};
	std::string text = method + " sip:alice@127.0.0.1:" + std::to_string(port) + " SIP/2.0\n";
	for (const auto &header : headers) {
		std::string line = header.first == "Via" ? "[via]" : header.first + ": " + header.second;
		for (const auto &edit : edits)
			if (edit.first == header.first) line = edit.second.empty() ? "" : header.first + ": " + edit.second;
		if (!line.empty()) text += line + "\n";
	}
	return text + "\n";
}

struct Case {
	std::string name;
	std::string request;
	std::string answers; // what the sender saw, e.g. "180 Ringing | 200 OK"
};

std::vector<Case> cases(int port) {
	return {
	    {"well-formed OPTIONS", request("OPTIONS", port), "200 OK"},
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
	std::vector<std::string> argv = {"python3", TESTS_SOURCE_DIR "/fixtures/sip_sender.py", transport, "127.0.0.1",
	                                 std::to_string(port)};
	for (const auto &entry : table)
		argv.push_back(entry.request);
	const std::string output = services.file("sender-" + transport + ".log");
	test::ChildProcess sender(argv, output);
	int status = -1;
	ASSERT_TRUE(test::waitFor(
	    {core.core().get()}, [&] { return sender.wait(std::chrono::milliseconds(0), status); },
	    std::chrono::seconds(60)));
	ASSERT_EQ(status, 0) << test::logText(output);

	std::istringstream lines(test::logText(output));
	for (const auto &entry : table) {
		std::string answers;
		std::getline(lines, answers);
		EXPECT_EQ(answers, entry.answers) << entry.name;
	}
	EXPECT_EQ(core->getCallsNb(), 0);
	EXPECT_TRUE(core->getCallLogs().empty());
}

INSTANTIATE_TEST_SUITE_P(OverEachTransport, SipRequests, ::testing::Values("udp", "tcp"));

} // namespace
