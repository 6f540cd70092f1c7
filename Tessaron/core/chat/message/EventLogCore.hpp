// One entry of a conversation's history: a message, or an event of the room itself with its text and whether
// the history shows it and as a warning. Built in the engine thread from the engine event, then immutable in
// the GUI thread.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

class ChatMessageCore;
class ChatMessageGui;
class EventLogModel;
namespace tessaron {
class ChatRoom;
class EventLog;
} // namespace tessaron

class EventLogCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/chat/message/ChatMessageGui.hpp")
	Q_PROPERTY(TessaronEnums::EventLogType type MEMBER mEventLogType CONSTANT)
	Q_PROPERTY(ChatMessageGui *chatMessageGui READ getChatMessageGui CONSTANT)
	Q_PROPERTY(bool important MEMBER mImportant CONSTANT)
	Q_PROPERTY(bool handled MEMBER mHandled CONSTANT)
	Q_PROPERTY(QString eventDetails MEMBER mEventDetails CONSTANT)
	Q_PROPERTY(QDateTime timestamp READ getTimestamp CONSTANT)

public:
	// Engine thread: the entry of the event of that room, moved to the GUI thread.
	static QSharedPointer<EventLogCore> create(const std::shared_ptr<const tessaron::EventLog> &eventLog,
	                                           const std::shared_ptr<tessaron::ChatRoom> &chatRoom);
	EventLogCore(const std::shared_ptr<const tessaron::EventLog> &eventLog,
	             const std::shared_ptr<tessaron::ChatRoom> &chatRoom);
	~EventLogCore() override;

	QString getEventLogId() const;
	QSharedPointer<ChatMessageCore> getChatMessageCore() const;
	ChatMessageCore *getChatMessageCorePointer() const;
	// A new handle at each call; null for an entry without message.
	ChatMessageGui *getChatMessageGui() const;
	QDateTime getTimestamp() const;
	bool isHandled() const;
	bool isImportant() const;
	bool isEphemeralRelated() const;
	QString getEventDetails() const;
	TessaronEnums::EventLogType getType() const;
	std::shared_ptr<EventLogModel> getModel() const;

	DECLARE_ABSTRACT_OBJECT(EventLogCore)

private:
	// Engine thread: whether and how the history shows an event of the room.
	void computeEvent(const std::shared_ptr<const tessaron::EventLog> &eventLog,
	                  const std::shared_ptr<tessaron::ChatRoom> &chatRoom);

	QString mEventId;
	QSharedPointer<ChatMessageCore> mChatMessageCore;
	TessaronEnums::EventLogType mEventLogType = TessaronEnums::EventLogType::None;
	bool mHandled = false;
	bool mImportant = false;
	bool mEphemeralRelated = false;
	QString mEventDetails;
	QDateTime mTimestamp;
	std::shared_ptr<EventLogModel> mEventLogModel;
};
