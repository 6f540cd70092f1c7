// One device of an account as the account settings page shows it: name, user agent and last update time,
// copied once from the engine device. Made in the engine thread by AccountDeviceList, then GUI thread.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <memory>

#include "tool/AbstractObject.hpp"

class AccountDeviceModel;
namespace tessaron {
class AccountDevice;
}

class AccountDeviceCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QString deviceName MEMBER mDeviceName CONSTANT)
	Q_PROPERTY(QString userAgent MEMBER mUserAgent CONSTANT)
	Q_PROPERTY(QDateTime lastUpdateTimestamp MEMBER mLastUpdateTimestamp CONSTANT)

public:
	// Engine thread: the core moves to the GUI thread.
	static QSharedPointer<AccountDeviceCore> create(const std::shared_ptr<tessaron::AccountDevice> &device);
	explicit AccountDeviceCore(const std::shared_ptr<tessaron::AccountDevice> &device);
	~AccountDeviceCore() override;

	const std::shared_ptr<AccountDeviceModel> &getModel() const;

	DECLARE_ABSTRACT_OBJECT(AccountDeviceCore)

private:
	QString mDeviceName;
	QString mUserAgent;
	QDateTime mLastUpdateTimestamp;
	std::shared_ptr<AccountDeviceModel> mAccountDeviceModel;
};
