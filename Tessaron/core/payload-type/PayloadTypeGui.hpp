// The QML handle of one codec.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "PayloadTypeCore.hpp"
#include "tool/AbstractObject.hpp"

class PayloadTypeGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(PayloadTypeCore *core READ getCore CONSTANT)

public:
	explicit PayloadTypeGui(QSharedPointer<PayloadTypeCore> core);
	~PayloadTypeGui() override;
	// The raw pointer does not keep the core alive; hold this object, whose mCore does, for as
	// long as the pointer is used.
	PayloadTypeCore *getCore() const;

	DECLARE_ABSTRACT_OBJECT(PayloadTypeGui)

private:
	QSharedPointer<PayloadTypeCore> mCore;
};
