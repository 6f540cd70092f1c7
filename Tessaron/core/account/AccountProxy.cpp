/*
 * Puts a sorting and filtering stage between the shared AccountList and QML, and relays the list's
 * state. The constructor fetches or creates the list and passes it to setSourceModel, which wires
 * its signals and builds the stage. The default account's core is cached on first read and dropped
 * by resetDefaultAccount whenever the list reports a change that may concern it.
 */
#include "AccountProxy.hpp"

#include <QRegularExpression>

#include "AccountCore.hpp"
#include "AccountGui.hpp"
#include "AccountList.hpp"
#include "core/App.hpp"

// Sorted by identity address, case-sensitively (upper case first); the filter text is matched literally,
// ignoring case, anywhere in the identity address. "*" shows every account.
class AccountProxy::SortFilterList : public SortFilterProxy {
public:
	SortFilterList(QAbstractItemModel *list, Qt::SortOrder order) : SortFilterProxy(list, order) {}

	bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override {
		if (filterShowsAll()) return true;
		const QRegularExpression search = filterTextExpression();
		// A row without an account is hidden as soon as a filter applies.
		auto account = getItemAtSource<AccountList, AccountCore>(sourceRow);
		return account && search.match(account->getIdentityAddress()).hasMatch();
	}

	bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override {
		auto left = getItemAtSource<AccountList, AccountCore>(sourceLeft.row());
		auto right = getItemAtSource<AccountList, AccountCore>(sourceRight.row());
		// With an account missing on either side the answer is false both ways, so the two rows
		// count as equal and the ordering stays consistent.
		return left && right && left->getIdentityAddress() < right->getIdentityAddress();
	}
};

AccountProxy::AccountProxy(QObject *parent) : LimitProxy(parent) {
	auto app = App::getInstance();
	if (!app->getAccountList()) app->setAccountList(AccountList::create());
	mList = app->getAccountList();
	setSourceModel(mList.get());
	connect(this, &AccountProxy::initializedChanged, this, &AccountProxy::resetDefaultAccount);
	connect(this, &AccountProxy::initializedChanged, this, &AccountProxy::haveAccountChanged);
}

AccountProxy::~AccountProxy() {
	mDefaultAccount = nullptr;
	mList = nullptr;
}

void AccountProxy::setSourceModel(QAbstractItemModel *model) {
	auto list = qobject_cast<AccountList *>(model);
	if (list) {
		connect(list, &AccountList::initializedChanged, this, [this](bool init) {
			qDebug().noquote() << log().arg(QStringLiteral("AccountProxy initialized"));
			setInitialized(init);
		});
		// Queued, because the row count can change before applyRebuild has set the new default. By
		// the time the reset runs, that step is over and a new read finds the right account.
		// initializedChanged above can be direct, as it is sent after the default is set.
		connect(list, &AccountList::countChanged, this, &AccountProxy::resetDefaultAccount, Qt::QueuedConnection);
		connect(list, &AccountList::defaultAccountChanged, this, &AccountProxy::resetDefaultAccount,
		        Qt::QueuedConnection);
		connect(list, &AccountList::haveAccountChanged, this, &AccountProxy::haveAccountChanged, Qt::QueuedConnection);
	}
	auto stage = new SortFilterList(model, Qt::AscendingOrder);
	// The list is shared by every proxy: the stage goes with this proxy, not with the list.
	stage->setParent(this);
	setSourceModels(stage);
	// A list built before this proxy existed will not announce it again, so its state is copied
	// here.
	if (list) setInitialized(list->isInitialized());
}

AccountGui *AccountProxy::getDefaultAccount() const {
	// A null default is not remembered: each read asks the list again until there is one.
	if (!mDefaultAccount) {
		auto list = getListModel<AccountList>();
		mDefaultAccount = list ? list->getDefaultAccountCore() : nullptr;
	}
	return new AccountGui(mDefaultAccount);
}

void AccountProxy::resetDefaultAccount() {
	// The cache is emptied before the signal, since listeners read the default again while it is
	// being sent.
	mDefaultAccount = nullptr;
	emit defaultAccountChanged();
}

AccountGui *AccountProxy::firstAccount() const {
	auto list = getListModel<AccountList>();
	return list ? list->firstAccount() : nullptr;
}

bool AccountProxy::getHaveAccount() const {
	auto list = getListModel<AccountList>();
	return list && list->getHaveAccount();
}

bool AccountProxy::isInitialized() const {
	return mInitialized;
}

void AccountProxy::setInitialized(bool init) {
	if (init == mInitialized) return;
	mInitialized = init;
	emit initializedChanged();
}
