// The engine-side holder of one history event of a conversation, read by its EventLogCore and by the history
// to go back to the engine event. Engine thread only.
#pragma once

#include <QObject>
#include <memory>

#include <tessaron/chat.hh>

#include "tool/AbstractObject.hpp"

class EventLogModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	explicit EventLogModel(std::shared_ptr<const tessaron::EventLog> eventLog, QObject *parent = nullptr);
	~EventLogModel() override;
	std::shared_ptr<const tessaron::EventLog> getEventLog() const;

	DECLARE_ABSTRACT_OBJECT(EventLogModel)

private:
	std::shared_ptr<const tessaron::EventLog> mEventLog;
};
