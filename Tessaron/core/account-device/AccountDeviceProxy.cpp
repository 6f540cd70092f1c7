/*
 * Puts an order stage over its own AccountDeviceList and forwards the list's results and errors to
 * QML. Setting the account starts the fetch.
 */
#include "AccountDeviceProxy.hpp"

#include "AccountDeviceList.hpp"
#include "core/account/AccountGui.hpp"
#include "core/proxy/RowOrderProxy.hpp"

AccountDeviceProxy::AccountDeviceProxy(QObject *parent) : LimitProxy(parent) {
	mAccountDeviceList = AccountDeviceList::create();
	// Connected before setSourceModels below, so that the first source already gets its signals
	// forwarded. The list is found one level down, under the order stage.
	connect(this, &QAbstractProxyModel::sourceModelChanged, this, [this]() {
		auto stage = qobject_cast<SortFilterProxy *>(sourceModel());
		auto list = stage ? qobject_cast<AccountDeviceList *>(stage->sourceModel()) : nullptr;
		if (!list) return;
		connect(list, &AccountDeviceList::devicesSet, this, &AccountDeviceProxy::devicesSet);
		connect(list, &AccountDeviceList::requestError, this, &AccountDeviceProxy::requestError);
	});
	// Every device, in the reverse of the service's order.
	auto stage = new RowOrderProxy(mAccountDeviceList.get(), Qt::DescendingOrder);
	stage->setParent(this);
	setSourceModels(stage);
}

// Detaches the source while this object is still whole; the handler above then finds no stage and
// returns.
AccountDeviceProxy::~AccountDeviceProxy() {
	setSourceModel(nullptr);
}

AccountGui *AccountDeviceProxy::getAccount() const {
	auto account = mAccountDeviceList->getAccount();
	return account ? new AccountGui(account) : nullptr;
}

void AccountDeviceProxy::setAccount(AccountGui *accountGui) {
	const auto previous = mAccountDeviceList->getAccount();
	mAccountDeviceList->setAccount(accountGui ? accountGui->getSharedCore() : nullptr);
	// Two handles of the same core count as the same account and emit nothing.
	if (mAccountDeviceList->getAccount() != previous) emit accountChanged();
}

QString AccountDeviceProxy::getQmlName() const {
	return mQmlName;
}

void AccountDeviceProxy::setQmlName(const QString &name) {
	if (mQmlName == name) return;
	mQmlName = name;
	emit qmlNameChanged();
}

void AccountDeviceProxy::deleteDevice(AccountDeviceGui *device) {
	mAccountDeviceList->deleteDevice(device);
}

QString AccountDeviceProxy::log() const {
	// The last argument puts a literal %1 back for the caller's own arg: a proxy named list gives
	// "[AccountDeviceProxy]: list %1".
	return QStringLiteral("[%1]: %2 %3").arg(getClassName(), mQmlName, QStringLiteral("%1"));
}
