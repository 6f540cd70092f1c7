/*
 * Takes shared ownership of one history event by move, and checks the thread both when built and
 * when destroyed.
 */
#include "EventLogModel.hpp"

EventLogModel::EventLogModel(std::shared_ptr<const tessaron::EventLog> eventLog, QObject *parent) :
    QObject(parent), mEventLog(std::move(eventLog)) {
	mustBeInTessaronThread(getClassName());
}

EventLogModel::~EventLogModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

std::shared_ptr<const tessaron::EventLog> EventLogModel::getEventLog() const {
	return mEventLog;
}
