// AppUtils: replies, edits and forwards of a message, sent in a conversation from the interface, and voice messages
// made from a recorder.
#include "core/utils/AppUtils.hpp"

#include <QDebug>
#include <optional>

#include "core/App.hpp"
#include "core/chat/ChatCore.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/chat/message/ChatMessageCore.hpp"
#include "core/chat/message/ChatMessageGui.hpp"
#include "core/chat/message/content/ChatMessageContentGui.hpp"
#include "core/recorder/RecorderGui.hpp"
#include "core/variant/VariantObject.hpp"
#include "model/chat/ChatModel.hpp"
#include "model/chat/message/ChatMessageModel.hpp"
#include "model/recorder/RecorderModel.hpp"

namespace {
// How a message is made from another one, and the texts of its failures (translation ids of Utils).
struct Derivation {
	// A pointer to a ChatModel method, so that sendDerived can serve replies, edits and forwards
	// with one body. A null result from it means that the message could not be made.
	std::shared_ptr<tessaron::ChatMessage> (ChatModel::*create)(const std::shared_ptr<tessaron::ChatMessage> &);
	// Names the missing message inside the toast text; a missing conversation uses "chat_error"
	// instead, whatever the derivation.
	const char *invalidMessage;
	// Must keep a place marker for arg(), which puts the cause of the failure into it.
	const char *toast;
	// Shown as it is, without an argument, when the create method returns null.
	const char *creationFailure;
};

// QT_TRANSLATE_NOOP only marks the ids for the translation tools and leaves them untranslated.
// Utils::tr looks them up when a toast is shown, so these constants do not depend on a translator
// being installed when they are initialised.
const Derivation Reply{&ChatModel::createReplyMessage, QT_TRANSLATE_NOOP("Utils", "chat_message_reply_error"),
                       QT_TRANSLATE_NOOP("Utils", "info_popup_reply_message_error"),
                       QT_TRANSLATE_NOOP("Utils", "info_popup_send_reply_message_error_message")};
const Derivation Edit{&ChatModel::createReplacesMessage, QT_TRANSLATE_NOOP("Utils", "chat_message_edit_error"),
                      QT_TRANSLATE_NOOP("Utils", "info_popup_edited_message_error"),
                      QT_TRANSLATE_NOOP("Utils", "info_popup_send_edited_message_error_message")};
const Derivation Forward{&ChatModel::createForwardMessage, QT_TRANSLATE_NOOP("Utils", "chat_message_forward_error"),
                         QT_TRANSLATE_NOOP("Utils", "info_popup_forward_message_error"),
                         QT_TRANSLATE_NOOP("Utils", "info_popup_send_forward_message_error_message")};

// Makes the message from `message` in `chat` and sends it, with the files and then `text` as its contents unless
// it is a forward. The models are taken here, in the GUI thread; the engine work runs in the engine thread.
void sendDerived(const Derivation &derivation,
                 ChatMessageGui *message,
                 ChatGui *chat,
                 const std::optional<QString> &text,
                 const QVariantList &fileHandles = {}) {
	// Read before the handles are checked, because the blank test needs it: a reply of spaces with
	// no file ends silently, even when the message or the conversation is missing.
	const auto files = ChatMessageContentGui::contentModels(fileHandles);
	// A reply or an edit with neither words nor files has nothing to say: nothing is sent.
	if (text && Utils::isEmptyMessage(*text) && files.isEmpty()) return;
	// Null when either the handle or its core is missing, so one test below covers both cases.
	const auto chatModel = chat && chat->getCore() ? chat->getCore()->getModel() : nullptr;
	const auto messageModel = message && message->getCore() ? message->getCore()->getModel() : nullptr;
	if (!messageModel || !chatModel) {
		// The message is tested first: with both missing, a reply reports
		// "chat_message_reply_error" and not "chat_error".
		const QString error = !messageModel ? Utils::tr(derivation.invalidMessage) : Utils::tr("chat_error");
		AppUtils::showInformationPopup(Utils::tr("info_popup_error_title"), Utils::tr(derivation.toast).arg(error),
		                               false);
		return;
	}
	// Everything is captured by value, the derivation included, since this function may have
	// returned before the task runs. The task holds the models and not the GUI handles.
	App::postModelAsync([derivation, chatModel, messageModel, text, files]() {
		Utils::mustBeInTessaronThread(QStringLiteral("[Utils]: sendDerived"));
		// The outer parentheses are required: a call binds tighter than .*, so without them create
		// would be called before being bound to the model.
		auto created = ((*chatModel).*derivation.create)(messageModel->getMonitor());
		if (!created) {
			AppUtils::showInformationPopup(Utils::tr("info_popup_error_title"), Utils::tr(derivation.creationFailure),
			                               false);
			return;
		}
		// A blank text beside files is not sent as a text of its own.
		if (text) ChatModel::addContents(created, Utils::isEmptyMessage(*text) ? QString() : *text, files);
		// Comes last, once the contents are in place. A forward has no text value, so it skips
		// that step and leaves as the create method made it.
		created->send();
	});
}
} // namespace

