/*
 * Turns SIP MESSAGE requests into what basic chat rooms hold: messages, edits, retractions,
 * reactions, delivery states and typing notices. onRequest() runs on the network thread, checks
 * the request and answers it; only what it answers 200 goes on to received() through toEngine().
 * received() finds the room for the local identity and the peer, then picks one handler, first by
 * payload type, then by the tr. headers. The handlers for messages, edits, retractions and
 * reactions read the sender from mPeer, which received() sets just before them and clears after,
 * so they work only when called from there.
 */
#include "chat/message-receiver.hh"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/conference.hh>

#include <re.h>

#include <algorithm>
#include <cctype>

#include "account/account-service.hh"
#include "chat/chat-documents.hh"
#include "chat/chat-message-impl.hh"
#include "chat/chat-room-impl.hh"
#include "chat/chat-rooms-service.hh"
#include "chat/content-impl.hh"
#include "logging/log.hh"
#include "sip/address-impl.hh"
#include "sip/sip-stack.hh"
#include "util/emoji.hh"
#include "util/pl-text.hh"
#include "util/strings.hh"
#include "util/timestamps.hh"
#include "util/uuid.hh"

namespace tessaron {

namespace {
using State = ChatMessage::State;

// What a MESSAGE to the rooms may carry.
const char *const kAccepted[] = {
    "message/cpim",  "text/plain",     chatdoc::kIsComposingType, chatdoc::kImdnType, chatdoc::kFileTransferType,
    "text/calendar", "multipart/mixed"};
// A received file name keeps at most this many bytes.
constexpr size_t kNameLimit = 200;

// Compares the whole string, so callers pass the bare media type from cpim::mediaType(), not a raw
// Content-Type header that may carry parameters.
bool accepted(const std::string &mediaType) {
	return std::any_of(std::begin(kAccepted), std::end(kAccepted), [&](const char *type) { return mediaType == type; });
}

// The address of a From or To value (name-addr or URI), without parameters and with its display name; null
// when it is none, or not a SIP one unless any is taken.
std::shared_ptr<Address> addressOf(const std::string &value, bool anyScheme = false) {
	auto address = Address::parse(value);
	if (!address || (!anyScheme && !address->isSip())) return nullptr;
	address->clean();
	return address;
}

// The length of the UTF-8 sequence at text[i] when it encodes a character that changes the direction of the
// text around it or takes no room (U+061C, U+180E, U+200B to U+200F, U+202A to U+202E, U+2060 to U+206F, U+FEFF);
// 0 otherwise. A name holding them can show another name ("photo\u202Egpj.exe" shows as "photoexe.jpg").
size_t invisibleControlAt(const std::string &text, size_t i) {
	// Reads past the end give 0, which matches none of the patterns below, so a sequence cut short
	// at the end of the text is not taken for a control.
	const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
	const unsigned a = byte(i), b = byte(i + 1), c = byte(i + 2);
	if (a == 0xd8 && b == 0x9c) return 2;
	if (a == 0xe1 && b == 0xa0 && c == 0x8e) return 3;
	// The two third-byte ranges are U+200B to U+200F (e2 80 8b to 8f) and U+202A to U+202E (e2 80
	// aa to ae). The bytes between them belong to visible punctuation, such as U+2014 (e2 80 94),
	// which stays.
	if (a == 0xe2 && b == 0x80 && ((c >= 0x8b && c <= 0x8f) || (c >= 0xaa && c <= 0xae))) return 3;
	if (a == 0xe2 && b == 0x81 && c >= 0xa0 && c <= 0xaf) return 3;
	if (a == 0xef && b == 0xbb && c == 0xbf) return 3;
	return 0;
}

// A file name from a peer, usable as the last part of a path of ours and shown as it will be named: no folder
// part, no control character, no direction or zero-width control, neither "." nor "..", bounded; "file" when
// nothing is left.
std::string safeFileName(const std::string &name) {
	// Both separators count, whatever the platform, because the name comes from another system:
	// "a/b\c.txt" gives "c.txt". A name that ends in a separator leaves nothing and ends up as
	// "file".
	const std::string last =
	    name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
	std::string base;
	for (size_t i = 0; i < last.size();) {
		const unsigned char c = static_cast<unsigned char>(last[i]);
		// Checked before the single byte, because these controls are several bytes long and must
		// go as a whole. The other bytes from 0x80 up are copied, so the rest of the UTF-8 text
		// comes through unchanged.
		if (const size_t skip = invisibleControlAt(last, i)) {
			i += skip;
			continue;
		}
		if (c >= 0x20 && c != 0x7f) base += last[i];
		++i;
	}
	// Trimming, and the test for "." and ".." further down, must come after the controls are gone:
	// a dot, U+200B and another dot become ".." only once the middle character is removed.
	base = strings::trim(base);
	if (base.size() > kNameLimit) {
		// Moves the cut back to the start of a character, so that no half UTF-8 sequence is left.
		// With a three-byte character at bytes 199 to 201, base[200] is a continuation byte
		// (10xxxxxx), the cut moves to 199, and the whole character is dropped. base[cut] is in
		// range because the size is above the limit here.
		size_t cut = kNameLimit;
		while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xc0) == 0x80)
			--cut;
		base.resize(cut);
	}
	if (base.empty() || base == "." || base == "..") return "file";
	return base;
}

