/*
 * Turns one engine event into an entry whose values the GUI thread can read without going back to
 * the engine. The constructor runs in the engine thread and takes the id from the message or the
 * call log, and the time from the message or else from the event. An entry still without an id
 * then goes through computeEvent, which sets its text and the flags that decide whether and how it
 * is shown. Only after that does create move the finished object to the main thread, where it must
 * also be destroyed.
 */
#include "EventLogCore.hpp"

#include <QJSEngine>
#include <QMetaEnum>

#include <tessaron/call-log.hh>
#include <tessaron/chat.hh>

#include "ChatMessageCore.hpp"
#include "ChatMessageGui.hpp"
#include "core/App.hpp"
#include "core/call-history/CallHistoryCore.hpp"
#include "model/chat/message/EventLogModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<EventLogCore> EventLogCore::create(const std::shared_ptr<const tessaron::EventLog> &eventLog,
                                                  const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	// Deletion is handed to deferDeletion instead of happening in place, since the last reference
	// may be dropped outside the main thread, which the destructor requires.
	QSharedPointer<EventLogCore> core(new EventLogCore(eventLog, chatRoom), &deferDeletion);
	core->moveToThread(App::getInstance()->thread());
	return core;
}

EventLogCore::EventLogCore(const std::shared_ptr<const tessaron::EventLog> &eventLog,
                           const std::shared_ptr<tessaron::ChatRoom> &chatRoom) :
    QObject(nullptr) {
	mustBeInTessaronThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	// The interface's event types carry the engine's values.
	mEventLogType = static_cast<TessaronEnums::EventLogType>(eventLog->getType());
	mEventLogModel = Utils::makeQObject_ptr<EventLogModel>(eventLog);
	// The creation time is in seconds and Qt wants milliseconds here: 1700000000 becomes
	// 1700000000000, widened to 64 bits before the multiplication. A message replaces this value
	// with its own time below.
	mTimestamp = QDateTime::fromMSecsSinceEpoch(qint64(eventLog->getCreationTime()) * 1000);
	if (const auto message = eventLog->getChatMessage()) {
		mChatMessageCore = ChatMessageCore::create(message);
		mEventId = Utils::coreStringToAppString(message->getMessageId());
		mTimestamp = QDateTime::fromSecsSinceEpoch(message->getTime());
	} else if (const auto callLog = eventLog->getCallLog()) {
		mCallHistoryCore = CallHistoryCore::create(callLog);
		mEventId = Utils::coreStringToAppString(callLog->getCallId());
	}
	// An event with neither message nor call has no id yet. A message that has its id skips
	// computeEvent and keeps mHandled false, so callers must test for a message before they trust
	// isHandled.
	if (mEventId.isEmpty()) {
		const QMetaEnum names = QMetaEnum::fromType<TessaronEnums::EventLogType>();
		// The name of the type followed by the creation time in seconds: the same event gets the
		// same id each time it is read.
		mEventId = QString::fromLatin1(names.valueToKey(int(mEventLogType))) +
		           QString::number(qint64(eventLog->getCreationTime()));
		computeEvent(eventLog, chatRoom);
	}
}

