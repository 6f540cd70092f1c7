// The engine-thread client of the provider's account-manager service: each operation builds one engine
// request and submits it as the one current request; the outcome of the current request comes back as
// requestSuccessfull, requestError or devicesListFetched (told apart by the request's type), and a request
// replaced by a newer one reports nothing. Held by AccountManager (creation, linking) and AccountDeviceList.
#pragma once

#include <QObject>
#include <list>
#include <memory>
#include <string>

#include <tessaron/account-manager-services.hh>
#include <tessaron/misc.hh>

#include "tool/AbstractObject.hpp"

namespace tessaron {
class Address;
}
class AccountManagerServicesRequestModel;

class AccountManagerServicesModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	AccountManagerServicesModel(const std::shared_ptr<tessaron::AccountManagerServices> &accountManagerServices,
	                            QObject *parent = nullptr);
	~AccountManagerServicesModel() override;

	void requestToken();
	void convertCreationRequestTokenIntoCreationToken(const std::string &token);
	void createAccountUsingToken(const std::string &username,
	                             const std::string &password,
	                             const std::string &token,
	                             const std::string &algorithm);
	void linkPhoneNumberBySms(const std::shared_ptr<tessaron::Address> &sipIdentityAddress,
	                          const std::string &phoneNumber);
	void linkPhoneNumberToAccountUsingCode(const std::shared_ptr<tessaron::Address> &sipIdentityAddress,
	                                       const std::string &code);
	void linkEmailByEmail(const std::shared_ptr<tessaron::Address> &sipIdentityAddress,
	                      const std::string &emailAddress);
	void linkEmailToAccountUsingCode(const std::shared_ptr<tessaron::Address> &sipIdentityAddress,
	                                 const std::string &code);
	void getDeviceList(const std::shared_ptr<const tessaron::Address> &sipIdentityAddress);
	void deleteDevice(const std::shared_ptr<const tessaron::Address> &sipIdentityAddress,
	                  const std::shared_ptr<tessaron::AccountDevice> &device);

	// Makes the request the current one (the previous one's outcome is dropped) and submits it.
	void setRequestAndSubmit(const std::shared_ptr<tessaron::AccountManagerServicesRequest> &request);

	DECLARE_ABSTRACT_OBJECT(AccountManagerServicesModel)

signals:
	void requestSuccessfull(const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
	                        const std::string &data);
	void requestError(const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
	                  int statusCode,
	                  const std::string &errorMessage,
	                  const std::shared_ptr<const tessaron::Dictionary> &parameterErrors);
	void devicesListFetched(const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
	                        const std::list<std::shared_ptr<tessaron::AccountDevice>> &devicesList);

private:
	void dropRequest();

	std::shared_ptr<tessaron::AccountManagerServices> mAccountManagerServices;
	std::shared_ptr<AccountManagerServicesRequestModel> mRequest;
};
