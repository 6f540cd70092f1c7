// The devices of one account, fetched from the provider's account-manager service with the list's own service
// client, and their deletion. A fetch starts when the account is set and after every successful deletion. An
// account of another provider, which has no such service, is asked nothing: its list is set empty.
// GUI thread; the service requests run in the engine thread.
#pragma once

#include <QSharedPointer>
#include <functional>
#include <list>
#include <memory>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class AccountCore;
class AccountDeviceCore;
class AccountDeviceGui;
class AccountManagerServicesModel;
class AccountModel;
class CoreModel;
namespace tessaron {
class AccountDevice;
class Address;
} // namespace tessaron

class AccountDeviceList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<AccountDeviceList> create();
	explicit AccountDeviceList(QObject *parent = nullptr);
	~AccountDeviceList() override;

	void setSelf(QSharedPointer<AccountDeviceList> me);
	void setAccount(const QSharedPointer<AccountCore> &accountCore);
	QSharedPointer<AccountCore> getAccount() const;
	void refreshDevices();
	void deleteDevice(AccountDeviceGui *deviceGui);
	// Engine thread.
	QList<QSharedPointer<AccountDeviceCore>>
	buildDevices(const std::list<std::shared_ptr<tessaron::AccountDevice>> &devicesList);
	void setDevices(const QList<QSharedPointer<AccountDeviceCore>> &devices);

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(AccountDeviceList)

signals:
	void componentReady();
	void devicesSet();
	void requestError(QString errorMessage = QString());

private:
	// Runs `step` now when the service client is ready, else once it is.
	void whenReady(const std::function<void()> &step);
	// Engine thread: submits `request` for the account's identity when its provider has the service; false, and
	// nothing asked, otherwise.
	static bool withServiceOf(const std::shared_ptr<AccountModel> &account,
	                          const std::function<void(const std::shared_ptr<const tessaron::Address> &)> &request);

	QSharedPointer<AccountCore> mAccountCore;
	std::shared_ptr<AccountManagerServicesModel> mAccountManagerServicesModel;
	QSharedPointer<SafeConnection<AccountDeviceList, AccountManagerServicesModel>>
	    mAccountManagerServicesModelConnection;
	QSharedPointer<SafeConnection<AccountDeviceList, CoreModel>> mCoreModelConnection;
	bool mIsComponentReady = false;
};
