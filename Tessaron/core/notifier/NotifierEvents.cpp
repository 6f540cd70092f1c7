// The decisions that turn engine events (a call that rings, received messages) into notification windows. They
// run in the engine thread, where they read the engine and the configuration, and hand over to the GUI thread,
// where do-not-disturb is read again and the windows open. GUI state (the conversation on screen, the main
// window's activity) is read only there.
#include "Notifier.hpp"

#include <QCoreApplication>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/call-log.hh>
#include <tessaron/call.hh>
#include <tessaron/chat.hh>
#include <tessaron/content.hh>
#include <tessaron/factory.hh>

#include "core/App.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/chat/ChatList.hpp"
#include "core/notifier/NotificationBackend.hpp"
#include "core/setting/SettingsCore.hpp"
#include "model/account/AccountModel.hpp"
#include "model/call/CallModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/accessibility/AccessibilityHelper.hpp"

namespace {
QString notifierLog(const QString &text) {
	return QStringLiteral("[Notifier]: %1").arg(text);
}

bool doNotDisturb() {
	auto settings = App::getInstance()->getSettings();
	return settings && settings->dndEnabled();
}

// The sender's name and the text of one unread message; nothing for a read message.
struct Extract {
	QString senderName;
	QString senderAddress;
	QString text;
};

Extract extract(const std::shared_ptr<tessaron::ChatMessage> &message) {
	Extract result;
	if (message->isRead()) return result;
	const auto from = message->getFromAddress();
	result.senderName = ToolModel::getDisplayName(from);
	if (from) result.senderAddress = Utils::coreStringToAppString(from->asStringUriOnly());
	if (const auto file = message->getFileTransferInformation()) {
		result.text = file->isVoiceRecording() ? QCoreApplication::translate("Notifier", "new_voice_message")
		                                       : QCoreApplication::translate("Notifier", "new_file_message");
	} else {
		for (const auto &content : message->getContents())
			if (content->isText()) result.text += Utils::coreStringToAppString(content->getUtf8Text());
	}
	if (result.text.isEmpty() && message->hasConferenceInvitationContent()) {
		// A change or a cancellation of a meeting is told as what it is, not as an invitation.
		const auto meeting = ToolModel::findConferenceInvitation(message->getContents());
		const auto state =
		    meeting ? TessaronEnums::fromTessaron(meeting->getState()) : TessaronEnums::ConferenceInfoState::New;
		result.text = state == TessaronEnums::ConferenceInfoState::New
		                  ? QCoreApplication::translate("Notifier", "new_conference_invitation")
		                  : ToolModel::getInvitationSummary(state);
	}
	return result;
}

// The user looks at the program: what happens shows in its window.
bool mainWindowActive(App *app) {
	QQuickWindow *window = app->getMainWindow();
	return window && window->isActive();
}

// The receiving account lets notifications through: true without such an account.
bool notificationsAllowed(const std::shared_ptr<tessaron::Account> &account) {
	return !account || std::make_shared<AccountModel>(account)->getNotificationsAllowed();
}
} // namespace

void Notifier::notifyReceivedCall(const std::shared_ptr<tessaron::Call> &call) {
	mustBeInTessaronThread(QStringLiteral("Notifier::notifyReceivedCall"));
	if (const auto account = ToolModel::findAccount(call->getToAddress())) {
		auto accountModel = std::make_shared<AccountModel>(account);
		if (!accountModel->getNotificationsAllowed()) {
			qInfo().noquote() << notifierLog(QStringLiteral("Notifications have been disabled for this account - not "
			                                                "creating a notification for incoming call"));
			if (accountModel->forwardToVoiceMailInDndPresence()) {
				qInfo().noquote() << notifierLog(QStringLiteral("Transferring call to voicemail"));
				const auto voicemail = tessaron::Factory::get()->createAddress(
				    Utils::appStringToCoreString(accountModel->getVoicemailAddress()));
				if (voicemail) call->transferTo(voicemail);
			}
			return;
		}
	}
	const auto calls = App::getInstance()->getCallList();
	// The notification's own handle on the call's one object.
	auto callGui = new CallGui(calls ? calls->coreOf(call) : CallCore::create(call));
	const auto remote = call->getRemoteAddress();
	QString displayName = CallModel::meetingSubject(call);
	if (displayName.isEmpty()) displayName = ToolModel::getDisplayName(remote);
	const QString remoteAddress = remote ? Utils::coreStringToAppString(remote->asStringUriOnly()) : QString();
	AccessibilityHelper::announceMessage(
	    QCoreApplication::translate("Notifier", "new_call_alert_accessible_name").arg(displayName));
	App::postCoreAsync([callGui, displayName, remoteAddress]() {
		mustBeInMainThread(QStringLiteral("Notifier"));
		Notifier *notifier = App::getInstance()->getNotifier();
		if (!notifier || doNotDisturb()) {
			delete callGui;
			return;
		}
		if (!notifier->createNotification(AbstractNotificationBackend::ReceivedCall,
		                                  {{QStringLiteral("displayName"), displayName},
		                                   {QStringLiteral("remoteAddress"), remoteAddress},
		                                   {QStringLiteral("call"), QVariant::fromValue(callGui)}}))
			delete callGui;
	});
}

