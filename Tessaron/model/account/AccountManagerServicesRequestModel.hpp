// Listens to one request of the provider's account-manager service and relays its outcome as Qt signals.
// Created and held by AccountManagerServicesModel for its current request; engine thread only.
#pragma once

#include <QObject>
#include <list>
#include <memory>
#include <string>

#include <tessaron/account-manager-services.hh>
#include <tessaron/misc.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"

// Joins two roles: the Listener base holds the engine request as mMonitor, and the engine's
// listener interface supplies the callbacks overridden here. Listener stays the first base because
// Qt's meta-object compiler needs the QObject side of a multiple inheritance to come first.
class AccountManagerServicesRequestModel
    : public ::Listener<tessaron::AccountManagerServicesRequest, tessaron::AccountManagerServicesRequestListener>,
      public tessaron::AccountManagerServicesRequestListener,
      public AbstractObject {
	Q_OBJECT
public:
	AccountManagerServicesRequestModel(const std::shared_ptr<tessaron::AccountManagerServicesRequest> &request,
	                                   QObject *parent = nullptr);
	~AccountManagerServicesRequestModel() override;

	// To be called after the signals are connected, since an outcome emitted earlier is not
	// repeated.
	void submit();

	DECLARE_ABSTRACT_OBJECT(AccountManagerServicesRequestModel)

	void onRequestSuccessful(const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
	                         const std::string &data) override;
	// The status code, the message and the errors by parameter are relayed as received; their
	// interpretation is left to whoever is connected.
	void onRequestError(const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
	                    int statusCode,
	                    const std::string &errorMessage,
	                    const std::shared_ptr<const tessaron::Dictionary> &parameterErrors) override;
	void onDevicesListFetched(const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
	                          const std::list<std::shared_ptr<tessaron::AccountDevice>> &devicesList) override;

signals:
	void requestSuccessfull(const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
	                        const std::string &data);
	void requestError(const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
	                  int statusCode,
	                  const std::string &errorMessage,
	                  const std::shared_ptr<const tessaron::Dictionary> &parameterErrors);
	// The list is passed by const reference, which a direct connection in the same thread uses
	// without a copy. A queued connection would need the argument types registered with Qt.
	void devicesListFetched(const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
	                        const std::list<std::shared_ptr<tessaron::AccountDevice>> &devicesList);
};
