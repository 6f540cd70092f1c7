// The QML handle of one account device: QML's garbage collector deletes it, the core lives on with the list.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "AccountDeviceCore.hpp"
#include "tool/AbstractObject.hpp"

class AccountDeviceGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(AccountDeviceCore *core READ getCore CONSTANT)

public:
	explicit AccountDeviceGui(QSharedPointer<AccountDeviceCore> core);
	~AccountDeviceGui() override;

	AccountDeviceCore *getCore() const;

	DECLARE_ABSTRACT_OBJECT(AccountDeviceGui)

private:
	QSharedPointer<AccountDeviceCore> mCore;
};
