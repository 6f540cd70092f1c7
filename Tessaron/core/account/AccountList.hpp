// The one list of the user's SIP accounts: one AccountCore per engine account, in the engine's order, rebuilt as
// a whole in the engine thread whenever the engine's accounts change and shown in one model reset. It names the
// default account and tells whether it holds accounts and whether its first build is done. Held by App (QML:
// AppCpp.accounts) and shown through every AccountProxy. GUI thread.
#pragma once

#include <QSharedPointer>
#include <memory>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class AccountCore;
class AccountGui;
class CoreModel;
namespace tessaron {
class Account;
}

class AccountList : public ListProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/account/AccountGui.hpp")
	Q_PROPERTY(AccountGui *defaultAccount READ getDefaultAccount NOTIFY defaultAccountChanged)

public:
	// The list in the GUI thread, joined to the engine side and asked for its first build.
	static QSharedPointer<AccountList> create();
	explicit AccountList(QObject *parent = nullptr);
	~AccountList() override;
	void setSelf(QSharedPointer<AccountList> me);

	// A new handle on the default account; null when there is none.
	AccountGui *getDefaultAccount() const;
	QSharedPointer<AccountCore> getDefaultAccountCore() const;
	void setDefaultAccount(QSharedPointer<AccountCore> account);
	// The first account whose identity address (URI-only text) is exactly `address`.
	QSharedPointer<AccountCore> findAccountByAddress(const QString &address) const;
	// A new handle on the first account in the engine's order; null for an empty list.
	AccountGui *firstAccount() const;
	bool getHaveAccount() const;
	void setHaveAccount(bool haveAccount);
	bool isInitialized() const;
	void setInitialized(bool init);
	// Every account resets its missed calls, or marks its conversations read, in the engine.
	void lResetMissedCalls();
	void lResetUnreadMessages();

	// The row's account as a new handle.
	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(AccountList)

signals:
	// Rebuilds the list from the engine's accounts; an initialisation sets `initialized` once done.
	void lUpdate(bool isInitialization = false);
	void haveAccountChanged();
	void defaultAccountChanged();
	void initializedChanged(bool init);
	// One of the accounts' unread counts changed.
	void unreadNotificationsChanged();

private:
	// Engine thread: new cores for every engine account, handed to the GUI thread.
	void rebuild(bool isInitialization);
	// GUI thread: the rebuilt list replaces the shown one.
	void applyRebuild(const QList<QSharedPointer<AccountCore>> &accounts,
	                  const QSharedPointer<AccountCore> &defaultAccount,
	                  bool isInitialization);

	bool mHaveAccount = false;
	bool mIsInitialized = false;
	QSharedPointer<AccountCore> mDefaultAccount;
	QSharedPointer<SafeConnection<AccountList, CoreModel>> mModelConnection;
};
