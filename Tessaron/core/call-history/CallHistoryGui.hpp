// The QML handle of one call-history entry, shown as `core`; made anew for every read of a row.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "CallHistoryCore.hpp"
#include "tool/AbstractObject.hpp"

class CallHistoryGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(CallHistoryCore *core READ getCore CONSTANT)

public:
	explicit CallHistoryGui(QSharedPointer<CallHistoryCore> core);
	~CallHistoryGui() override;
	CallHistoryCore *getCore() const;

	DECLARE_ABSTRACT_OBJECT(CallHistoryGui)

private:
	QSharedPointer<CallHistoryCore> mCore;
};