// A content of a received part; null for a part that carries nothing the rooms show.
std::shared_ptr<Content> contentOf(const cpim::Part &part) {
	// A file-transfer document becomes a content that describes a remote file: name, size and URL
	// are filled in, and nothing is fetched here. Other types keep the body of the part as their
	// text.
	const std::string type = cpim::mediaType(part.contentType);
	auto content = std::make_shared<Content>();
	auto &impl = content->impl();
	if (type == chatdoc::kFileTransferType) {
		chatdoc::FileInfo info;
		if (!chatdoc::parse(part.body, info)) return nullptr;
		const std::string scheme = strings::lower(info.url.substr(0, info.url.find(':')));
		if (scheme != "http" && scheme != "https") return nullptr;
		impl.setContentType(info.contentType.empty() ? "application/octet-stream" : info.contentType);
		impl.name = safeFileName(info.name);
		impl.size = static_cast<size_t>(info.size);
		impl.transferUrl = info.url;
		time_t until = 0;
		// The expiry is optional: when it is missing or cannot be parsed, transferExpires keeps
		// its initial value and the file is still accepted.
		if (!info.until.empty() && timestamps::parse(info.until, until)) impl.transferExpires = until;
		impl.durationMs = info.durationMs;
		impl.voiceRecording = info.voiceRecording;
		return content;
	}
	// Notices that are the whole payload are handled in received() before contents are built, so
	// this drops those that come as a part of a multipart body.
	if (type == chatdoc::kImdnType || type == chatdoc::kIsComposingType) return nullptr;
	impl.setContentType(type);
	impl.text = part.body;
	return content;
}
} // namespace

// The methods and types announced to the stack come from the same list that onRequest() checks, so
// a type added to kAccepted is both advertised and let in. The handler keeps a bare this, so the
// receiver must live as long as the stack may call it.
MessageReceiver::MessageReceiver(ChatRoomsService &service, SipStack &stack) : mService(service), mStack(stack) {
	mStack.allowMethod("MESSAGE");
	for (const char *type : kAccepted)
		mStack.acceptContentType(type);
	mStack.addRequestHandler([this](const struct sip_msg *msg) { return onRequest(msg); });
}

