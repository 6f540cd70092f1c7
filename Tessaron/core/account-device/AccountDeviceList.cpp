/*
 * Fetches and deletes an account's devices by passing work between the GUI thread, which owns the
 * rows, and the engine thread, which owns the service client. setSelf builds that client and its
 * connection in two hops and then emits componentReady; requests made earlier wait for it in
 * whenReady. A fetch goes from refreshDevices through withServiceOf to the service, and its answer
 * returns through buildDevices and setDevices. A deletion changes no row itself: its success
 * starts a new fetch.
 */
#include "AccountDeviceList.hpp"

#include <QJSEngine>

#include <tessaron/account-manager-services.hh>
#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/core.hh>

#include "AccountDeviceCore.hpp"
#include "AccountDeviceGui.hpp"
#include "core/App.hpp"
#include "core/account/AccountCore.hpp"
#include "model/account/AccountDeviceModel.hpp"
#include "model/account/AccountManagerServicesModel.hpp"
#include "model/account/AccountModel.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

using RequestType = tessaron::AccountManagerServicesRequest::Type;

QSharedPointer<AccountDeviceList> AccountDeviceList::create() {
	// The last reference hands the list to deferDeletion. setSelf needs this shared pointer, so it
	// cannot be called from the constructor.
	QSharedPointer<AccountDeviceList> list(new AccountDeviceList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	list->setSelf(list);
	return list;
}

AccountDeviceList::AccountDeviceList(QObject *parent) : ListProxy(parent) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

// The handlers capture this, so both connections are cut before the members go.
AccountDeviceList::~AccountDeviceList() {
	if (mAccountManagerServicesModelConnection) mAccountManagerServicesModelConnection->disconnect();
	if (mCoreModelConnection) mCoreModelConnection->disconnect();
}

void AccountDeviceList::setSelf(QSharedPointer<AccountDeviceList> me) {
	if (mCoreModelConnection) mCoreModelConnection->disconnect();
	mCoreModelConnection = SafeConnection<AccountDeviceList, CoreModel>::create(me, CoreModel::getInstance());
	// Pending calls hold the list weakly, so they do not prolong its life.
	QWeakPointer<AccountDeviceList> weak = me;
	mCoreModelConnection->invokeToModel([this, weak]() {
		auto model = Utils::makeQObject_ptr<AccountManagerServicesModel>(
		    CoreModel::getInstance()->getCore()->createAccountManagerServices());
		// Back in the GUI thread, the strong reference keeps the list alive while its members are
		// set; if the list is already gone, the new client is simply dropped.
		mCoreModelConnection->invokeToCore([this, weak, model]() {
			auto me = weak.toStrongRef();
			if (!me) return;
			mAccountManagerServicesModel = model;
			if (mAccountManagerServicesModelConnection) mAccountManagerServicesModelConnection->disconnect();
			mAccountManagerServicesModelConnection =
			    SafeConnection<AccountDeviceList, AccountManagerServicesModel>::create(me, model);
			auto connection = mAccountManagerServicesModelConnection;
			connection->makeConnectToModel(
			    &AccountManagerServicesModel::requestSuccessfull,
			    [this](const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
			           const std::string &) {
				    // Other request types can succeed on this client too; a deletion is the one
				    // that makes the shown rows stale.
				    if (request->getType() != RequestType::DeleteDevice) return;
				    mAccountManagerServicesModelConnection->invokeToCore([this]() { refreshDevices(); });
			    });
			connection->makeConnectToModel(
			    &AccountManagerServicesModel::requestError,
			    [this](const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request, int,
			           const std::string &errorMessage, const std::shared_ptr<const tessaron::Dictionary> &) {
				    qDebug().noquote() << "REQUEST ERROR" << Utils::coreStringToAppString(errorMessage) << "/"
				                       << int(request->getType());
				    // A failed fetch shows a fixed translated text, other failures the service's
				    // own message. No devicesSet follows an error, so a waiting page must listen
				    // to both signals.
				    const QString message = request->getType() == RequestType::GetDevicesList
				                                ? tr("manage_account_no_device_found_error_message")
				                                : Utils::coreStringToAppString(errorMessage);
				    emit requestError(message);
			    });
			connection->makeConnectToModel(
			    &AccountManagerServicesModel::devicesListFetched,
			    [this](const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
			           const std::list<std::shared_ptr<tessaron::AccountDevice>> &devicesList) {
				    if (request->getType() != RequestType::GetDevicesList) return;
				    // The cores are built here because their constructor reads engine objects; the
				    // GUI thread receives finished ones.
				    auto devices = buildDevices(devicesList);
				    mAccountManagerServicesModelConnection->invokeToCore([this, devices]() { setDevices(devices); });
			    });
			// The flag and signal come after the connections, so a waiting step cannot send a
			// request whose answer nobody hears.
			mIsComponentReady = true;
			emit componentReady();
		});
	});
}

void AccountDeviceList::setAccount(const QSharedPointer<AccountCore> &accountCore) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	// Setting the same account again does not fetch again.
	if (accountCore == mAccountCore) return;
	mAccountCore = accountCore;
	qDebug().noquote() << log().arg(QStringLiteral("Set account model")) << mAccountCore.get();
	if (mAccountCore) refreshDevices();
}

