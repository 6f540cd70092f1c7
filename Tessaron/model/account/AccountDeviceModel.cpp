/*
 * Holds a shared reference to one engine device, taken in the engine thread, and returns it
 * unchanged.
 */
#include "AccountDeviceModel.hpp"

AccountDeviceModel::AccountDeviceModel(const std::shared_ptr<tessaron::AccountDevice> &accountDevice, QObject *parent) :
    QObject(parent), accountDevice(accountDevice) {
	mustBeInTessaronThread(getClassName());
}

std::shared_ptr<tessaron::AccountDevice> AccountDeviceModel::getDevice() const {
	return accountDevice;
}