// False leaves the request unhandled by this class; true means it was answered here, once, with
// 404, 415, 400 or 200. A To tag marks a request inside a dialog, which is not taken.
bool MessageReceiver::onRequest(const struct sip_msg *msg) {
	// Network thread. Out-of-dialog MESSAGEs are ours.
	if (pl_strcmp(&msg->met, "MESSAGE") != 0 || pl_isset(&msg->to.tag)) return false;
	if (!mStack.isLocalUser(plText(msg->uri.user))) {
		mStack.reply(msg, 404, "Not Found");
		return true;
	}
	Incoming incoming;
	// The request is copied because the work goes on in a task for the engine, which must not
	// depend on msg.
	incoming.request = SipMessage::copy(msg);
	if (!accepted(cpim::mediaType(incoming.request.header("Content-Type")))) {
		// The 415 answer names the types that would be taken, joined with commas: "Accept:
		// message/cpim, text/plain, ...".
		std::string accept;
		for (const char *type : kAccepted)
			accept += std::string(accept.empty() ? "" : ", ") + type;
		mStack.reply(msg, 415, "Unsupported Media Type", "Accept: " + accept + "\r\n");
		return true;
	}
	// What the rooms cannot use is refused here: once answered 200, the sender holds it delivered.
	const std::string fault = read(incoming);
	if (!fault.empty()) {
		log::warning("chat", "a MESSAGE was refused: " + fault);
		mStack.reply(msg, 400, fault);
		return true;
	}
	// The answer goes out before the engine sees the message, so what received() drops later is at
	// most logged and no longer changes the SIP answer. A check whose failure the sender must
	// learn of belongs in read().
	mStack.reply(msg, 200, "OK");
	// The lambda holds its own copy of incoming, since the local one ends with this call.
	mStack.toEngine([this, incoming] { received(incoming); });
	return true;
}

// Fills peer, to, plain and the envelope from the request copy. An empty result means success;
// other text becomes the reason phrase of the 400 answer.
std::string MessageReceiver::read(Incoming &incoming) {
	const SipMessage &request = incoming.request;
	incoming.peer = addressOf(request.header("From"));
	if (!incoming.peer) return "Invalid From header";
	// A To of another scheme, such as tel:, is let through because received() prefers the identity
	// of the account and uses To only when there is none.
	incoming.to = addressOf(request.header("To"), true);
	if (!incoming.to) return "Invalid To header";
	const std::string type = cpim::mediaType(request.header("Content-Type"));
	// A body without CPIM is put into the same envelope with no headers set, so the later steps
	// can treat both forms alike.
	incoming.plain = type != "message/cpim";
	if (incoming.plain) {
		incoming.envelope.content.contentType = request.header("Content-Type");
		incoming.envelope.content.body = request.body;
	} else if (!cpim::parse(request.body, incoming.envelope)) {
		return "Invalid CPIM body";
	}
	const auto &headers = incoming.envelope.headers;
	// The emoji test applies only when the message will be handled as a reaction: received() looks
	// at tr.Replaces and tr.Retracts first, so with either of them the body is not a reaction. The
	// two places must keep the same precedence. An empty body passes the test.
	if (!cpim::find(headers, "tr.Reaction-To").empty() && cpim::find(headers, "tr.Replaces").empty() &&
	    cpim::find(headers, "tr.Retracts").empty()) {
		const std::string reaction = strings::trim(incoming.envelope.content.body);
		if (!reaction.empty() && !emoji::isSequence(reaction)) return "Reaction is not one emoji";
	}
	return "";
}