QSharedPointer<AccountCore> AccountDeviceList::getAccount() const {
	return mAccountCore;
}

// The single-shot connection makes a waiting step run once, at the first componentReady.
void AccountDeviceList::whenReady(const std::function<void()> &step) {
	if (mIsComponentReady)
		step();
	else
		connect(this, &AccountDeviceList::componentReady, this, step, Qt::SingleShotConnection);
}

// The result tells whether `request` was called, not whether the service accepted it.
bool AccountDeviceList::withServiceOf(
    const std::shared_ptr<AccountModel> &account,
    const std::function<void(const std::shared_ptr<const tessaron::Address> &)> &request) {
	if (!account || !account->hasAccountManagerService()) return false;
	auto identity = account->getAccount()->getParams()->getIdentityAddress();
	request(identity);
	return true;
}

void AccountDeviceList::refreshDevices() {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	// The old rows go at once, so one account's devices are not shown while another's are being
	// fetched.
	resetData();
	if (!mAccountCore) return;
	whenReady([this]() {
		// The step may have waited, so the account is checked again and read now: if it changed
		// meanwhile, the current one is asked.
		if (!mAccountManagerServicesModelConnection || !mAccountCore) return;
		auto account = mAccountCore->getModel();
		mAccountManagerServicesModelConnection->invokeToModel([this, account]() {
			const bool asked = withServiceOf(account, [this](const std::shared_ptr<const tessaron::Address> &identity) {
				qDebug().noquote() << "[AccountDeviceList] request devices for address"
				                   << Utils::coreStringToAppString(identity->asStringUriOnly());
				mAccountManagerServicesModel->getDeviceList(identity);
			});
			// Without the service no answer will come, so an empty result is set here and
			// devicesSet still fires.
			if (!asked) mAccountManagerServicesModelConnection->invokeToCore([this]() { setDevices({}); });
		});
	});
}

void AccountDeviceList::deleteDevice(AccountDeviceGui *deviceGui) {
	// The device model is taken now and held by the step, since QML may collect the handle before
	// the request runs.
	auto device = deviceGui && deviceGui->getCore() ? deviceGui->getCore()->getModel() : nullptr;
	if (!device) return;
	whenReady([this, device]() {
		if (!mAccountManagerServicesModelConnection || !mAccountCore) return;
		auto account = mAccountCore->getModel();
		mAccountManagerServicesModelConnection->invokeToModel([this, account, device]() {
			withServiceOf(account, [this, device](const std::shared_ptr<const tessaron::Address> &identity) {
				qDebug().noquote() << "[AccountDeviceList] delete device"
				                   << Utils::coreStringToAppString(device->getDevice()->getName()) << "of address"
				                   << Utils::coreStringToAppString(identity->asStringUriOnly());
				mAccountManagerServicesModel->deleteDevice(identity, device->getDevice());
			});
		});
	});
}

QList<QSharedPointer<AccountDeviceCore>>
AccountDeviceList::buildDevices(const std::list<std::shared_ptr<tessaron::AccountDevice>> &devicesList) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	QList<QSharedPointer<AccountDeviceCore>> devices;
	for (const auto &device : devicesList)
		devices.append(AccountDeviceCore::create(device));
	return devices;
}

// Nothing is cleared here: refreshDevices emptied the list before asking. devicesSet is emitted
// for an empty result too.
void AccountDeviceList::setDevices(const QList<QSharedPointer<AccountDeviceCore>> &devices) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	add(devices);
	qDebug().noquote() << log().arg(QStringLiteral("Add %1 devices").arg(devices.size()));
	emit devicesSet();
}

QVariant AccountDeviceList::data(const QModelIndex &index, int role) const {
	const int row = index.row();
	if (!index.isValid() || row < 0 || row >= rowCount() || role != Qt::DisplayRole) return QVariant();
	auto core = getAt(row).objectCast<AccountDeviceCore>();
	// Each read makes a new handle, which belongs to QML's garbage collector; the core stays
	// shared with the list.
	return core ? QVariant::fromValue(new AccountDeviceGui(core)) : QVariant();
}
