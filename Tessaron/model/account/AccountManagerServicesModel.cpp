/*
 * Each operation asks the engine's service object for a request of the matching kind and passes it
 * to setRequestAndSubmit(), the single path to the service. That method wraps the request in a
 * listener object, forwards the listener's three signals as its own and submits it. Since mRequest
 * holds one request at a time, a caller with several steps to run starts the next one after the
 * outcome of the previous one. Construction and destruction are checked to happen in the engine
 * thread.
 */
#include "AccountManagerServicesModel.hpp"

#include "AccountManagerServicesRequestModel.hpp"
#include "tool/Utils.hpp"

AccountManagerServicesModel::AccountManagerServicesModel(
    const std::shared_ptr<tessaron::AccountManagerServices> &accountManagerServices, QObject *parent) :
    QObject(parent),
    mAccountManagerServices(accountManagerServices) {
	mustBeInTessaronThread(getClassName());
}

AccountManagerServicesModel::~AccountManagerServicesModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
	// The current request is cut off first, so none of its outcomes is relayed by a half-destroyed
	// object.
	dropRequest();
	mAccountManagerServices = nullptr;
}

void AccountManagerServicesModel::requestToken() {
	setRequestAndSubmit(mAccountManagerServices->createGetAccountCreationRequestTokenRequest());
}

void AccountManagerServicesModel::convertCreationRequestTokenIntoCreationToken(const std::string &token) {
	setRequestAndSubmit(mAccountManagerServices->createGetAccountCreationTokenFromRequestTokenRequest(token));
}

void AccountManagerServicesModel::createAccountUsingToken(const std::string &username,
                                                          const std::string &password,
                                                          const std::string &token,
                                                          const std::string &algorithm) {
	// The engine takes the algorithm before the token, the reverse of this method's own
	// parameters. Both are std::string, so the compiler would accept them swapped.
	setRequestAndSubmit(
	    mAccountManagerServices->createNewAccountUsingTokenRequest(username, password, algorithm, token));
}

void AccountManagerServicesModel::linkPhoneNumberBySms(const std::shared_ptr<tessaron::Address> &sipIdentityAddress,
                                                       const std::string &phoneNumber) {
	setRequestAndSubmit(
	    mAccountManagerServices->createSendPhoneNumberLinkingCodeBySmsRequest(sipIdentityAddress, phoneNumber));
}

void AccountManagerServicesModel::linkPhoneNumberToAccountUsingCode(
    const std::shared_ptr<tessaron::Address> &sipIdentityAddress, const std::string &code) {
	setRequestAndSubmit(
	    mAccountManagerServices->createLinkPhoneNumberToAccountUsingCodeRequest(sipIdentityAddress, code));
}

void AccountManagerServicesModel::linkEmailByEmail(const std::shared_ptr<tessaron::Address> &sipIdentityAddress,
                                                   const std::string &emailAddress) {
	setRequestAndSubmit(
	    mAccountManagerServices->createSendEmailLinkingCodeByEmailRequest(sipIdentityAddress, emailAddress));
}

void AccountManagerServicesModel::linkEmailToAccountUsingCode(
    const std::shared_ptr<tessaron::Address> &sipIdentityAddress, const std::string &code) {
	setRequestAndSubmit(mAccountManagerServices->createLinkEmailToAccountUsingCodeRequest(sipIdentityAddress, code));
}

void AccountManagerServicesModel::getDeviceList(const std::shared_ptr<const tessaron::Address> &sipIdentityAddress) {
	setRequestAndSubmit(mAccountManagerServices->createGetDevicesListRequest(sipIdentityAddress));
}

void AccountManagerServicesModel::deleteDevice(const std::shared_ptr<const tessaron::Address> &sipIdentityAddress,
                                               const std::shared_ptr<tessaron::AccountDevice> &device) {
	setRequestAndSubmit(mAccountManagerServices->createDeleteDeviceRequest(sipIdentityAddress, device));
}

// Does nothing when no request is current, as on the first submission. No cancellation is sent to
// the service from here: a device deletion already submitted can still take effect there, only its
// outcome is no longer relayed.
void AccountManagerServicesModel::dropRequest() {
	if (!mRequest) return;
	// Disconnecting comes before the release, because the request object may outlive this pointer
	// if something else still holds it.
	disconnect(mRequest.get(), nullptr, this, nullptr);
	mRequest->setSelf(nullptr);
	mRequest = nullptr;
}

void AccountManagerServicesModel::setRequestAndSubmit(
    const std::shared_ptr<tessaron::AccountManagerServicesRequest> &request) {
	dropRequest();
	mRequest = Utils::makeQObject_ptr<AccountManagerServicesRequestModel>(request);
	mRequest->setSelf(mRequest);
	connect(mRequest.get(), &AccountManagerServicesRequestModel::requestSuccessfull, this,
	        &AccountManagerServicesModel::requestSuccessfull);
	connect(mRequest.get(), &AccountManagerServicesRequestModel::requestError, this,
	        &AccountManagerServicesModel::requestError);
	connect(mRequest.get(), &AccountManagerServicesRequestModel::devicesListFetched, this,
	        &AccountManagerServicesModel::devicesListFetched);
	// Submitted last, once the three signals are connected, so that even an outcome delivered
	// during submit() reaches the listeners.
	mRequest->submit();
}
