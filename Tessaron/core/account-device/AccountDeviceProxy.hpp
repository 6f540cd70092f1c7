// The devices of an account as QML lists them, newest listed first: QML creates it, sets its `account`, and
// waits for devicesSet or requestError; deleteDevice removes a device after the user confirmed. GUI thread.
#pragma once

#include <QSharedPointer>

#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class AccountDeviceGui;
class AccountDeviceList;
class AccountGui;

class AccountDeviceProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/account/AccountGui.hpp")
	Q_MOC_INCLUDE("core/account-device/AccountDeviceGui.hpp")
	Q_PROPERTY(AccountGui *account READ getAccount WRITE setAccount NOTIFY accountChanged)
	Q_PROPERTY(QString qmlName READ getQmlName WRITE setQmlName NOTIFY qmlNameChanged)

public:
	explicit AccountDeviceProxy(QObject *parent = nullptr);
	~AccountDeviceProxy() override;

	// A new handle on every read; null without an account.
	AccountGui *getAccount() const;
	void setAccount(AccountGui *accountGui);
	QString getQmlName() const;
	void setQmlName(const QString &name);
	Q_INVOKABLE void deleteDevice(AccountDeviceGui *device);

	QString log() const override;

	DECLARE_ABSTRACT_OBJECT(AccountDeviceProxy)

signals:
	void devicesSet();
	void requestError(QString message = QString());
	void accountChanged();
	void qmlNameChanged();

private:
	QString mQmlName;
	QSharedPointer<AccountDeviceList> mAccountDeviceList;
};
