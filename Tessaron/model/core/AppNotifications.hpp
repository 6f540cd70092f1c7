// What the engine-side models need of the application object: the notifications of engine events and the toasts
// of the main window, the one way a model reaches a window. The application implements it and hands itself to
// CoreModel; without it, engine events notify nobody and no toast shows.
#pragma once

#include <QString>
#include <list>
#include <memory>

namespace tessaron {
class Call;
class CallLog;
class ChatMessage;
class ChatRoom;
} // namespace tessaron

class AppNotifications {
public:
	virtual ~AppNotifications() = default;

	// Engine thread. A call that starts ringing.
	virtual void notifyReceivedCall(const std::shared_ptr<tessaron::Call> &call) = 0;
	// Engine thread. A call that rang unanswered.
	virtual void notifyMissedCall(const std::shared_ptr<tessaron::CallLog> &callLog) = 0;
	// Engine thread. The incoming messages of one conversation.
	virtual void notifyReceivedMessages(const std::shared_ptr<tessaron::ChatRoom> &room,
	                                    const std::list<std::shared_ptr<tessaron::ChatMessage>> &messages) = 0;
	// Any thread. The success or error toast of the main window; the description is rich text.
	virtual void showInformationPopup(const QString &title, const QString &description, bool isSuccess) = 0;
};