void AppUtils::sendReplyMessage(ChatMessageGui *message,
                                ChatGui *chat,
                                const QString &text,
                                const QVariantList &files) {
	sendDerived(Reply, message, chat, text, files);
}

void AppUtils::sendReplaceMessage(ChatMessageGui *message,
                                  ChatGui *chat,
                                  const QString &text,
                                  const QVariantList &files) {
	sendDerived(Edit, message, chat, text, files);
}

void AppUtils::forwardMessageTo(ChatMessageGui *message, ChatGui *chat) {
	// No text at all, which differs from an empty one: an empty string without files would count
	// as blank and sendDerived would return before sending.
	sendDerived(Forward, message, chat, std::nullopt);
}

VariantObject *AppUtils::createVoiceRecordingMessage(RecorderGui *recorder, ChatGui *chat) {
	auto *value = new VariantObject(QStringLiteral("createVoiceRecordingMessage"));
	const auto recorderModel = recorder && recorder->getCore() ? recorder->getCore()->getModel() : nullptr;
	const auto chatModel = chat && chat->getCore() ? chat->getCore()->getModel() : nullptr;
	if (!recorderModel || !chatModel) {
		qWarning().noquote() << "[Utils] No voice message without a recorder and a conversation";
		// The caller still gets an object, but one with no request behind it, and the user sees no
		// toast.
		return value;
	}
	value->makeRequest([recorderModel, chatModel]() {
		Utils::mustBeInTessaronThread(QStringLiteral("[Utils]: createVoiceRecordingMessage"));
		const auto message = chatModel->getMonitor()->createVoiceRecordingMessage(recorderModel->getRecorder());
		if (!message) {
			qWarning().noquote() << "[Utils] The engine made no voice message of" << recorderModel->getFile();
			// An explicit QVariant, because both returns of the lambda must have the same type for
			// it to be deduced.
			return QVariant();
		}
		return QVariant::fromValue(new ChatMessageGui(ChatMessageCore::create(message)));
	});
	value->requestValue();
	return value;
}

void AppUtils::sendVoiceRecordingMessage(RecorderGui *recorder, ChatGui *chat) {
	const auto chatModel = chat && chat->getCore() ? chat->getCore()->getModel() : nullptr;
	const auto recorderModel = recorder && recorder->getCore() ? recorder->getCore()->getModel() : nullptr;
	if (!recorderModel || !chatModel) {
		// With both missing, the recorder is the one reported.
		const QString error = !recorderModel ? Utils::tr("recorder_error") : Utils::tr("chat_error");
		showInformationPopup(Utils::tr("info_popup_error_title"),
		                     Utils::tr("info_popup_send_voice_message_error_message").arg(error), false);
		return;
	}
	App::postModelAsync([chatModel, recorderModel]() {
		mustBeInTessaronThread(QStringLiteral("[Utils]: sendVoiceRecordingMessage"));
		const auto message = chatModel->getMonitor()->createVoiceRecordingMessage(recorderModel->getRecorder());
		if (!message) {
			showInformationPopup(Utils::tr("info_popup_error_title"),
			                     Utils::tr("info_popup_send_voice_message_sending_error_message"), false);
			return;
		}
		message->send();
	});
}
