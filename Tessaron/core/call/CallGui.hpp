// The QML handle of one call: keeps its CallCore alive and shows it as `core`. Made anew for every read that
// hands a call to QML, and deleted by QML's garbage collector.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "CallCore.hpp"
#include "tool/AbstractObject.hpp"

class CallGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(CallCore *core READ getCore CONSTANT)

public:
	// Made in the engine thread, the handle moves itself to the GUI thread.
	explicit CallGui(QSharedPointer<CallCore> core);
	~CallGui() override;

	CallCore *getCore() const;
	QSharedPointer<CallCore> getSharedCore() const;

	DECLARE_ABSTRACT_OBJECT(CallGui)

private:
	QSharedPointer<CallCore> mCore;
};