// Engine side of the path. The service is asked again whether it is started, because it may have
// stopped since the request was answered.
void MessageReceiver::received(const Incoming &incoming) {
	if (!mService.started()) return;
	const auto account = mService.accounts().accountOfUser(incoming.request.requestUser);
	const auto identity = account ? account->getParams()->getIdentityAddress() : nullptr;
	// The identity the message is for; its To only when no account holds the user (a tel: one will not do).
	const auto local = identity ? addressOf(identity->asStringUriOnly()) : addressOf(incoming.to->asString());
	// addressOf() takes only SIP addresses here, so local is null when the identity, or the To
	// that stands in for it, has another scheme.
	if (!local) {
		log::warning("chat", "a MESSAGE to " + incoming.to->asStringUriOnly() + " has no identity of ours to go to");
		return;
	}
	const auto &peer = incoming.peer;
	const auto &envelope = incoming.envelope;
	if (!incoming.plain)
		if (auto cpimFrom = addressOf(cpim::find(envelope.headers, "From")); cpimFrom && !cpimFrom->weakEqual(peer))
			// The SIP sender is the one the proxy vouched for.
			log::warning("chat", "CPIM sender " + uriOf(cpimFrom) + " is not the SIP sender " + uriOf(peer));
	const std::string payloadType = cpim::mediaType(envelope.content.contentType);
	ConferenceParams params;
	// May be null. Only an ordinary message creates a room; notices, edits, retractions and
	// reactions refer to something in an existing room and are dropped without one.
	auto room = mService.findBasic(local, peer);
	// Typing and delivery notices return before mPeer is set: their handlers take the peer from
	// the room instead.
	if (payloadType == chatdoc::kIsComposingType) {
		if (room) receiveComposing(room, envelope.content.body);
		return;
	}
	if (payloadType == chatdoc::kImdnType) {
		if (room) receiveImdn(room, envelope.content.body);
		return;
	}
	mPeer = peer;
	const auto &headers = envelope.headers;
	// The first header found decides: a message with both tr.Replaces and tr.Retracts is an edit,
	// and its tr.Retracts is not looked at.
	if (const std::string id = cpim::find(headers, "tr.Replaces"); !id.empty()) {
		if (room) receiveEdit(room, id, envelope.content);
	} else if (const std::string retracted = cpim::find(headers, "tr.Retracts"); !retracted.empty()) {
		if (room) receiveRetraction(room, retracted);
	} else if (const std::string reacted = cpim::find(headers, "tr.Reaction-To"); !reacted.empty()) {
		if (room) receiveReaction(room, reacted, envelope.content.body, cpim::find(headers, "imdn.Message-ID"));
	} else {
		if (!room) room = mService.createBasic(local, peer, params);
		if (room) receiveMessage(room, headers, envelope.content, incoming.plain);
	}
	mPeer = nullptr;
}

