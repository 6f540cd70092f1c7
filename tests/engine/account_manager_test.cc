// The account-manager service client against the stub service: creation chain, linking, devices, errors.
#include <gtest/gtest.h>

#include "auth/digest.hh"
#include "core/core-impl.hh"
#include "harness.hh"
#include "stub-server.hh"

namespace account_manager_test {

using tessaron::AccountDevice;
using tessaron::AccountManagerServicesRequest;
using tessaron::Dictionary;

namespace {
// One callback flattened into a value, so a test can judge it after the request is over. For an
// error, data holds the message and status its code; the other two kinds leave status at 0 and
// errors null.
struct Outcome {
	enum class Kind { Success, Error, Devices } kind;
	int status = 0;
	std::string data; // success data or error message
	std::shared_ptr<const Dictionary> errors;
	std::list<std::shared_ptr<AccountDevice>> devices;
};

// Appends every callback in order of arrival without filtering, so a request that reports twice
// leaves two entries, which run() then counts.
class Recorder : public tessaron::AccountManagerServicesRequestListener {
public:
	void onRequestSuccessful(const std::shared_ptr<const AccountManagerServicesRequest> &,
	                         const std::string &data) override {
		outcomes.push_back({Outcome::Kind::Success, 0, data, nullptr, {}});
	}
	void onRequestError(const std::shared_ptr<const AccountManagerServicesRequest> &,
	                    int status,
	                    const std::string &message,
	                    const std::shared_ptr<const Dictionary> &errors) override {
		outcomes.push_back({Outcome::Kind::Error, status, message, errors, {}});
	}
	void onDevicesListFetched(const std::shared_ptr<const AccountManagerServicesRequest> &,
	                          const std::list<std::shared_ptr<AccountDevice>> &devices) override {
		outcomes.push_back({Outcome::Kind::Devices, 0, "", nullptr, devices});
	}
	std::vector<Outcome> outcomes;
};

// Submits the request and waits for its one outcome, which never comes during submit().
Outcome run(test::TestCore &core, const std::shared_ptr<AccountManagerServicesRequest> &request) {
	auto recorder = std::make_shared<Recorder>();
	request->addListener(recorder);
	request->submit();
	EXPECT_TRUE(recorder->outcomes.empty());
	// The result of the wait is not used: after a time-out the list is still empty, and the size
	// check below reports it.
	test::waitFor(
	    {core.core().get()}, [&] { return !recorder->outcomes.empty(); }, std::chrono::seconds(15));
	// Turns the loop a little longer, so that a second callback for the same request would be
	// counted too.
	test::iterateFor({core.core().get()}, std::chrono::milliseconds(20));
	EXPECT_EQ(recorder->outcomes.size(), 1u);
	// The status -1 matches no expectation in these tests, so a request that timed out fails the
	// caller's comparisons instead of reading the front of an empty vector.
	return recorder->outcomes.empty() ? Outcome{Outcome::Kind::Error, -1, "no outcome", nullptr, {}}
	                                  : recorder->outcomes.front();
}

void expectSuccess(const Outcome &outcome, const std::string &data) {
	EXPECT_EQ(outcome.kind, Outcome::Kind::Success) << outcome.status << " " << outcome.data;
	EXPECT_EQ(outcome.data, data);
}

// An empty fields list demands a null dictionary, not an empty one. Otherwise the keys must match
// in order too, since std::list compares element by element.
void expectError(const Outcome &outcome, int status, const std::string &message, std::list<std::string> fields = {}) {
	EXPECT_EQ(outcome.kind, Outcome::Kind::Error) << outcome.data;
	EXPECT_EQ(outcome.status, status);
	EXPECT_EQ(outcome.data, message);
	if (fields.empty()) {
		EXPECT_EQ(outcome.errors, nullptr);
	} else {
		// A null dictionary ends this helper before the dereference below; the calling test itself
		// goes on.
		ASSERT_NE(outcome.errors, nullptr);
		EXPECT_EQ(outcome.errors->getKeys(), fields);
	}
}
} // namespace

// The steps share the state kept by the stub: the token made by one creates the account that the
// later ones link, list devices for and delete from. They cannot be reordered.
TEST(AccountManagerServices, CreatesLinksAndManagesAnAccount) {
	test::TempDir root;
	test::StubServer stub("stub_http.py", {"--root", root.path()});
	ASSERT_GT(stub.port(), 0);
	test::TestCore core;
	core->setAccountCreatorUrl(stub.url("/api"));
	EXPECT_EQ(core->getAccountCreatorUrl(), stub.url("/api"));
	ASSERT_EQ(core->start(), 0);
	auto services = core->createAccountManagerServices();
	services->setLanguage("fr");

	// Creation: request token, validation in the browser, creation token, account.
	auto tokenRequest = services->createGetAccountCreationRequestTokenRequest();
	EXPECT_EQ(tokenRequest->getType(), AccountManagerServicesRequest::Type::AccountCreationRequestToken);
	const auto requested = run(core, tokenRequest);
	ASSERT_EQ(requested.kind, Outcome::Kind::Success) << requested.data;
	// The service answers with a whole URL, and the token is what follows "/validate/" in it. The
	// prefix is checked first, because substr() would otherwise cut at a meaningless place.
	const std::string validationPrefix = stub.url("/validate/");
	ASSERT_EQ(requested.data.compare(0, validationPrefix.size(), validationPrefix), 0) << requested.data;
	const std::string requestToken = requested.data.substr(validationPrefix.size());

	// The same request object is submitted twice, before and after the validation, so a request
	// must stay usable after an error.
	auto consume = services->createGetAccountCreationTokenFromRequestTokenRequest(requestToken);
	expectError(run(core, consume), 404, "The request token is not validated yet.");
	std::optional<tessaron::HttpResponse> opened;
	// The core's own HTTP client plays the browser. Its callback writes to a local by reference,
	// so the test waits for the answer before it goes on.
	tessaron::HttpRequest browser;
	browser.url = requested.data;
	browser.onDone = [&](const tessaron::HttpResponse &response) { opened = response; };
	core->impl().http.submit(browser);
	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return opened.has_value(); }));
	ASSERT_EQ(opened->status, 200);
	const auto converted = run(core, consume);
	ASSERT_EQ(converted.kind, Outcome::Kind::Success) << converted.data;
	ASSERT_FALSE(converted.data.empty());

	expectSuccess(
	    run(core, services->createNewAccountUsingTokenRequest("alice", "s3cret-pw", "SHA-256", converted.data)),
	    "sip:alice@test.local");
	// The name is taken and the token is no good: one 422 names both fields, in this order.
	expectError(run(core, services->createNewAccountUsingTokenRequest("alice", "s3cret-pw", "SHA-256", "used")), 422,
	            "The given data was invalid.", {"username", "account_creation_token"});

	// Requests about the account answer the service's digest challenge with the account's credentials.
	const auto alice = tessaron::Address::parse("sip:alice@test.local");
	// With no auth info in the core the challenge cannot be answered, and the message says so. It
	// differs from the "Unauthenticated." at the end of the test, where wrong credentials are
	// held.
	expectError(run(core, services->createSendPhoneNumberLinkingCodeBySmsRequest(alice, "+33612345678")), 401,
	            "no credentials");
	// The core's auth info for the identity answers.
	auto factory = tessaron::Factory::get();
	core->addAuthInfo(factory->createAuthInfo("alice", "", "s3cret-pw", "", "", "test.local"));
	expectSuccess(run(core, services->createSendPhoneNumberLinkingCodeBySmsRequest(alice, "+33612345678")), "");
	// A wrong code does not use up the pending link: the right one is accepted just after.
	expectError(run(core, services->createLinkPhoneNumberToAccountUsingCodeRequest(alice, "0000")), 422,
	            "The given data was invalid.", {"code"});
	expectSuccess(run(core, services->createLinkPhoneNumberToAccountUsingCodeRequest(alice, "4242")), "+33612345678");
	expectError(run(core, services->createSendEmailLinkingCodeByEmailRequest(alice, "not-an-address")), 422,
	            "The given data was invalid.", {"email"});
	expectSuccess(run(core, services->createSendEmailLinkingCodeByEmailRequest(alice, "alice@example.org")), "");
	expectSuccess(run(core, services->createLinkEmailToAccountUsingCodeRequest(alice, "4242")), "alice@example.org");

	// The stored hash works as well as the password.
	core->clearAllAuthInfo();
	// The password is left empty, so only the hash can answer. An ha1 covers user, realm and
	// password together, hence the realm and the algorithm given with it must be those it was
	// computed for.
	core->addAuthInfo(factory->createAuthInfo("alice", "", "",
	                                          tessaron::digest::ha1("SHA-256", "alice", "test.local", "s3cret-pw"),
	                                          "test.local", "test.local", "SHA-256"));
	auto listed = run(core, services->createGetDevicesListRequest(alice));
	ASSERT_EQ(listed.kind, Outcome::Kind::Devices) << listed.data;
	ASSERT_EQ(listed.devices.size(), 2u);
	const auto desk = listed.devices.front(), laptop = listed.devices.back();
	EXPECT_EQ(desk->getUuid(), "desk-1");
	EXPECT_EQ(desk->getName(), "Desk");
	EXPECT_EQ(desk->getUserAgent(), "Orvane/1.0 (Linux)");
	EXPECT_EQ(desk->getLastUpdateTimestamp(), 1714558830);
	EXPECT_EQ(laptop->getUuid(), "lap/2");
	EXPECT_EQ(laptop->getLastUpdateTimestamp(), 1714558830);

	// The device whose identifier holds a slash is the one deleted: a client that put "lap/2"
	// unescaped in a URL path would miss it.
	expectSuccess(run(core, services->createDeleteDeviceRequest(alice, laptop)), "");
	// The device object outlives its entry at the service, so deleting it again is reported as the
	// service's 404.
	expectError(run(core, services->createDeleteDeviceRequest(alice, laptop)), 404, "No such device.");
	listed = run(core, services->createGetDevicesListRequest(alice));
	ASSERT_EQ(listed.devices.size(), 1u);
	EXPECT_EQ(listed.devices.front()->getUuid(), "desk-1");

	// Wrong credentials are not retried.
	core->clearAllAuthInfo();
	core->addAuthInfo(factory->createAuthInfo("alice", "", "wrong", "", "", "test.local"));
	expectError(run(core, services->createGetDevicesListRequest(alice)), 401, "Unauthenticated.");
}

