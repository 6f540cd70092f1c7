/*
 * Mirrors the engine's accounts into rows for the GUI thread. An lUpdate request, sent by setSelf
 * or by the engine handlers it installs, is passed to the engine thread, where rebuild wraps the
 * accounts in new cores; applyRebuild then swaps them in on the GUI thread and updates the flags
 * and the default. A change of default alone skips the rebuild and is looked up among the present
 * rows. Engine handlers must go through the connection to touch rows, flags or default.
 */
#include "AccountList.hpp"

#include <QJSEngine>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/core.hh>

#include "AccountCore.hpp"
#include "AccountGui.hpp"
#include "core/App.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<AccountList> AccountList::create() {
	QSharedPointer<AccountList> list(new AccountList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	// Joining needs a shared pointer to the list, which the constructor cannot supply, so it is a
	// step of its own.
	list->setSelf(list);
	return list;
}

AccountList::AccountList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

AccountList::~AccountList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	mModelConnection = nullptr;
	mDefaultAccount = nullptr;
}

void AccountList::setSelf(QSharedPointer<AccountList> me) {
	mModelConnection = SafeConnection<AccountList, CoreModel>::create(me, CoreModel::getInstance());
	// The handlers hold the connection weakly, so that they do not keep it alive themselves. Once
	// the destructor has let go of it, a late handler finds null and does nothing.
	QWeakPointer<SafeConnection<AccountList, CoreModel>> connection = mModelConnection;
	mModelConnection->makeConnectToCore(&AccountList::lUpdate, [this, connection](bool isInitialization) {
		if (auto locked = connection.toStrongRef())
			locked->invokeToModel([this, isInitialization]() { rebuild(isInitialization); });
	});
	mModelConnection->makeConnectToModel(
	    &CoreModel::defaultAccountChanged,
	    [this, connection](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::Account> &account) {
		    // Just the address text crosses to the GUI thread. A null account, or one without an
		    // identity address, gives an empty text and clears the default, as does an address
		    // that no row has.
		    const auto identity = account ? account->getParams()->getIdentityAddress() : nullptr;
		    const QString address = identity ? Utils::coreStringToAppString(identity->asStringUriOnly()) : QString();
		    // The rows belong to the GUI thread: the account is looked up there.
		    if (auto locked = connection.toStrongRef())
			    locked->invokeToCore([this, address]() {
				    setDefaultAccount(address.isEmpty() ? nullptr : findAccountByAddress(address));
			    });
	    });
	// False leaves the initialized flag alone and sends no unread signal from the rebuild; true
	// does both.
	mModelConnection->makeConnectToModel(&CoreModel::accountRemoved, [this]() { emit lUpdate(false); });
	mModelConnection->makeConnectToModel(&CoreModel::accountAdded, [this]() { emit lUpdate(true); });
	// setInitialized ignores an equal value, so on a list already built the flag must go true,
	// false, true for initializedChanged to tell listeners of this rebuild.
	mModelConnection->makeConnectToModel(&CoreModel::bearerAccountAdded, [this, connection]() {
		// The flag belongs to the GUI thread: it is cleared there, before the rebuild's own step sets it.
		if (auto locked = connection.toStrongRef()) locked->invokeToCore([this]() { setInitialized(false); });
		emit lUpdate(true);
	});
	mModelConnection->makeConnectToModel(
	    &CoreModel::globalStateChanged,
	    [this](const std::shared_ptr<tessaron::Core> &, tessaron::GlobalState state, const std::string &) {
		    mustBeInTessaronThread(getClassName());
		    if (state == tessaron::GlobalState::On) emit lUpdate(false);
	    });
	// Comes last: a request sent before lUpdate is connected above would be lost.
	emit lUpdate(true);
}