// Stores the message first, then updates the room, and only then posts the listener calls, so
// listeners hear of messages that are already in the history. A duplicate, an empty message or a
// failed insert ends the method before any of that.
void MessageReceiver::receiveMessage(const std::shared_ptr<ChatRoom> &room,
                                     const cpim::Headers &headers,
                                     const cpim::Part &payload,
                                     bool plain) {
	auto &roomImpl = room->impl();
	if (!roomImpl.isStored()) return;
	MessageHistoryStore::MessageRow row;
	row.messageId = cpim::find(headers, "imdn.Message-ID");
	// A message without an ID gets a fresh one, so it cannot be recognised if it is sent again.
	// With an ID, only incoming messages of this room are searched, so an outgoing one with the
	// same ID does not make it a duplicate.
	if (row.messageId.empty()) {
		row.messageId = uuid::generate();
	} else if (roomImpl.store->findMessage(roomImpl.id, row.messageId, MessageHistoryStore::kIncoming)) {
		log::message("chat", "message " + row.messageId + " received again, dropped");
		return;
	}
	auto message = ChatMessage::Impl::create(room);
	auto &impl = message->impl();
	impl.contents = contentsOf(payload);
	if (impl.contents.empty()) {
		log::warning("chat", "a message from " + uriOf(mPeer) + " carried nothing to show");
		return;
	}
	row.direction = MessageHistoryStore::kIncoming;
	row.fromAddress = mPeer->asString();
	row.toAddress = uriOf(room->getLocalAddress());
	row.time = time(nullptr);
	// The sender's time is used when DateTime can be parsed, otherwise the time of arrival stays.
	// The event below takes the time of arrival either way, so the two times may differ.
	if (time_t sent = 0; timestamps::parse(cpim::find(headers, "DateTime"), sent)) row.time = sent;
	row.state = static_cast<int>(State::Delivered);
	const std::string disposition = strings::lower(cpim::find(headers, "imdn.Disposition-Notification"));
	if (plain)
		row.imdnFlags = MessageHistoryStore::kPlainText;
	else {
		// The flags add up: "positive-delivery, display" gives 1 | 2 = 3. A plain message has no
		// such header and gets kPlainText alone, so no delivery notice is sent for it at the end.
		if (disposition.find("positive-delivery") != std::string::npos)
			row.imdnFlags |= MessageHistoryStore::kDeliveryRequested;
		if (disposition.find("display") != std::string::npos) row.imdnFlags |= MessageHistoryStore::kDisplayRequested;
	}
	row.replyMessageId = cpim::find(headers, "tr.Reply-To-Id");
	if (!row.replyMessageId.empty()) {
		const auto replySender = addressOf(cpim::find(headers, "tr.Reply-From"));
		row.replySender = uriOf(replySender);
	}
	const std::string forwarded = cpim::find(headers, "tr.Forwarded");
	// The mere presence of the header marks the message as forwarded, whether or not its value is
	// a usable address.
	row.forward = !forwarded.empty();
	row.forwardInfo = uriOf(addressOf(forwarded));
	// atoi gives 0 for a missing or non-numeric header, and max turns a negative value into 0:
	// "3600" gives 3600, "-5" gives 0.
	row.ephemeralLifetime = std::max(0, std::atoi(cpim::find(headers, "tr.Ephemeral-Lifetime").c_str()));
	impl.row = row;

	MessageHistoryStore::EventRow event;
	event.roomId = roomImpl.id;
	event.type = static_cast<int>(EventLog::Type::ConferenceChatMessage);
	event.creationTime = time(nullptr);
	auto rows = impl.contentRows();
	// Event, message and contents are stored in one transaction, so a failure leaves no partial
	// message behind. The room's own row is written only after this succeeded.
	if (!roomImpl.store->insertMessage(event, impl.row, rows)) {
		log::error("chat", "a message from " + uriOf(mPeer) + " cannot be stored");
		return;
	}
	// insertMessage() wrote the new ids into rows. Copying them by index relies on contentRows()
	// giving one row per content in the order of impl.contents.
	for (size_t i = 0; i < rows.size(); ++i)
		impl.contents[i]->impl().id = rows[i].id;
	roomImpl.lastUpdateTime = event.creationTime;
	roomImpl.namePeer(mPeer);
	roomImpl.storeRow();
	auto logged = roomImpl.adopt(event, message);
	// A meeting invitation creates, updates or cancels the meeting of the receiving identity.
	if (mService.meetingReceived)
		for (const auto &content : impl.contents)
			if (content->isIcalendar())
				mService.meetingReceived(uriOf(room->getLocalAddress()), mPeer, content->getUtf8Text());
	// A peer that sent a message stopped typing.
	if (auto typing = roomImpl.composing.find(uriOf(mPeer)); typing != roomImpl.composing.end()) {
		// The timer goes together with its entry. Left running, it could later remove the entry of
		// a newer typing notice from the same peer and report the end of typing too early.
		mService.core().timers.cancel(typing->second);
		roomImpl.composing.erase(typing);
		// The lambda takes its own copy of the peer, because mPeer is cleared when received() is
		// done.
		roomImpl.post([room, peer = mPeer] {
			room->impl().notify([&](const auto &listener) { listener->onIsComposingReceived(room, peer, false); });
		});
	}
	roomImpl.post([room, message, logged] {
		const std::list<std::shared_ptr<ChatMessage>> messages{message};
		const std::list<std::shared_ptr<EventLog>> events{logged};
		room->impl().notify([&](const auto &listener) {
			listener->onMessagesReceived(room, messages);
			listener->onMessageReceived(room, message);
			listener->onChatMessagesReceived(room, events);
			listener->onChatMessageReceived(room, logged);
			listener->onNewEvent(room, logged);
		});
		if (auto core = room->getCore())
			core->impl().notifyNow([&](const auto &listener, const auto &owner) {
				listener->onMessagesReceived(owner, room, messages);
				listener->onMessageReceived(owner, room, message);
			});
	});
	if (impl.row.imdnFlags & MessageHistoryStore::kDeliveryRequested)
		mService.sender().notifyImdn(room, impl.row, chatdoc::Imdn::Kind::Delivery);
	mService.transfers().downloadAutomatically(message);
}

