// The client of the provider's account-manager service: account creation with tokens, phone number and
// e-mail linking, and the devices of an account. AccountManagerServices builds the requests; each request
// is submitted by the application and answers through its listener (from Core::iterate()).
#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>

#include "object.hh"

namespace tessaron {

class AccountDevice;
class AccountManagerServicesRequest;
class Address;
class Core;
class Dictionary;

class AccountManagerServicesRequestListener : public Listener {
public:
	// data: validation URL (AccountCreationRequestToken), creation token (AccountCreationTokenFrom...), SIP
	// address of the new account (CreateAccountUsingToken), the linked phone number or e-mail address, else "".
	virtual void onRequestSuccessful(const std::shared_ptr<const AccountManagerServicesRequest> &request,
	                                 const std::string &data) {}
	// statusCode: HTTP status, 0 when no answer came; parameterErrors: field name -> message, or null.
	virtual void onRequestError(const std::shared_ptr<const AccountManagerServicesRequest> &request,
	                            int statusCode,
	                            const std::string &errorMessage,
	                            const std::shared_ptr<const Dictionary> &parameterErrors) {}
	// GetDevicesList only, instead of onRequestSuccessful.
	virtual void onDevicesListFetched(const std::shared_ptr<const AccountManagerServicesRequest> &request,
	                                  const std::list<std::shared_ptr<AccountDevice>> &devicesList) {}
};

class AccountManagerServicesRequest : public Object, public Listenable<AccountManagerServicesRequestListener> {
public:
	enum class Type {
		SendAccountCreationTokenByPush = 0,
		AccountCreationRequestToken = 1,
		AccountCreationTokenFromAccountCreationRequestToken = 2,
		CreateAccountUsingToken = 3,
		SendPhoneNumberLinkingCodeBySms = 4,
		LinkPhoneNumberUsingCode = 5,
		SendEmailLinkingCodeByEmail = 6,
		LinkEmailUsingCode = 7,
		GetDevicesList = 8,
		DeleteDevice = 9,
		GetCreationTokenAsAdmin = 100,
		GetAccountInfoAsAdmin = 101,
		DeleteAccountAsAdmin = 102
	};

	~AccountManagerServicesRequest() override;
	// Sends the request; exactly one outcome callback follows. Ignored while the request is in flight.
	void submit();
	Type getType() const;

	struct Impl;
	explicit AccountManagerServicesRequest(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

class AccountManagerServices : public Object {
public:
	explicit AccountManagerServices(const std::shared_ptr<Core> &core);

	std::shared_ptr<AccountManagerServicesRequest> createGetAccountCreationRequestTokenRequest();
	std::shared_ptr<AccountManagerServicesRequest>
	createGetAccountCreationTokenFromRequestTokenRequest(const std::string &requestToken);
	std::shared_ptr<AccountManagerServicesRequest> createNewAccountUsingTokenRequest(const std::string &username,
	                                                                                 const std::string &password,
	                                                                                 const std::string &algorithm,
	                                                                                 const std::string &token);
	std::shared_ptr<AccountManagerServicesRequest>
	createSendPhoneNumberLinkingCodeBySmsRequest(const std::shared_ptr<const Address> &sipIdentity,
	                                             const std::string &phoneNumber);
	std::shared_ptr<AccountManagerServicesRequest>
	createLinkPhoneNumberToAccountUsingCodeRequest(const std::shared_ptr<const Address> &sipIdentity,
	                                               const std::string &code);
	std::shared_ptr<AccountManagerServicesRequest>
	createSendEmailLinkingCodeByEmailRequest(const std::shared_ptr<const Address> &sipIdentity,
	                                         const std::string &emailAddress);
	std::shared_ptr<AccountManagerServicesRequest>
	createLinkEmailToAccountUsingCodeRequest(const std::shared_ptr<const Address> &sipIdentity,
	                                         const std::string &code);
	std::shared_ptr<AccountManagerServicesRequest>
	createGetDevicesListRequest(const std::shared_ptr<const Address> &sipIdentity);
	std::shared_ptr<AccountManagerServicesRequest>
	createDeleteDeviceRequest(const std::shared_ptr<const Address> &sipIdentity,
	                          const std::shared_ptr<AccountDevice> &device);
	// Sent as Accept-Language; empty = none.
	std::string getLanguage() const;
	void setLanguage(const std::string &language);

private:
	std::shared_ptr<AccountManagerServicesRequest> create(AccountManagerServicesRequest::Type type,
	                                                      const std::string &method,
	                                                      const std::string &path,
	                                                      const std::string &body,
	                                                      const std::shared_ptr<const Address> &identity);

	std::weak_ptr<Core> mCore;
	std::string mLanguage;
};

class AccountDevice : public Object {
public:
	AccountDevice(const std::string &uuid,
	              const std::string &name,
	              const std::string &userAgent,
	              time_t lastUpdateTimestamp);
	// Identifier of the device, used by the delete request.
	std::string getUuid() const;
	std::string getName() const;
	std::string getUserAgent() const;
	// Epoch seconds; 0 when the service did not say.
	time_t getLastUpdateTimestamp() const;

private:
	std::string mUuid;
	std::string mName;
	std::string mUserAgent;
	time_t mLastUpdate;
};

} // namespace tessaron
