/*
 * Holds one engine call log with an optional contact, and passes its removal both to the engine
 * and to whoever listens to CoreModel.
 */
#include "CallHistoryModel.hpp"

#include <QDebug>

#include <tessaron/call-log.hh>
#include <tessaron/core.hh>

#include "model/core/CoreModel.hpp"
#include "tool/Utils.hpp"

CallHistoryModel::CallHistoryModel(const std::shared_ptr<tessaron::CallLog> &callLog, QObject *parent) :
    QObject(parent), callLog(callLog) {
	mustBeInTessaronThread(getClassName());
}

std::shared_ptr<tessaron::CallLog> CallHistoryModel::getCallLog() const {
	return callLog;
}

// Null both without a log and for a log that has no chat room.
std::shared_ptr<tessaron::ChatRoom> CallHistoryModel::getChatRoom() const {
	return callLog ? callLog->getChatRoom() : nullptr;
}

void CallHistoryModel::removeCallHistory() {
	mustBeInTessaronThread(QStringLiteral("CallHistoryModel::removeCallHistory"));
	if (!callLog) return;
	qInfo().noquote() << log().arg(
	    QStringLiteral("Removing call log: %1").arg(Utils::coreStringToAppString(callLog->getCallId())));
	// The engine is asked first and the signal follows, even when there is no core; callLog keeps
	// the object alive for the listeners.
	if (auto core = CoreModel::getInstance()->getCore()) core->removeCallLog(callLog);
	emit CoreModel::getInstance()->callLogRemoved(callLog);
}

std::shared_ptr<tessaron::Friend> CallHistoryModel::getFriend() const {
	return mFriend;
}

void CallHistoryModel::setFriend(const std::shared_ptr<tessaron::Friend> &contact) {
	mFriend = contact;
}