// A payload that is not multipart, or whose multipart body cannot be parsed, is treated as one
// single part. Parts without a content are left out, so the result can be empty, and
// receiveMessage() then drops the message.
std::vector<std::shared_ptr<Content>> MessageReceiver::contentsOf(const cpim::Part &payload) {
	std::vector<cpim::Part> parts;
	if (cpim::mediaType(payload.contentType) != "multipart/mixed" ||
	    !cpim::parseMultipart(payload.contentType, payload.body, parts))
		parts = {payload};
	std::vector<std::shared_ptr<Content>> contents;
	for (const auto &part : parts)
		if (auto content = contentOf(part)) contents.push_back(content);
	return contents;
}

std::shared_ptr<ChatMessage>
MessageReceiver::findMessage(const std::shared_ptr<ChatRoom> &room, const std::string &id, int direction) {
	// Null covers both a room that is not stored and an id with no match in it; the callers treat
	// the two alike. A direction of -1 matches messages either way.
	auto &impl = room->impl();
	if (!impl.isStored()) return nullptr;
	const int64_t eventId = impl.store->findMessage(impl.id, id, direction);
	return eventId ? impl.messageFor(eventId) : nullptr;
}

void MessageReceiver::receiveImdn(const std::shared_ptr<ChatRoom> &room, const std::string &body) {
	chatdoc::Imdn imdn;
	if (!chatdoc::parse(body, imdn)) {
		log::warning("chat", "a delivery notification could not be read");
		return;
	}
	// Only messages we sent can be reported on, so a notice whose id matches an incoming message
	// finds nothing and is dropped.
	auto message = findMessage(room, imdn.messageId, MessageHistoryStore::kOutgoing);
	if (!message) return;
	auto &impl = message->impl();
	// The error status is looked at before the kind, so a failed display notice counts as
	// NotDelivered, not as Displayed.
	const State reported = imdn.status == chatdoc::Imdn::Status::Error ? State::NotDelivered
	                       : imdn.kind == chatdoc::Imdn::Kind::Display ? State::Displayed
	                                                                   : State::DeliveredToUser;
	const auto peer = room->getPeerAddress();
	const auto participant = room->findParticipant(peer);
	const time_t now = time(nullptr);
	impl.store()->setParticipantState(impl.row.eventId, {uriOf(peer), static_cast<int>(reported), now});
	// When the room lists no participant for the peer, one is made for this notification only, so
	// listeners get a participant in either case.
	auto state = std::make_shared<ParticipantImdnState>(
	    participant ? participant : std::make_shared<Participant>(peer, false, now), reported, now);
	// A state never goes back: a delivery notice after the display notice changes nothing.
	const auto current = message->getState();
	// DeliveredToUser to Displayed advances; Displayed to DeliveredToUser does not, which covers
	// notices that arrive out of order. A repeated delivery or display notice does not advance
	// either, and an error no longer counts once the message was displayed.
	const bool advances = reported == State::NotDelivered ? current != State::Displayed
	                      : reported == State::Displayed  ? current != State::Displayed
	                                                      : current != State::Displayed && current != reported;
	if (advances) {
		impl.row.state = static_cast<int>(reported);
		impl.save();
	}
	room->impl().post([room, message, state, advances, reported] {
		message->impl().notify([&](const auto &listener) { listener->onParticipantImdnStateChanged(message, state); });
		room->impl().notify(
		    [&](const auto &listener) { listener->onChatMessageParticipantImdnStateChanged(room, message, state); });
		if (advances)
			message->impl().notify([&](const auto &listener) { listener->onMsgStateChanged(message, reported); });
	});
	// Tied to the advance, so a second display notice does not start the ephemeral countdown
	// again.
	if (advances && reported == State::Displayed) mService.startEphemeral(message);
}

