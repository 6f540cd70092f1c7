// The engine-thread side of one call-history entry: the engine's call log, the contact of its peer when one is
// known (kept here, in the engine thread, where contacts are read), its chat room and its removal.
#pragma once

#include <QObject>
#include <memory>

#include "tool/AbstractObject.hpp"

namespace tessaron {
class CallLog;
class ChatRoom;
class Friend;
} // namespace tessaron

class CallHistoryModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	explicit CallHistoryModel(const std::shared_ptr<tessaron::CallLog> &callLog, QObject *parent = nullptr);

	std::shared_ptr<tessaron::CallLog> getCallLog() const;
	std::shared_ptr<tessaron::ChatRoom> getChatRoom() const;
	void removeCallHistory();
	std::shared_ptr<tessaron::Friend> getFriend() const;
	void setFriend(const std::shared_ptr<tessaron::Friend> &contact);

	DECLARE_ABSTRACT_OBJECT(CallHistoryModel)

private:
	std::shared_ptr<tessaron::CallLog> callLog;
	std::shared_ptr<tessaron::Friend> mFriend;
};
