// The account list as QML shows it: sorted by identity address, filtered by text, with the default account,
// whether any account exists and whether the list's first build is done. Every instance sits on the one
// AccountList of the application, creating it when it does not exist yet. Created by QML; GUI thread.
#pragma once

#include <QSharedPointer>

#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class AccountCore;
class AccountGui;
class AccountList;

class AccountProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/account/AccountGui.hpp")
	Q_PROPERTY(AccountGui *defaultAccount READ getDefaultAccount NOTIFY defaultAccountChanged)
	Q_PROPERTY(bool haveAccount READ getHaveAccount NOTIFY haveAccountChanged)
	Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY initializedChanged)

public:
	explicit AccountProxy(QObject *parent = nullptr);
	~AccountProxy() override;

	void setSourceModel(QAbstractItemModel *sourceModel) override;

	// A new handle on every read, never null: its core is null without a default account.
	AccountGui *getDefaultAccount() const;
	void resetDefaultAccount();
	// The first account in the engine's order (not the sorted one); null without accounts.
	Q_INVOKABLE AccountGui *firstAccount() const;
	bool getHaveAccount() const;
	bool isInitialized() const;
	void setInitialized(bool init);

	DECLARE_ABSTRACT_OBJECT(AccountProxy)

signals:
	void defaultAccountChanged();
	void haveAccountChanged();
	void initializedChanged();

private:
	class SortFilterList;

	bool mInitialized = false;
	QSharedPointer<AccountList> mList;
	mutable QSharedPointer<AccountCore> mDefaultAccount;
};
