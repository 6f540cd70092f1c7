/*
 * Snapshots one engine device into Qt values in the engine thread, then hands the finished object
 * to the GUI thread.
 */
#include "AccountDeviceCore.hpp"

#include <QJSEngine>

#include <tessaron/account-manager-services.hh>

#include "core/App.hpp"
#include "model/account/AccountDeviceModel.hpp"
#include "tool/Utils.hpp"

QSharedPointer<AccountDeviceCore> AccountDeviceCore::create(const std::shared_ptr<tessaron::AccountDevice> &device) {
	mustBeInTessaronThread(QStringLiteral("AccountDeviceCore::create"));
	// The core has no parent, because Qt refuses to move a QObject that has one to another thread.
	QSharedPointer<AccountDeviceCore> core(new AccountDeviceCore(device));
	core->moveToThread(App::getInstance()->thread());
	return core;
}

AccountDeviceCore::AccountDeviceCore(const std::shared_ptr<tessaron::AccountDevice> &device) : QObject(nullptr) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	mustBeInTessaronThread(getClassName());
	mAccountDeviceModel = Utils::makeQObject_ptr<AccountDeviceModel>(device);
	mDeviceName = Utils::coreStringToAppString(device->getName());
	mUserAgent = Utils::coreStringToAppString(device->getUserAgent());
	// The engine counts whole seconds, so 86400 becomes midnight UTC of 2 January 1970, and 0 is a
	// valid date too.
	mLastUpdateTimestamp = QDateTime::fromSecsSinceEpoch(qint64(device->getLastUpdateTimestamp()));
}

AccountDeviceCore::~AccountDeviceCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

const std::shared_ptr<AccountDeviceModel> &AccountDeviceCore::getModel() const {
	return mAccountDeviceModel;
}