EventLogCore::~EventLogCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void EventLogCore::computeEvent(const std::shared_ptr<const tessaron::EventLog> &eventLog,
                                const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	using Type = tessaron::EventLog::Type;
	// These defaults describe an ordinary visible event; each case changes only what differs, and
	// the default case hides the types that have no text.
	mHandled = true;
	mImportant = false;
	mEphemeralRelated = false;
	const auto participant = eventLog->getParticipantAddress();
	// An absent address gives an empty name, so the text is still built, with nothing in place of
	// its argument.
	auto name = [](const std::shared_ptr<const tessaron::Address> &address) {
		return address ? ToolModel::getDisplayName(address) : QString();
	};
	// True for a conference room that is not one-to-one. Without a room it is false, which hides
	// the creation and termination events.
	const bool group = chatRoom &&
	                   chatRoom->hasCapability(static_cast<int>(tessaron::ChatRoom::Capabilities::Conference)) &&
	                   !chatRoom->hasCapability(static_cast<int>(tessaron::ChatRoom::Capabilities::OneToOne));
	const int lifetime = eventLog->getEphemeralMessageLifetime();
	switch (eventLog->getType()) {
		case Type::ConferenceCreated:
			mHandled = group;
			mEventDetails = tr("conference_created_event");
			break;
		case Type::ConferenceTerminated:
			mHandled = group;
			mImportant = true;
			mEventDetails = tr("conference_created_terminated");
			break;
		case Type::ConferenceParticipantAdded:
			mEventDetails = tr("conference_participant_added_event").arg(name(participant));
			break;
		case Type::ConferenceParticipantRemoved:
			mImportant = true;
			mEventDetails = tr("conference_participant_removed_event").arg(name(participant));
			break;
		case Type::ConferenceParticipantSetAdmin:
			mEventDetails = tr("conference_participant_set_admin_event").arg(name(participant));
			break;
		case Type::ConferenceParticipantUnsetAdmin:
			mEventDetails = tr("conference_participant_unset_admin_event").arg(name(participant));
			break;
		case Type::ConferenceSubjectChanged:
			mEventDetails =
			    tr("conference_subject_changed_event").arg(QString::fromUtf8(eventLog->getSubject().c_str()));
			break;
		case Type::ConferenceSecurityEvent:
			// Of the security events, only a downgrade of the level is shown.
			if (eventLog->getSecurityEventType() != tessaron::EventLog::SecurityEventType::SecurityLevelDowngraded) {
				mHandled = false;
				break;
			}
			mImportant = true;
			// The faulty device is named if the event has one, otherwise the participant; with
			// neither, the details stay empty.
			if (const auto faulty = eventLog->getSecurityEventFaultyDeviceAddress())
				mEventDetails = tr("conference_security_event").arg(name(faulty));
			else if (participant)
				mEventDetails = tr("conference_security_event").arg(name(participant));
			break;
		case Type::ConferenceEphemeralMessageLifetimeChanged:
			// A change to 0 is hidden, while a change to 3600, for instance, is shown with its
			// formatted duration.
			mHandled = lifetime != 0;
			mEphemeralRelated = true;
			mEventDetails = tr("conference_ephemeral_message_lifetime_changed_event")
			                    .arg(Utils::getEphemeralFormatedTime(lifetime));
			break;
		case Type::ConferenceEphemeralMessageEnabled:
			mEphemeralRelated = true;
			mEventDetails =
			    tr("conference_ephemeral_message_enabled_event").arg(Utils::getEphemeralFormatedTime(lifetime));
			break;
		case Type::ConferenceEphemeralMessageDisabled:
			mImportant = true;
			mEphemeralRelated = true;
			mEventDetails = tr("conference_ephemeral_message_disabled_event");
			break;
		default:
			mHandled = false;
			break;
	}
}

QString EventLogCore::getEventLogId() const {
	return mEventId;
}

QSharedPointer<ChatMessageCore> EventLogCore::getChatMessageCore() const {
	return mChatMessageCore;
}

ChatMessageCore *EventLogCore::getChatMessageCorePointer() const {
	return mChatMessageCore.get();
}

ChatMessageGui *EventLogCore::getChatMessageGui() const {
	// The handle holds its own share of the message, which therefore stays alive if QML keeps the
	// handle longer than this entry lives.
	return mChatMessageCore ? new ChatMessageGui(mChatMessageCore) : nullptr;
}

QSharedPointer<CallHistoryCore> EventLogCore::getCallHistoryCore() const {
	return mCallHistoryCore;
}

CallHistoryCore *EventLogCore::getCallHistoryCorePointer() const {
	return mCallHistoryCore.get();
}

QDateTime EventLogCore::getTimestamp() const {
	return mTimestamp;
}

bool EventLogCore::isHandled() const {
	return mHandled;
}

bool EventLogCore::isImportant() const {
	return mImportant;
}

bool EventLogCore::isEphemeralRelated() const {
	return mEphemeralRelated;
}

QString EventLogCore::getEventDetails() const {
	return mEventDetails;
}

TessaronEnums::EventLogType EventLogCore::getType() const {
	return mEventLogType;
}

std::shared_ptr<EventLogModel> EventLogCore::getModel() const {
	return mEventLogModel;
}