void AccountList::rebuild(bool isInitialization) {
	mustBeInTessaronThread(getClassName());
	QList<QSharedPointer<AccountCore>> accounts;
	QSharedPointer<AccountCore> defaultAccount;
	auto coreModel = CoreModel::getInstance();
	// Without an engine core the lists stay empty and are still applied, which clears the rows.
	auto core = coreModel ? coreModel->getCore() : nullptr;
	if (core) {
		const auto engineDefault = core->getDefaultAccount();
		for (const auto &account : core->getAccountList()) {
			auto accountCore = AccountCore::create(account);
			// The default is the very object that becomes the row: with accounts A and B and B as
			// engine default, it is the second core. It stays null if the engine names none.
			if (account == engineDefault) defaultAccount = accountCore;
			accounts.append(accountCore);
			connect(accountCore.get(), &AccountCore::unreadNotificationsChanged, this,
			        &AccountList::unreadNotificationsChanged);
			// A raw pointer, because a shared one stored in the core's own connection would keep
			// that core alive for good.
			AccountCore *raw = accountCore.get();
			connect(raw, &AccountCore::removed, this, [this, raw]() {
				disconnect(raw, &AccountCore::unreadNotificationsChanged, this,
				           &AccountList::unreadNotificationsChanged);
			});
		}
	}
	mModelConnection->invokeToCore([this, accounts, defaultAccount, isInitialization]() {
		applyRebuild(accounts, defaultAccount, isInitialization);
	});
	if (isInitialization) emit unreadNotificationsChanged();
}

void AccountList::applyRebuild(const QList<QSharedPointer<AccountCore>> &accounts,
                               const QSharedPointer<AccountCore> &defaultAccount,
                               bool isInitialization) {
	mustBeInMainThread(getClassName());
	// Rows go first, so that a listener woken by the signals below already reads the new accounts.
	// As the cores are new objects, a non-null default always differs from the old one and is
	// announced after each rebuild.
	resetData<AccountCore>(accounts);
	setHaveAccount(!accounts.isEmpty());
	setDefaultAccount(defaultAccount);
	if (isInitialization) setInitialized(true);
	// A presence the user chose is published again by the new objects.
	for (const auto &account : accounts) {
		const auto presence = account->getExplicitPresence();
		if (presence != TessaronEnums::Presence::Undefined) emit account->lSetPresence(presence, true, false);
	}
}

void AccountList::lResetMissedCalls() {
	for (const auto &account : getSharedList<AccountCore>())
		emit account->lResetMissedCalls();
}

void AccountList::lResetUnreadMessages() {
	for (const auto &account : getSharedList<AccountCore>())
		emit account->lResetUnreadMessages();
}

AccountGui *AccountList::getDefaultAccount() const {
	return mDefaultAccount ? new AccountGui(mDefaultAccount) : nullptr;
}

QSharedPointer<AccountCore> AccountList::getDefaultAccountCore() const {
	return mDefaultAccount;
}

void AccountList::setDefaultAccount(QSharedPointer<AccountCore> account) {
	if (account == mDefaultAccount) return;
	mDefaultAccount = account;
	emit defaultAccountChanged();
}

QSharedPointer<AccountCore> AccountList::findAccountByAddress(const QString &address) const {
	for (const auto &account : getSharedList<AccountCore>())
		if (account && account->getIdentityAddress() == address) return account;
	return nullptr;
}

AccountGui *AccountList::firstAccount() const {
	auto first = getAt(0).objectCast<AccountCore>();
	return first ? new AccountGui(first) : nullptr;
}

bool AccountList::getHaveAccount() const {
	return mHaveAccount;
}

// Going from 2 accounts to 3 is silent; listeners hear of a change from none to some or back.
void AccountList::setHaveAccount(bool haveAccount) {
	if (haveAccount == mHaveAccount) return;
	mHaveAccount = haveAccount;
	emit haveAccountChanged();
}

bool AccountList::isInitialized() const {
	return mIsInitialized;
}

void AccountList::setInitialized(bool init) {
	if (init == mIsInitialized) return;
	mIsInitialized = init;
	emit initializedChanged(init);
}

QVariant AccountList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role) || index.column() != 0 || index.model() != this) return QVariant();
	return QVariant::fromValue(new AccountGui(mList.at(index.row()).objectCast<AccountCore>()));
}
