// The QML handle of one history entry: shows its EventLogCore as `core`; QML owns it.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "EventLogCore.hpp"
#include "tool/AbstractObject.hpp"

class EventLogGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(EventLogCore *core READ getCore CONSTANT)

public:
	explicit EventLogGui(QSharedPointer<EventLogCore> core);
	~EventLogGui() override;
	EventLogCore *getCore() const;

	DECLARE_ABSTRACT_OBJECT(EventLogGui)

private:
	QSharedPointer<EventLogCore> mCore;
};