// Failures without any HTTP answer carry status 0, and still reach the listener after submit()
// like the others, as run() checks.
TEST(AccountManagerServices, ReportsMissingOrUnreachableServices) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto services = core->createAccountManagerServices();
	const auto alice = tessaron::Address::parse("sip:alice@test.local");

	expectError(run(core, services->createGetAccountCreationRequestTokenRequest()), 0,
	            "no account-manager service URL configured (account_creator/url)");
	// Plain http is refused for this host, while the loopback address below passes the check and
	// fails only on connecting. The services object was made before any URL was set, so it must
	// take the current one for each request.
	core->setAccountCreatorUrl("http://accounts.example.org/api/");
	expectError(run(core, services->createGetAccountCreationRequestTokenRequest()), 0,
	            "the account-manager service URL must use https");
	core->setAccountCreatorUrl("http://127.0.0.1:1/api/");
	const auto unreachable = run(core, services->createGetDevicesListRequest(alice));
	EXPECT_EQ(unreachable.kind, Outcome::Kind::Error);
	EXPECT_EQ(unreachable.status, 0);
	// The wording of a connection failure is not fixed here; only the address has to appear in it.
	EXPECT_NE(unreachable.data.find("127.0.0.1"), std::string::npos) << unreachable.data;
	// The missing device is noticed before the unreachable service is tried, otherwise the message
	// would be the connection failure.
	expectError(run(core, services->createDeleteDeviceRequest(alice, nullptr)), 0, "no device given");
}

} // namespace account_manager_test