// The composing map of the room holds one running timer per typing peer, keyed by URI. An entry
// means that the peer is typing, and it goes when an idle notice or a message arrives or when the
// timer runs out.
void MessageReceiver::receiveComposing(const std::shared_ptr<ChatRoom> &room, const std::string &body) {
	chatdoc::IsComposing state;
	if (!chatdoc::parse(body, state)) return;
	auto &impl = room->impl();
	auto &timers = mService.core().timers;
	const auto peer = room->getPeerAddress();
	const std::string key = uriOf(peer);
	auto found = impl.composing.find(key);
	// The old timer is stopped before a new one takes its place, otherwise a refresh would not
	// extend the period: with notices at 0 s and 100 s and a refresh of 120 s, the first timer
	// would end the typing at 120 s instead of 220 s.
	if (found != impl.composing.end()) timers.cancel(found->second);
	const bool wasComposing = found != impl.composing.end();
	if (state.active) {
		// An active notice lapses without its refresh (RFC 3994: 120 s when none is given).
		const int refresh = state.refresh > 0 ? state.refresh : 120;
		// The timer holds the room weakly, so a pending typing notice does not keep a released
		// room alive.
		std::weak_ptr<ChatRoom> weak = room;
		impl.composing[key] = timers.start(std::chrono::seconds(refresh), [weak, key, peer] {
			auto typing = weak.lock();
			// erase() gives 0 when the entry has already gone, and listeners are then not told a
			// second time that typing ended.
			if (!typing || !typing->impl().composing.erase(key)) return;
			typing->impl().notify([&](const auto &listener) { listener->onIsComposingReceived(typing, peer, false); });
		});
	} else {
		impl.composing.erase(key);
		// An idle notice from a peer that was not typing changes nothing, so it is not passed on.
		if (!wasComposing) return;
	}
	const bool active = state.active;
	impl.post([room, peer, active] {
		room->impl().notify([&](const auto &listener) { listener->onIsComposingReceived(room, peer, active); });
		if (auto core = room->getCore())
			core->impl().notifyNow(
			    [&](const auto &listener, const auto &owner) { listener->onIsComposingReceived(owner, room); });
	});
}

void MessageReceiver::receiveEdit(const std::shared_ptr<ChatRoom> &room,
                                  const std::string &id,
                                  const cpim::Part &payload) {
	// Only the sender of a message edits it.
	auto original = findMessage(room, id, MessageHistoryStore::kIncoming);
	// The id alone is not enough: the sender must match the stored sender of the message. A
	// retracted message stays retracted and takes no edits.
	if (!original || !mPeer->weakEqual(original->getFromAddress()) || original->isRetracted()) return;
	std::vector<cpim::Part> parts;
	if (!cpim::parseMultipart(payload.contentType, payload.body, parts)) parts = {payload};
	std::vector<std::shared_ptr<Content>> contents;
	// Only the plain text parts make up the new version. When there are none, the original stays
	// as it is.
	for (const auto &part : parts)
		if (cpim::mediaType(part.contentType) == "text/plain") contents.push_back(Content::Impl::makeText(part.body));
	if (!contents.empty()) original->impl().edited(contents);
}

void MessageReceiver::receiveRetraction(const std::shared_ptr<ChatRoom> &room, const std::string &id) {
	// Follows the same rule as an edit: an incoming message, from the same sender, not yet
	// retracted. A repeated retraction therefore has no effect.
	auto original = findMessage(room, id, MessageHistoryStore::kIncoming);
	if (original && mPeer->weakEqual(original->getFromAddress()) && !original->isRetracted())
		original->impl().retracted();
}

void MessageReceiver::receiveReaction(const std::shared_ptr<ChatRoom> &room,
                                      const std::string &id,
                                      const std::string &body,
                                      const std::string &reactionId) {
	// Direction -1, as the peer may react to our messages as well as to its own. The body is
	// trimmed just as in read(), so the text passed on is the one that was checked there.
	if (auto message = findMessage(room, id, -1); message && !message->isRetracted())
		message->impl().react(mPeer, strings::trim(body), reactionId);
}

} // namespace tessaron
