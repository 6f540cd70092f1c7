// The engine-thread twin of one device of an account on the provider's service: keeps the engine device so
// that a deletion hands the very same object back to the service. Held by AccountDeviceCore.
#pragma once

#include <QObject>
#include <memory>

#include <tessaron/account-manager-services.hh>

#include "tool/AbstractObject.hpp"

class AccountDeviceModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	AccountDeviceModel(const std::shared_ptr<tessaron::AccountDevice> &accountDevice, QObject *parent = nullptr);

	std::shared_ptr<tessaron::AccountDevice> getDevice() const;

	DECLARE_ABSTRACT_OBJECT(AccountDeviceModel)

private:
	std::shared_ptr<tessaron::AccountDevice> accountDevice;
};
