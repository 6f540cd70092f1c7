/*
 * Sends a chat room's outgoing traffic as SIP MESSAGE requests and follows each message to
 * delivery or failure. A new message is stored, has its files uploaded if need be, and is then
 * either queued until its account registers or encoded and handed to the stack; the answer comes
 * back through delivered() or failed(). Edits, retractions, reactions and notifications change or
 * read local state themselves, then share the same envelope, CPIM encoding and request(). Two
 * pieces of state link the calls: the queue of waiting messages, emptied per account by
 * accountRegistered(), and the set of peers that refused CPIM, which usesCpim() consults. Typing
 * notices skip CPIM altogether.
 */
#include "chat/message-sender.hh"

#include <tessaron/account.hh>
#include <tessaron/address.hh>

#include "account/account-impl.hh"
#include "chat/chat-message-impl.hh"
#include "chat/chat-room-impl.hh"
#include "chat/chat-rooms-service.hh"
#include "chat/content-impl.hh"
#include "logging/log.hh"
#include "sip/address-impl.hh"
#include "sip/reason.hh"
#include "sip/sip-stack.hh"
#include "util/timestamps.hh"
#include "util/uuid.hh"

namespace tessaron {

namespace {
using State = ChatMessage::State;

// Beyond a request's 64 KiB a message is refused here rather than dropped by the receiver (the stack sends large
// ones over TCP where it can).
constexpr size_t kBodyLimit = 60000;
constexpr const char *kPlainType = "text/plain;charset=UTF-8";
constexpr const char *kNotSupported = "not supported by peer transport";
// How long a typing notice holds at the peer, and how often it is renewed at most.
constexpr int kComposingRefresh = 60;
constexpr time_t kComposingResend = 15;

// The envelope every CPIM message of the room starts with.
cpim::Headers envelope(const ChatRoom &room, const std::string &messageId) {
	// DateTime is the moment of encoding, so a message that waited in the queue carries the time
	// it left, not its stored row.time. Callers append their own tr.* headers after these four.
	return {{"From", "<" + uriOf(room.getLocalAddress()) + ">"},
	        {"To", "<" + uriOf(room.getPeerAddress()) + ">"},
	        {"DateTime", timestamps::format(time(nullptr))},
	        {"imdn.Message-ID", messageId}};
}

// Runs inside a task posted to the room. The message's listeners are told even if the room is
// gone; the room's listeners need a live room, a logged event and a non-null roomCallback.
void announceSent(const std::shared_ptr<ChatMessage> &message,
                  State state,
                  ChatRoom::Impl::EventCallback roomCallback) {
	auto room = message->impl().room.lock();
	auto event = message->impl().event();
	message->impl().notify([&](const auto &listener) { listener->onMsgStateChanged(message, state); });
	if (room && event && roomCallback)
		room->impl().notify([&](const auto &listener) { ((*listener).*roomCallback)(room, event); });
}
} // namespace

MessageSender::MessageSender(ChatRoomsService &service, SipStack &stack) : mService(service), mStack(stack) {}

// ---- messages

void MessageSender::send(const std::shared_ptr<ChatMessage> &message) {
	auto &impl = message->impl();
	auto room = impl.room.lock();
	if (!room) return;
	// An edit is not stored as a message of its own, so it has to branch off before the storage
	// checks below.
	if (impl.replaces) return sendEdit(message);
	// A stored message has been through here before: a second send() is a retry, accepted from
	// NotDelivered alone. In any other state the call does nothing, which keeps a double send from
	// putting the message on the wire twice.
	if (impl.isStored()) {
		if (message->getState() != State::NotDelivered) return;
		impl.postState(State::InProgress);
		return transmit(message);
	}
	if (impl.contents.empty() || room->isReadOnly() || !room->impl().isStored()) {
		log::warning("chat", "a message without content, or to a room that takes none, is not sent");
		return;
	}
	bool upload = false;
	for (const auto &content : impl.contents)
		upload = upload || content->impl().isFileToUpload();
	// Set directly on the row rather than through postState(), because store() saves this first
	// state and announces it together with the new event.
	impl.row.state = static_cast<int>(upload ? State::FileTransferInProgress : State::InProgress);
	store(room, message);
	if (!upload) return transmit(message);
	// The upload holds the message weakly, so a message released in the meantime is dropped
	// quietly when the transfer ends.
	std::weak_ptr<ChatMessage> weak = message;
	mService.transfers().upload(message, [this, weak](bool ok, const std::string &reason) {
		auto uploaded = weak.lock();
		if (!uploaded) return;
		if (!ok) {
			uploaded->impl().postState(State::FileTransferError);
			return failed(uploaded, 0, reason, true);
		}
		// Both states are posted in turn so that listeners see the transfer finish before sending
		// begins. delivered() later accepts InProgress, not FileTransferDone.
		uploaded->impl().postState(State::FileTransferDone);
		uploaded->impl().postState(State::InProgress);
		transmit(uploaded);
	});
}

// Fills in the row, inserts it with its event and contents, then tells the listeners through a
// posted task. It expects row.state to be set already, since that is the state saved and
// announced.
void MessageSender::store(const std::shared_ptr<ChatRoom> &room, const std::shared_ptr<ChatMessage> &message) {
	auto &impl = message->impl();
	auto &roomImpl = room->impl();
	impl.row.time = time(nullptr);
	impl.row.fromAddress = uriOf(room->getLocalAddress());
	impl.row.toAddress = uriOf(room->getPeerAddress());
	// Both notifications are requested together or not at all; transmit() looks at the display
	// flag alone when it writes the header.
	if (mService.core().cfg().engineBool("chat", "imdn", true))
		impl.row.imdnFlags = MessageHistoryStore::kDeliveryRequested | MessageHistoryStore::kDisplayRequested;
	if (roomImpl.ephemeral) impl.row.ephemeralLifetime = roomImpl.ephemeralLifetime;
	MessageHistoryStore::EventRow event;
	event.roomId = roomImpl.id;
	event.type = static_cast<int>(EventLog::Type::ConferenceChatMessage);
	event.creationTime = impl.row.time;
	auto rows = impl.contentRows();
	if (!roomImpl.store->insertMessage(event, impl.row, rows)) {
		log::error("chat", "a message to " + uriOf(room->getPeerAddress()) + " cannot be stored");
		return;
	}
	// The insert gives the rows their ids, which are copied back by position: rows[i] belongs to
	// contents[i], so contents must not be reordered in between.
	for (size_t i = 0; i < rows.size(); ++i)
		impl.contents[i]->impl().id = rows[i].id;
	roomImpl.lastUpdateTime = impl.row.time;
	roomImpl.storeRow();
	auto logged = roomImpl.adopt(event, message);
	// Captured now because transmit() may change the state before the posted task runs; listeners
	// would otherwise miss the initial one.
	const auto state = message->getState();
	roomImpl.post([message, room, logged, state] {
		message->impl().notify([&](const auto &listener) { listener->onMsgStateChanged(message, state); });
		room->impl().notify([&](const auto &listener) {
			listener->onChatMessageSending(room, logged);
			listener->onNewEvent(room, logged);
		});
	});
}

void MessageSender::transmit(const std::shared_ptr<ChatMessage> &message) {
	auto room = message->impl().room.lock();
	if (!room) return;
	// Waiting applies to an account that is meant to register and is not registered at the moment.
	// An account with registration turned off sends at once, and a room without an account goes on
	// to request(), which refuses it with an error.
	const auto account = mService.accountOf(*room);
	if (account && account->getParams()->registerEnabled() && account->getState() != RegistrationState::Ok &&
	    mService.core().cfg().engineBool("chat", "queue_when_offline", true)) {
		message->impl().postState(State::PendingDelivery);
		mPending.push_back({message, room});
		return;
	}
	Wire wire;
	const bool plain = !usesCpim(*room);
	if (plain) {
		if (!plainWire(*message, wire)) return failed(message, 0, kNotSupported, true);
		// Replaces the notification flags set by store(): a bare body has no header to ask for
		// them, and the mark records how the message travelled.
		message->impl().row.imdnFlags = MessageHistoryStore::kPlainText;
	} else {
		const auto &row = message->impl().row;
		auto headers = envelope(*room, row.messageId);
		if (row.imdnFlags & MessageHistoryStore::kDisplayRequested)
			headers.emplace_back("imdn.Disposition-Notification", "positive-delivery, display");
		if (!row.replyMessageId.empty()) {
			headers.emplace_back("tr.Reply-To-Id", row.replyMessageId);
			headers.emplace_back("tr.Reply-From", row.replySender);
		}
		if (row.forward) headers.emplace_back("tr.Forwarded", row.forwardInfo);
		if (row.ephemeralLifetime > 0)
			headers.emplace_back("tr.Ephemeral-Lifetime", std::to_string(row.ephemeralLifetime));
		wire = cpimWire(*room, headers, partsOf(*message));
	}
	// The callback holds the message and the room by shared pointer, so both live until the answer
	// arrives. A false return means no callback will come, hence the failure is reported here.
	std::string error;
	if (!request(
	        *room, wire,
	        [this, message, room, plain](const SipResponse &response) { delivered(message, room, response, plain); },
	        error))
		failed(message, 0, error, true);
}

// Takes the final answer for messages and edits alike; plain tells whether the request went out
// without CPIM, which decides if a 415 still leaves something to try.
void MessageSender::delivered(const std::shared_ptr<ChatMessage> &message,
                              const std::shared_ptr<ChatRoom> &room,
                              const SipResponse &response,
                              bool plain) {
	auto &impl = message->impl();
	const int code = response.message.code;
	if (response.timedOut || response.error || code == 0)
		return failed(message, 0, response.timedOut ? "no answer" : "transport error", true);
	if (code == 415 && !plain) {
		// A peer that does not take CPIM gets the message once more as plain text, and so on for the session.
		mPlainPeers.insert(uriOf(room->getPeerAddress()));
		Wire wire;
		std::string error;
		if (!plainWire(*message, wire)) return failed(message, code, kNotSupported, false);
		impl.row.imdnFlags = MessageHistoryStore::kPlainText;
		// The retry passes plain as true, so a second 415 skips this branch and ends in failed()
		// below instead of looping.
		if (!request(
		        *room, wire, [this, message, room](const SipResponse &r) { delivered(message, room, r, true); }, error))
			failed(message, 0, error, true);
		return;
	}
	// Any other code below 300 counts as delivered: 200 and 202 both pass, 404 fails with the
	// peer's own phrase.
	if (code >= 300) return failed(message, code, response.message.reason, false);
	if (impl.isStored())
		impl.store()->setParticipantState(
		    impl.row.eventId, {uriOf(room->getPeerAddress()), static_cast<int>(State::Delivered), time(nullptr)});
	// The participant's state is recorded above in any case, but a message that has meanwhile
	// moved to another state is not set back to Delivered.
	if (message->getState() != State::InProgress && message->getState() != State::PendingDelivery) return;
	impl.row.state = static_cast<int>(State::Delivered);
	impl.save();
	room->impl().post([message] { announceSent(message, State::Delivered, &ChatRoomListener::onChatMessageSent); });
	// Starts the countdown of an ephemeral message after the not-read lifetime even if nobody has
	// read it. The scale shortens the wait: a lifetime of 3600 with a scale of 60 gives 60
	// seconds.
	const int notReadLifetime = room->getEphemeralNotReadLifetime();
	if (impl.row.ephemeralLifetime > 0 && notReadLifetime > 0) {
		std::weak_ptr<ChatMessage> weak = message;
		mService.core().timers.start(std::chrono::seconds(notReadLifetime / mService.ephemeralTimeScale()),
		                             [this, weak] {
			                             if (auto unread = weak.lock()) mService.startEphemeral(unread);
		                             });
	}
}

// Records the error and the NotDelivered state, then announces them. A code of 0 means no SIP
// status was received and maps to IOError. With early set the room's listeners get
// onMessageEarlyFailure as well; without it, when the peer answered with a refusal, the message's
// listeners alone are told.
void MessageSender::failed(const std::shared_ptr<ChatMessage> &message,
                           int code,
                           const std::string &phrase,
                           bool early) {
	auto &impl = message->impl();
	auto room = impl.room.lock();
	log::warning("chat", "message " + impl.row.messageId + " not delivered: " + phrase);
	impl.errorInfo->set("SIP", code ? reasonFromStatus(code) : Reason::IOError, code, phrase, "");
	impl.row.errorCode = code;
	impl.row.errorPhrase = phrase;
	impl.row.state = static_cast<int>(State::NotDelivered);
	impl.save();
	if (room)
		room->impl().post([message, early] {
			announceSent(message, State::NotDelivered, early ? &ChatRoomListener::onMessageEarlyFailure : nullptr);
		});
}

void MessageSender::sendEdit(const std::shared_ptr<ChatMessage> &edit) {
	auto &impl = edit->impl();
	auto original = impl.replaces;
	auto room = impl.room.lock();
	// Only an edit still in Idle goes further, so the same edit cannot be sent twice.
	if (!room || impl.row.state != static_cast<int>(State::Idle)) return;
	if (!original->isEditable() || impl.contents.empty()) return failed(edit, 0, "the message cannot be edited", true);
	if (!usesCpim(*room)) return failed(edit, 0, kNotSupported, true);
	// The original receives fresh copies of the text contents, so later changes to the edit's
	// content objects do not reach it. This happens before the request: the new text stays here
	// whatever the peer answers.
	std::vector<std::shared_ptr<Content>> contents;
	for (const auto &content : impl.contents)
		if (content->isText()) contents.push_back(Content::Impl::makeText(content->getUtf8Text()));
	original->impl().edited(contents);
	auto headers = envelope(*room, impl.row.messageId);
	headers.emplace_back("tr.Replaces", original->getMessageId());
	impl.postState(State::InProgress);
	std::string error;
	// With plain false, a 415 leads delivered() to plainWire(), which refuses anything that
	// replaces another message; the edit then fails as not supported.
	if (!request(
	        *room, cpimWire(*room, headers, partsOf(*edit)),
	        [this, edit, room](const SipResponse &response) { delivered(edit, room, response, false); }, error))
		failed(edit, 0, error, true);
}

// The message is retracted locally first, and that holds even if the peer cannot be told. The
// request names the message in tr.Retracts and carries an empty text part, its own id being a new
// one.
void MessageSender::retract(const std::shared_ptr<ChatRoom> &room, const std::shared_ptr<ChatMessage> &message) {
	auto &impl = message->impl();
	impl.retracted();
	if (!usesCpim(*room)) {
		log::warning("chat", "retraction of " + impl.row.messageId + " kept here: " + kNotSupported);
		return;
	}
	auto headers = envelope(*room, uuid::generate());
	headers.emplace_back("tr.Retracts", impl.row.messageId);
	std::string error;
	if (!request(
	        *room, cpimWire(*room, headers, {{kPlainType, {}, ""}}), [](const SipResponse &) {}, error))
		log::warning("chat", "retraction of " + impl.row.messageId + " not sent: " + error);
}

void MessageSender::react(const std::shared_ptr<ChatMessage> &message, const std::string &body) {
	auto &impl = message->impl();
	auto room = impl.room.lock();
	if (!room || !impl.isStored()) return;
	// One id serves as both the local reaction's id and the Message-ID on the wire, so both sides
	// can name the same reaction.
	const std::string reactionId = uuid::generate();
	impl.react(room->getLocalAddress(), body, reactionId);
	if (!usesCpim(*room)) {
		log::warning("chat", "reaction to " + impl.row.messageId + " kept here: " + kNotSupported);
		return;
	}
	auto headers = envelope(*room, reactionId);
	headers.emplace_back("tr.Reaction-To", impl.row.messageId);
	std::string error;
	if (!request(
	        *room, cpimWire(*room, headers, {{kPlainType, {}, body}}), [](const SipResponse &) {}, error))
		log::warning("chat", "reaction to " + impl.row.messageId + " not sent: " + error);
}

void MessageSender::notifyImdn(const std::shared_ptr<ChatRoom> &room,
                               const MessageHistoryStore::MessageRow &message,
                               chatdoc::Imdn::Kind kind) {
	// A message marked as plain text gets no notification.
	if (message.imdnFlags & MessageHistoryStore::kPlainText) return;
	chatdoc::Imdn imdn;
	imdn.messageId = message.messageId;
	imdn.dateTime = time(nullptr);
	imdn.recipient = uriOf(room->getLocalAddress());
	imdn.kind = kind;
	const cpim::Part part{chatdoc::kImdnType, {{"Content-Disposition", "notification"}}, chatdoc::encode(imdn)};
	std::string error;
	// The envelope gets a new id for the notification itself; the message being reported on is
	// named inside the body by imdn.messageId.
	if (!request(
	        *room, cpimWire(*room, envelope(*room, uuid::generate()), {part}), [](const SipResponse &) {}, error))
		log::warning("chat", "notification for " + message.messageId + " not sent: " + error);
}

// To be called on each sign of typing. Calls at 0, 5 and 16 seconds send notices at 0 and 16,
// while each call restarts the idle timer that finally sends the "stopped" notice. A failed notice
// is ignored.
void MessageSender::compose(const std::shared_ptr<ChatRoom> &room) {
	auto &impl = room->impl();
	auto &timers = mService.core().timers;
	const time_t now = time(nullptr);
	std::string error;
	if (now - impl.composeSentAt >= kComposingResend) {
		impl.composeSentAt = now;
		request(
		    *room, {chatdoc::kIsComposingType, chatdoc::encode(chatdoc::IsComposing{true, kComposingRefresh})},
		    [](const SipResponse &) {}, error);
	}
	if (impl.composeIdleTimer) timers.cancel(impl.composeIdleTimer);
	const int idle = std::max(1, mService.core().cfg().engineInt("chat", "is_composing_idle", 15));
	std::weak_ptr<ChatRoom> weak = room;
	impl.composeIdleTimer = timers.start(std::chrono::seconds(idle), [this, weak] {
		auto typing = weak.lock();
		// The room may be gone, or cut off from its service, by the time the timer fires.
		if (!typing || !typing->impl().service) return;
		typing->impl().composeIdleTimer = 0;
		// Clearing the time lets the next compose() send its notice at once instead of waiting out
		// the 15 seconds.
		typing->impl().composeSentAt = 0;
		std::string ignored;
		request(
		    *typing, {chatdoc::kIsComposingType, chatdoc::encode(chatdoc::IsComposing{false, 0})},
		    [](const SipResponse &) {}, ignored);
	});
}

void MessageSender::uploadCancelled(const std::shared_ptr<ChatMessage> &message) {
	failed(message, 0, "file transfer cancelled", true);
}

// Sends what was queued for this account and leaves the messages of other accounts in place, in
// their order.
void MessageSender::accountRegistered(const std::shared_ptr<Account> &account) {
	std::list<Pending> ready;
	for (auto it = mPending.begin(); it != mPending.end();) {
		// Taken before the splice, which moves the node into ready; stepping from it afterwards
		// would walk the wrong list.
		auto next = std::next(it);
		if (mService.accountOf(*it->room) == account) ready.splice(ready.end(), mPending, it);
		it = next;
	}
	// Sent from a separate list because transmit() may put a message back into mPending if the
	// account is no longer registered.
	for (const auto &pending : ready) {
		pending.message->impl().postState(State::InProgress);
		transmit(pending.message);
	}
}

void MessageSender::stop() {
	mPending.clear();
	mPlainPeers.clear();
}

// ---- wire formats

std::vector<cpim::Part> MessageSender::partsOf(const ChatMessage &message) const {
	std::vector<cpim::Part> parts;
	for (const auto &content : message.impl().contents) {
		// Text goes as it is, an uploaded file as a description with its URL, and other in-memory
		// content under its own type. A content that has a file path but no URL yet yields no
		// part, so the result can be shorter than the contents.
		const auto &impl = content->impl();
		if (content->isText()) {
			parts.push_back({kPlainType, {}, impl.text});
		} else if (!impl.transferUrl.empty()) {
			chatdoc::FileInfo info;
			info.size = static_cast<int64_t>(impl.size ? impl.size : content->getFileSize());
			info.name = impl.name;
			info.contentType = impl.contentType();
			info.url = impl.transferUrl;
			if (impl.transferExpires > 0) info.until = timestamps::format(static_cast<time_t>(impl.transferExpires));
			info.durationMs = impl.durationMs;
			info.voiceRecording = impl.voiceRecording;
			parts.push_back({chatdoc::kFileTransferType, {}, chatdoc::encode(info)});
		} else if (impl.filePath.empty()) {
			parts.push_back({impl.contentType(), {}, impl.text});
		}
	}
	return parts;
}

MessageSender::Wire
MessageSender::cpimWire(const ChatRoom &room, cpim::Headers headers, const std::vector<cpim::Part> &parts) const {
	cpim::Message message;
	message.headers = std::move(headers);
	// A single part becomes the content directly. Any other number is wrapped as multipart, with
	// encodeMultipart() also setting the content type, since the boundary belongs there.
	if (parts.size() == 1) {
		message.content = parts.front();
	} else {
		message.content.body = cpim::encodeMultipart(parts, message.content.contentType);
	}
	return {"message/cpim", cpim::encode(message)};
}

bool MessageSender::plainWire(const ChatMessage &message, Wire &wire) const {
	const auto &impl = message.impl();
	// A bare body has room for one content and no headers, so a reply or an edit would lose its
	// link to the other message.
	if (impl.contents.size() != 1 || !impl.row.replyMessageId.empty() || impl.replaces) return false;
	const auto parts = partsOf(message);
	// One content may still give no part, as with a file that has no URL.
	if (parts.size() != 1) return false;
	wire = {parts.front().contentType, parts.front().body};
	return true;
}

bool MessageSender::usesCpim(const ChatRoom &room) const {
	const auto account = mService.accountOf(room);
	// The set is keyed by the peer's address alone, so a refusal seen through one account applies
	// to the others until stop() clears it.
	return account && account->getParams()->cpimInBasicChatRoomEnabled() &&
	       !mPlainPeers.count(uriOf(room.getPeerAddress()));
}

// Returns false with error filled in when nothing was sent, and done is then not called; on true
// the outcome comes through done. Callers must handle both paths.
bool MessageSender::request(const ChatRoom &room, const Wire &wire, Done done, std::string &error) {
	const auto account = mService.accountOf(room);
	if (!account || !account->getParams()->getIdentityAddress()) {
		error = "no account for " + uriOf(room.getLocalAddress());
		return false;
	}
	// Measures the encoded body, CPIM headers and multipart framing included: 60000 bytes pass,
	// 60001 are refused.
	if (wire.body.size() > kBodyLimit) {
		error = "message too large (" + std::to_string(wire.body.size()) + " bytes)";
		return false;
	}
	const std::string peer = uriOf(room.getPeerAddress());
	auto channel = std::make_shared<RequestChannel>(peer, peer, account->impl().sender(), mStack.credentials());
	mStack.send(channel, OutgoingRequest{"MESSAGE", "", wire.contentType, wire.body, std::nullopt, nullptr},
	            std::move(done));
	return true;
}

} // namespace tessaron
