// Fuzz target of the JSON answers of the account-manager service: the input as the body of a success and of a
// refusal to every kind of request, read as the requests read them, and as a JSON tree walked through.
#include <tessaron/account-manager-services.hh>
#include <tessaron/address.hh>
#include <tessaron/core.hh>

#include "accountmgr/request-impl.hh"
#include "fuzz-input.hh"
#include "net/http-worker.hh"
#include "util/json.hh"

using namespace tessaron;

namespace {
void walk(const Json &value, int depth) {
	fuzz::check(depth <= 101, "a JSON tree is no deeper than the reader allows");
	value.asString();
	value.asNumber();
	for (const auto &item : value.items())
		walk(item, depth + 1);
	for (const auto &[name, member] : value.members())
		walk(member, depth + 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	HttpResponse response;
	response.body.assign(reinterpret_cast<const char *>(data), size);
	if (const auto json = Json::parse(response.body)) walk(*json, 0);

	const auto services = fuzz::engineCore().createAccountManagerServices();
	const auto identity = Address::parse("sip:alice@example.org");
	const std::shared_ptr<AccountManagerServicesRequest> requests[] = {
	    services->createGetAccountCreationRequestTokenRequest(),
	    services->createGetAccountCreationTokenFromRequestTokenRequest("token"),
	    services->createNewAccountUsingTokenRequest("alice", "secret", "MD5", "token"),
	    services->createLinkPhoneNumberToAccountUsingCodeRequest(identity, "1234"),
	    services->createLinkEmailToAccountUsingCodeRequest(identity, "1234"),
	    services->createGetDevicesListRequest(identity)};
	for (const auto &request : requests)
		for (const int status : {200, 400}) {
			response.status = status;
			request->impl().answer(request, "https://example.org/api/", response, true);
		}
	return 0;
}
