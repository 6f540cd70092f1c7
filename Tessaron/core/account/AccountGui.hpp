// The QML handle of one account: holds its AccountCore (possibly none) and shows it as `core`. Every read that
// hands an account to QML makes a new handle, which QML's garbage collector deletes; the core lives on with its
// other holders.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "AccountCore.hpp"
#include "tool/AbstractObject.hpp"

class AccountGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(AccountCore *core READ getCore CONSTANT)

public:
	// Made in the engine thread, the handle moves itself to the GUI thread.
	explicit AccountGui(QSharedPointer<AccountCore> core);
	~AccountGui() override;

	AccountCore *getCore() const;
	QSharedPointer<AccountCore> getSharedCore() const;

	DECLARE_ABSTRACT_OBJECT(AccountGui)

private:
	QSharedPointer<AccountCore> mCore;
};