void Notifier::notifyMissedCall(const std::shared_ptr<tessaron::CallLog> &callLog) {
	mustBeInTessaronThread(QStringLiteral("Notifier::notifyMissedCall"));
	if (!callLog || callLog->getStatus() != tessaron::Call::Status::Missed) return;
	if (!notificationsAllowed(ToolModel::findAccount(callLog->getToAddress()))) return;
	// Named as the call history names it.
	const QString displayName = ToolModel::getDisplayName(callLog->getRemoteAddress());
	App::postCoreAsync([displayName]() {
		mustBeInMainThread(QStringLiteral("Notifier"));
		App *app = App::getInstance();
		if (doNotDisturb() || mainWindowActive(app)) return;
		if (auto backend = app->getNotificationBackend()) backend->sendMissedCallNotification(displayName);
	});
}

void Notifier::notifyReceivedMessages(const std::shared_ptr<tessaron::ChatRoom> &room,
                                      const std::list<std::shared_ptr<tessaron::ChatMessage>> &messages) {
	mustBeInTessaronThread(QStringLiteral("Notifier::notifyReceivedMessages"));
	if (room->getMuted() || messages.empty()) return;
	const auto first = messages.front();
	if (const auto account = ToolModel::findAccount(first->getToAddress())) {
		const auto sender = ToolModel::findAccount(first->getFromAddress());
		const auto core = CoreModel::getInstance()->getCore();
		const auto defaultAccount = core ? core->getDefaultAccount() : nullptr;
		const auto senderContact = sender ? sender->getContactAddress() : nullptr;
		const auto defaultContact = defaultAccount ? defaultAccount->getContactAddress() : nullptr;
		if (senderContact && defaultContact && senderContact->weakEqual(defaultContact)) {
			qDebug() << "sender is current account, return";
			return;
		}
		if (!notificationsAllowed(account)) {
			qInfo().noquote() << notifierLog(QStringLiteral("Notifications have been disabled for this account - not "
			                                                "creating a notification for incoming message"));
			return;
		}
	}
	Extract shown;
	auto settings = SettingsModel::getInstance();
	if (messages.size() == 1 && settings && settings->getDisplayNotificationContent()) {
		if (first->isRead()) return;
		shown = extract(first);
		if (shown.text.isEmpty()) {
			qDebug() << "empty notif, return";
			return;
		}
	} else {
		int unread = 0;
		for (const auto &message : messages) {
			if (message->isRead()) continue;
			if (unread++ == 0) shown = extract(message);
		}
		if (unread == 0) return;
		shown.text = unread == 1 ? QCoreApplication::translate("Notifier", "new_chat_room_message")
		                         : QCoreApplication::translate("Notifier", "new_chat_room_messages");
	}
	if (settings && !settings->dndEnabled())
		CoreModel::getInstance()->getCore()->playLocal(
		    Utils::appStringToCoreString(settings->getChatNotificationSoundPath()));

	const QString identifier = Utils::coreStringToAppString(room->getIdentifier());
	// The room's one conversation object (the list's): a burst of messages makes no object per message.
	auto chatCore = ChatList::createChatCore(room);
	App::postCoreAsync([identifier, chatCore, shown]() {
		mustBeInMainThread(QStringLiteral("Notifier"));
		App *app = App::getInstance();
		ChatGui *current = app->getCurrentChat();
		const bool looking = mainWindowActive(app);
		if (current && current->getCore() && current->getCore()->getIdentifier() == identifier && looking) {
			qInfo().noquote() << notifierLog(
			    QStringLiteral("Chat is currently displayed in the view, do not show notification"));
			return;
		}
		AccessibilityHelper::announceMessage(
		    QCoreApplication::translate("Notifier", "new_message_alert_accessible_name").arg(chatCore->getTitle()));
		Notifier *notifier = app->getNotifier();
		if (!notifier || doNotDisturb()) return;
		QVariantMap data{{QStringLiteral("message"), shown.text},
		                 {QStringLiteral("remoteAddress"), shown.senderName},
		                 {QStringLiteral("senderAddress"), shown.senderAddress},
		                 {QStringLiteral("chatRoomName"), chatCore->getTitle()},
		                 {QStringLiteral("chatRoomId"), identifier},
		                 {QStringLiteral("avatarUri"), chatCore->getAvatarUri()},
		                 {QStringLiteral("isGroupChat"), chatCore->isGroupChat()}};
		// The conversation's window still open shows the latest message instead of another window. It is found by
		// the conversation, not by the peer: a peer writing to two of the user's accounts is in two conversations.
		if (notifier->refreshNotification(AbstractNotificationBackend::ReceivedMessage, QStringLiteral("chatRoomId"),
		                                  data))
			return;
		auto chatGui = new ChatGui(chatCore);
		data.insert(QStringLiteral("chat"), QVariant::fromValue(chatGui));
		if (!notifier->createNotification(AbstractNotificationBackend::ReceivedMessage, data)) delete chatGui;
	});
}
