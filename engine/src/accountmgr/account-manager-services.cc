/*
 * Builds the requests to the account-manager service without sending them. The public create
 * methods choose the type, HTTP method, path and JSON body and pass them to create(), which fills
 * the request's implementation side; the caller then submits the result. The type matters beyond
 * naming, because it decides which field of the answer the listener receives.
 */
#include <tessaron/account-manager-services.hh>

#include <tessaron/address.hh>

#include "accountmgr/request-impl.hh"
#include "net/url.hh"
#include "util/json.hh"

namespace tessaron {

using Type = AccountManagerServicesRequest::Type;

AccountManagerServices::AccountManagerServices(const std::shared_ptr<Core> &core) : mCore(core) {}

// Requests about an existing account pass its identity, which is sent as the From header and used
// to pick credentials. Account creation passes null, and a 401 is then reported as an error
// instead of being answered.
std::shared_ptr<AccountManagerServicesRequest>
AccountManagerServices::create(Type type,
                               const std::string &method,
                               const std::string &path,
                               const std::string &body,
                               const std::shared_ptr<const Address> &identity) {
	auto impl = std::make_unique<AccountManagerServicesRequest::Impl>();
	impl->core = mCore;
	impl->type = type;
	impl->method = method;
	impl->path = path;
	impl->body = body;
	// Copied now, so a later setLanguage() affects requests created after it and not this one.
	impl->language = mLanguage;
	// A clone keeps the request on the address it was created for, even if the caller changes the
	// original before submit().
	impl->identity = identity ? identity->clone() : nullptr;
	return std::make_shared<AccountManagerServicesRequest>(std::move(impl));
}

std::shared_ptr<AccountManagerServicesRequest> AccountManagerServices::createGetAccountCreationRequestTokenRequest() {
	// The body is an empty JSON object instead of nothing, so that send() adds the JSON content
	// type.
	return create(Type::AccountCreationRequestToken, "POST", "account_creation_request_tokens", "{}", nullptr);
}

std::shared_ptr<AccountManagerServicesRequest>
AccountManagerServices::createGetAccountCreationTokenFromRequestTokenRequest(const std::string &requestToken) {
	// The request token is exchanged here for the creation token that
	// createNewAccountUsingTokenRequest() takes.
	return create(Type::AccountCreationTokenFromAccountCreationRequestToken, "POST", "account_creation_tokens/consume",
	              Json::object({{"request_token", requestToken}}), nullptr);
}

std::shared_ptr<AccountManagerServicesRequest> AccountManagerServices::createNewAccountUsingTokenRequest(
    const std::string &username, const std::string &password, const std::string &algorithm, const std::string &token) {
	// On success the listener gets the SIP address put together from the username and domain in
	// the answer, not from the values given here.
	return create(Type::CreateAccountUsingToken, "POST", "accounts/with-token",
	              Json::object({{"username", username},
	                            {"password", password},
	                            {"algorithm", algorithm},
	                            {"account_creation_token", token}}),
	              nullptr);
}

std::shared_ptr<AccountManagerServicesRequest>
AccountManagerServices::createSendPhoneNumberLinkingCodeBySmsRequest(const std::shared_ptr<const Address> &sipIdentity,
                                                                     const std::string &phoneNumber) {
	return create(Type::SendPhoneNumberLinkingCodeBySms, "POST", "accounts/me/phone/request",
	              Json::object({{"phone", phoneNumber}}), sipIdentity);
}

std::shared_ptr<AccountManagerServicesRequest> AccountManagerServices::createLinkPhoneNumberToAccountUsingCodeRequest(
    const std::shared_ptr<const Address> &sipIdentity, const std::string &code) {
	// Just the code is sent, without the phone number; on success the listener gets the number
	// from the answer.
	return create(Type::LinkPhoneNumberUsingCode, "POST", "accounts/me/phone", Json::object({{"code", code}}),
	              sipIdentity);
}

std::shared_ptr<AccountManagerServicesRequest>
AccountManagerServices::createSendEmailLinkingCodeByEmailRequest(const std::shared_ptr<const Address> &sipIdentity,
                                                                 const std::string &emailAddress) {
	return create(Type::SendEmailLinkingCodeByEmail, "POST", "accounts/me/email/request",
	              Json::object({{"email", emailAddress}}), sipIdentity);
}

std::shared_ptr<AccountManagerServicesRequest>
AccountManagerServices::createLinkEmailToAccountUsingCodeRequest(const std::shared_ptr<const Address> &sipIdentity,
                                                                 const std::string &code) {
	return create(Type::LinkEmailUsingCode, "POST", "accounts/me/email", Json::object({{"code", code}}), sipIdentity);
}

std::shared_ptr<AccountManagerServicesRequest>
AccountManagerServices::createGetDevicesListRequest(const std::shared_ptr<const Address> &sipIdentity) {
	return create(Type::GetDevicesList, "GET", "accounts/me/devices", "", sipIdentity);
}

std::shared_ptr<AccountManagerServicesRequest>
AccountManagerServices::createDeleteDeviceRequest(const std::shared_ptr<const Address> &sipIdentity,
                                                  const std::shared_ptr<AccountDevice> &device) {
	// The identifier comes from the service: encoded, it stays one path segment.
	const std::string uuid = device ? device->getUuid() : "";
	auto request = create(Type::DeleteDevice, "DELETE", "accounts/me/devices/" + url::encode(uuid), "", sipIdentity);
	// Without an identifier the path would name the whole device list, so the request is marked
	// here and submit() reports the reason without sending it.
	if (uuid.empty()) request->impl().invalid = "no device given";
	return request;
}

std::string AccountManagerServices::getLanguage() const {
	return mLanguage;
}

void AccountManagerServices::setLanguage(const std::string &language) {
	mLanguage = language;
}

} // namespace tessaron
