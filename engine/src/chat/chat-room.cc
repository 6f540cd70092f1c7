/*
 * Carries out the operations of a chat room: its settings, state, history queries, new messages
 * and deletions. Values live in memory in Impl and are written as one row to the store while the
 * room is registered; without a store, history queries give nothing and writes to it are skipped.
 * Impl keeps weak maps from event id to event and message objects, which the queries go through
 * before they load from the store. A change made by an API call is applied first, recorded with
 * addEvent if it belongs in the history, and only then queued for listeners with post, so
 * callbacks run after the call has returned.
 */
#include "chat/chat-room-impl.hh"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/conference.hh>
#include <tessaron/recorder.hh>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "chat/chat-message-impl.hh"
#include "chat/chat-rooms-service.hh"
#include "chat/content-impl.hh"
#include "core/core-impl.hh"
#include "sip/address-impl.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
// Event rows keep their type as an int; eventFor compares with this value to decide whether a
// message has to be loaded along with the event.
constexpr int kMessageType = static_cast<int>(EventLog::Type::ConferenceChatMessage);

// Expects only the main type, already cut off before the slash, and compares it exactly, so
// "image" matches and "image/png" does not.
bool isMedia(const std::string &type) {
	return type == "image" || type == "video" || type == "audio";
}
} // namespace

// ---- implementation side

std::shared_ptr<ChatRoom> ChatRoom::Impl::create() {
	auto room = std::make_shared<ChatRoom>(std::make_unique<Impl>());
	// The weak self pointer can only be set once the shared_ptr exists. Without it messageFor
	// would load nothing from the store and notify would reach no listener, as both lock it first.
	room->impl().self = room;
	return room;
}

// Rebuilds a room from its stored row, without core, store or service: until those are set,
// isStored() is false and history queries come back empty. The enum values are cast without a
// range check, so the numbers of existing enumerators must not change.
std::shared_ptr<ChatRoom> ChatRoom::Impl::fromRow(const MessageHistoryStore::RoomRow &row) {
	auto room = create();
	auto &impl = room->impl();
	impl.id = row.id;
	impl.identifier = row.identifier;
	impl.backend = static_cast<Backend>(row.backend);
	impl.capabilities = row.capabilities;
	impl.localAddress = Address::parse(row.localAddress);
	impl.peerAddress = Address::parse(row.peerAddress);
	impl.subject = row.subject;
	impl.state = static_cast<State>(row.state);
	impl.creationTime = row.creationTime;
	impl.lastUpdateTime = row.lastUpdateTime;
	impl.muted = row.muted;
	impl.ephemeral = row.ephemeralEnabled;
	impl.ephemeralLifetime = row.ephemeralLifetime;
	impl.ephemeralNotReadLifetime = row.ephemeralNotReadLifetime;
	// The row has no entry for the local participant, so it is derived from the local address and
	// the room's creation time, without admin rights.
	impl.me = std::make_shared<Participant>(impl.localAddress, false, row.creationTime);
	for (const auto &member : row.participants)
		impl.participants.push_back(
		    std::make_shared<Participant>(Address::parse(member.address), member.admin, member.creationTime));
	return room;
}

// Counterpart of fromRow: a field added to one must be added to the other, or it is lost at the
// next load. The local participant is left out because fromRow derives it again.
MessageHistoryStore::RoomRow ChatRoom::Impl::row() const {
	MessageHistoryStore::RoomRow row;
	row.id = id;
	row.identifier = identifier;
	row.backend = static_cast<int>(backend);
	row.capabilities = capabilities;
	row.localAddress = uriOf(localAddress);
	row.peerAddress = peerAddress ? peerAddress->asString() : "";
	row.subject = subject;
	row.state = static_cast<int>(state);
	row.creationTime = creationTime;
	row.lastUpdateTime = lastUpdateTime;
	row.muted = muted;
	row.ephemeralEnabled = ephemeral;
	row.ephemeralLifetime = ephemeralLifetime;
	row.ephemeralNotReadLifetime = ephemeralNotReadLifetime;
	for (const auto &participant : participants)
		row.participants.push_back(
		    {uriOf(participant->getAddress()), participant->isAdmin(), participant->getCreationTime()});
	return row;
}

// Writes the whole row, not single fields, so callers must change the members first. Does nothing
// for a room that has no store or no id yet.
void ChatRoom::Impl::storeRow() {
	if (isStored()) store->updateRoom(row());
}

// Works on a clone because the address is shared as const: events adopted earlier and callers of
// getPeerAddress keep the object they have, with the name it had. Only memory is changed here; the
// name reaches the store with the next storeRow.
void ChatRoom::Impl::namePeer(const std::shared_ptr<const Address> &peer) {
	if (!peer || !peerAddress) return;
	const std::string name = peer->getDisplayName();
	if (name.empty() || name == peerAddress->getDisplayName()) return;
	auto named = peerAddress->clone();
	named->setDisplayName(name);
	peerAddress = named;
}

// When the core is gone the function is dropped without being run. Queued functions run later, so
// they must capture by value and hold the room by a shared pointer, as the callers here do.
void ChatRoom::Impl::post(std::function<void()> fn) const {
	if (auto owner = core.lock()) owner->impl().events.push(std::move(fn));
}

// Calls the listeners at once, unlike post. It does nothing once the last shared pointer to the
// room is gone.
void ChatRoom::Impl::notify(const std::function<void(const std::shared_ptr<ChatRoomListener> &)> &fn) const {
	if (auto room = self.lock()) room->notifyListeners(fn);
}

// Memory and store are up to date before this returns. The queued notice carries its own copy of
// the state, so if the state changes again before the queue runs, each change is still announced
// with its own value, while getState() already gives the latest one.
void ChatRoom::Impl::setState(ChatRoom &room, State newState) {
	state = newState;
	storeRow();
	auto roomPtr = room.getSharedFromThis<ChatRoom>();
	post([roomPtr, newState, weakCore = core] { announceState(roomPtr, weakCore, newState); });
}

// Until the queued function runs, getState() and the stored row keep the old state. The deleted
// check has to sit inside that function, because the deletion it guards against happens between
// queuing and running.
void ChatRoom::Impl::scheduleState(ChatRoom &room, State newState) {
	auto roomPtr = room.getSharedFromThis<ChatRoom>();
	post([roomPtr, newState, weakCore = core] {
		// A room deleted in the meantime stays deleted.
		if (roomPtr->mImpl->state == State::Deleted) return;
		roomPtr->mImpl->state = newState;
		roomPtr->mImpl->storeRow();
		announceState(roomPtr, weakCore, newState);
	});
}

void ChatRoom::Impl::announceState(const std::shared_ptr<ChatRoom> &room,
                                   const std::weak_ptr<Core> &weakCore,
                                   State state) {
	room->notifyListeners(
	    [&](const std::shared_ptr<ChatRoomListener> &listener) { listener->onStateChanged(room, state); });
	if (auto core = weakCore.lock())
		core->impl().notifyNow(
		    [&](const auto &listener, const auto &owner) { listener->onChatRoomStateChanged(owner, room, state); });
}

// All events go into one queued function, so no other queued work comes between them. For two
// events A and B, the listeners get both callbacks for A before the first one for B.
void ChatRoom::Impl::announceEvents(ChatRoom &room,
                                    EventCallback specific,
                                    std::vector<std::shared_ptr<EventLog>> added) {
	auto roomPtr = room.getSharedFromThis<ChatRoom>();
	post([roomPtr, specific, added] {
		for (const auto &event : added)
			roomPtr->notifyListeners([&](const std::shared_ptr<ChatRoomListener> &listener) {
				((*listener).*specific)(roomPtr, event);
				listener->onNewEvent(roomPtr, event);
			});
	});
}

// Records an event that carries no message. The row is inserted first because the object is
// registered under the id the store gives. A room that is not stored still gets an event object to
// announce, but one kept out of the maps. The storeRow call also saves other members changed just
// before, which activateEphemeral and deactivateEphemeral count on.
std::shared_ptr<EventLog>
ChatRoom::Impl::addEvent(ChatRoom &room, EventLog::Type type, int lifetime, const std::string &newSubject) {
	MessageHistoryStore::EventRow event;
	event.subject = newSubject;
	event.roomId = id;
	event.type = static_cast<int>(type);
	event.creationTime = time(nullptr);
	event.ephemeralLifetime = lifetime;
	if (isStored()) event.id = store->insertEvent(event);
	lastUpdateTime = event.creationTime;
	storeRow();
	return event.id ? eventFor(event) : adopt(event, nullptr);
}

// Builds the event object and registers it, replacing an earlier entry for the same id. The
// addresses are those the room has now, so a later namePeer does not alter them. The maps hold
// weak pointers, so the returned pointer is what keeps the event alive.
std::shared_ptr<EventLog> ChatRoom::Impl::adopt(const MessageHistoryStore::EventRow &row,
                                                const std::shared_ptr<ChatMessage> &message) {
	auto impl = std::make_unique<EventLog::Impl>();
	impl->row = row;
	impl->peerAddress = peerAddress;
	impl->localAddress = localAddress;
	impl->message = message;
	auto event = std::make_shared<EventLog>(std::move(impl));
	// Id 0 means the event has no stored row; registering it would make all such events share one
	// key.
	if (row.id) {
		sweep();
		mEvents[row.id] = event;
		if (message) mMessages[row.id] = message;
	}
	return event;
}

// A live object wins over the row passed in, whose values are then ignored. This keeps one object
// per event, but it also means that a newer row does not refresh an object already handed out.
std::shared_ptr<EventLog> ChatRoom::Impl::eventFor(const MessageHistoryStore::EventRow &row) {
	auto found = mEvents.find(row.id);
	if (found != mEvents.end())
		if (auto event = found->second.lock()) return event;
	return adopt(row, row.type == kMessageType ? messageFor(row.id) : nullptr);
}

std::shared_ptr<EventLog> ChatRoom::Impl::eventFor(int64_t eventId) {
	auto found = mEvents.find(eventId);
	if (found != mEvents.end())
		if (auto event = found->second.lock()) return event;
	MessageHistoryStore::EventRow row;
	// The store looks the event up by id alone, so the room id is checked here to keep an event of
	// another room from being registered in this one.
	if (!isStored() || !store->loadEvent(eventId, row) || row.roomId != id) return nullptr;
	return eventFor(row);
}

// Gives the live message or loads it and registers it. The result is null when the room is being
// destroyed, is not stored, or the store has no such message, so callers must check it, and an
// event of the message type may carry no message.
std::shared_ptr<ChatMessage> ChatRoom::Impl::messageFor(int64_t eventId) {
	auto found = mMessages.find(eventId);
	if (found != mMessages.end())
		if (auto message = found->second.lock()) return message;
	MessageHistoryStore::MessageRow row;
	std::vector<MessageHistoryStore::ContentRow> contents;
	auto room = self.lock();
	if (!room || !isStored() || !store->loadMessage(eventId, row, contents)) return nullptr;
	auto message = ChatMessage::Impl::fromRow(room, row, contents);
	sweep();
	mMessages[eventId] = message;
	return message;
}

std::list<std::shared_ptr<EventLog>> ChatRoom::Impl::eventsFor(const std::vector<MessageHistoryStore::EventRow> &rows) {
	std::list<std::shared_ptr<EventLog>> events;
	for (const auto &row : rows)
		events.push_back(eventFor(row));
	return events;
}

// The maps are keyed by the event id, so the entries must be erased before the id is set to 0. An
// event object someone still holds stays valid, but the room no longer finds it.
void ChatRoom::Impl::detach(const std::shared_ptr<ChatMessage> &message) {
	auto &impl = message->impl();
	if (impl.transfer && service) service->transfers().cancel(message);
	impl.clearEphemeralTimer();
	mEvents.erase(impl.row.eventId);
	mMessages.erase(impl.row.eventId);
	impl.row.eventId = 0;
	impl.room.reset();
}

void ChatRoom::Impl::detachAll() {
	// The live messages are collected first because detach erases from mMessages, which would
	// invalidate the iterator of a loop over that map. The shared pointers also keep each message
	// alive while it is detached.
	std::vector<std::shared_ptr<ChatMessage>> live;
	for (const auto &entry : mMessages)
		if (auto message = entry.second.lock()) live.push_back(message);
	for (const auto &message : live)
		detach(message);
	// Removes what the loop leaves behind: events without a message and entries whose objects have
	// expired.
	mEvents.clear();
	mMessages.clear();
}

// Drops expired entries, but only once both maps together reach the threshold, so that the cost is
// spread over many insertions. If 200 entries survive, the next sweep waits for 400; if 50
// survive, it waits for the minimum of 256. An event and its message count as two entries.
void ChatRoom::Impl::sweep() {
	if (mEvents.size() + mMessages.size() < mSweepAt) return;
	for (auto it = mEvents.begin(); it != mEvents.end();)
		it = it->second.expired() ? mEvents.erase(it) : std::next(it);
	for (auto it = mMessages.begin(); it != mMessages.end();)
		it = it->second.expired() ? mMessages.erase(it) : std::next(it);
	mSweepAt = std::max<size_t>(256, 2 * (mEvents.size() + mMessages.size()));
}

// Builds an SQL condition by joining one part per filter bit, so Call with ChatMessage gives "type
// = 4 OR type = 5". The result has no outer brackets, so whoever combines it with AND must add
// them. The numbers are compared with the stored event types, so renumbering EventLog::Type would
// break both these conditions and existing rows.
std::string ChatRoom::Impl::typeClause(int filters) {
	if (filters == 0) return "";
	std::vector<std::string> conditions;
	if (filters & static_cast<int>(HistoryFilter::Call)) conditions.push_back("type = 4");
	if (filters & static_cast<int>(HistoryFilter::ChatMessage)) conditions.push_back("type = 5");
	if (filters & static_cast<int>(HistoryFilter::ChatMessageSecurity)) conditions.push_back("type = 13");
	// Info already covers what InfoNoDevice selects, so it wins when both bits are set.
	// InfoNoDevice leaves out types 10, 11 and 23 as well.
	if (filters & static_cast<int>(HistoryFilter::Info))
		conditions.push_back("type NOT IN (4, 5, 13)");
	else if (filters & static_cast<int>(HistoryFilter::InfoNoDevice))
		conditions.push_back("type NOT IN (4, 5, 10, 11, 13, 23)");
	// A mask with none of the known bits must match nothing. An empty string would mean every
	// kind, so a condition that is false for each row is given instead.
	if (conditions.empty()) return "0";
	std::string clause;
	for (const auto &condition : conditions)
		clause += (clause.empty() ? "" : " OR ") + condition;
	return clause;
}

// ---- the room

ChatRoom::ChatRoom(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

// Defined here because destroying the unique_ptr needs the complete Impl type, which the class
// declaration alone does not provide.
ChatRoom::~ChatRoom() = default;

ChatRoom::Impl &ChatRoom::impl() const {
	return *mImpl;
}

std::shared_ptr<Core> ChatRoom::getCore() const {
	return mImpl->core.lock();
}

std::string ChatRoom::getIdentifier() const {
	return mImpl->identifier;
}

std::shared_ptr<const Address> ChatRoom::getPeerAddress() const {
	return mImpl->peerAddress;
}

std::shared_ptr<const Address> ChatRoom::getLocalAddress() const {
	return mImpl->localAddress;
}

std::shared_ptr<Account> ChatRoom::getAccount() const {
	return mImpl->service ? mImpl->service->accountOf(*this) : nullptr;
}

std::string ChatRoom::getSubject() const {
	return mImpl->subject;
}

// Applies to server-based rooms that are still writable; an unchanged subject adds no event. The
// event keeps its own copy of the subject, so the history still shows it after later changes.
void ChatRoom::setSubject(const std::string &subject) {
	if (mImpl->backend != Backend::ServerBased || isReadOnly() || subject == mImpl->subject) return;
	mImpl->subject = subject;
	mImpl->storeRow();
	auto changed = mImpl->addEvent(*this, EventLog::Type::ConferenceSubjectChanged, 0, subject);
	mImpl->announceEvents(*this, &ChatRoomListener::onSubjectChanged, {changed});
}

int ChatRoom::getCapabilities() const {
	return mImpl->capabilities;
}

// True only when all bits of the mask are present: capabilities 2 with mask 6 gives 2, not 6,
// hence false. A mask of 0 is always satisfied.
bool ChatRoom::hasCapability(int mask) const {
	return (mImpl->capabilities & mask) == mask;
}

ChatRoom::State ChatRoom::getState() const {
	return mImpl->state;
}

// TerminationPending does not count as read-only, so a room being left stays writable until
// Terminated is applied.
bool ChatRoom::isReadOnly() const {
	return mImpl->state == State::Terminated || mImpl->state == State::Deleted || mImpl->state == State::CreationFailed;
}

std::list<std::shared_ptr<Participant>> ChatRoom::getParticipants() const {
	return mImpl->participants;
}

std::shared_ptr<Participant> ChatRoom::getMe() const {
	return mImpl->me;
}

// Searches the other participants only; the local one is kept apart in me and is not found here.
// The first weak match is returned.
std::shared_ptr<Participant> ChatRoom::findParticipant(const std::shared_ptr<const Address> &address) const {
	for (const auto &participant : mImpl->participants)
		if (participant->getAddress() && participant->getAddress()->weakEqual(address)) return participant;
	return nullptr;
}

SecurityLevel ChatRoom::getSecurityLevel() const {
	return SecurityLevel::None;
}

// Asked from the store on each call rather than counted in memory, so there is no counter to keep
// in step when messages are read or deleted.
int ChatRoom::getUnreadMessagesCount() const {
	return mImpl->isStored() ? mImpl->store->countUnreadMessages(mImpl->id) : 0;
}

int ChatRoom::getHistorySize() const {
	return mImpl->isStored() ? mImpl->store->countMessages(mImpl->id) : 0;
}

int ChatRoom::getHistoryEventsSize() const {
	return mImpl->isStored() ? mImpl->store->countEvents(mImpl->id) : 0;
}

// An event id of 0 from the store stands for a room without messages.
std::shared_ptr<ChatMessage> ChatRoom::getLastMessageInHistory() const {
	if (!mImpl->isStored()) return nullptr;
	const int64_t last = mImpl->store->lastMessageEvent(mImpl->id);
	return last ? mImpl->messageFor(last) : nullptr;
}

time_t ChatRoom::getLastUpdateTime() const {
	return mImpl->lastUpdateTime;
}

bool ChatRoom::getMuted() const {
	return mImpl->muted;
}

// Saves the flag but leaves the last update time alone and adds no history event.
void ChatRoom::setMuted(bool muted) {
	if (mImpl->muted == muted) return;
	mImpl->muted = muted;
	mImpl->storeRow();
}

bool ChatRoom::ephemeralEnabled() const {
	return mImpl->ephemeral;
}

int ChatRoom::getEphemeralLifetime() const {
	return mImpl->ephemeralLifetime;
}

int ChatRoom::getEphemeralNotReadLifetime() const {
	return mImpl->ephemeralNotReadLifetime;
}

// Needs a positive lifetime, while the not-read lifetime may be 0. Calling it again while already
// enabled is how the lifetimes are changed, and it adds both events again.
void ChatRoom::activateEphemeral(int lifetime, int notReadLifetime) {
	auto owner = mImpl->core.lock();
	if (!owner || isReadOnly() || lifetime <= 0 || notReadLifetime < 0) return;
	owner->impl().checkThread("ChatRoom::activateEphemeral");
	// These members must be set before addEvent, whose storeRow writes them; there is no separate
	// save here.
	mImpl->ephemeral = true;
	mImpl->ephemeralLifetime = lifetime;
	mImpl->ephemeralNotReadLifetime = notReadLifetime;
	auto enabled = mImpl->addEvent(*this, EventLog::Type::ConferenceEphemeralMessageEnabled, lifetime);
	auto changed = mImpl->addEvent(*this, EventLog::Type::ConferenceEphemeralMessageLifetimeChanged, lifetime);
	mImpl->announceEvents(*this, &ChatRoomListener::onEphemeralEvent, {enabled, changed});
}

// Only the flag is cleared. Both lifetimes keep their values, so the getters still report the last
// settings.
void ChatRoom::deactivateEphemeral() {
	auto owner = mImpl->core.lock();
	if (!owner || isReadOnly() || !mImpl->ephemeral) return;
	owner->impl().checkThread("ChatRoom::deactivateEphemeral");
	mImpl->ephemeral = false;
	auto disabled = mImpl->addEvent(*this, EventLog::Type::ConferenceEphemeralMessageDisabled, 0);
	mImpl->announceEvents(*this, &ChatRoomListener::onEphemeralEvent, {disabled});
}

std::shared_ptr<ConferenceInfo> ChatRoom::getConferenceInfo() const {
	return nullptr;
}

std::shared_ptr<Conference> ChatRoom::getConference() const {
	return nullptr;
}

bool ChatRoom::isRemoteComposing() const {
	return !mImpl->composing.empty();
}

std::list<std::shared_ptr<Address>> ChatRoom::getComposingAddresses() const {
	std::list<std::shared_ptr<Address>> addresses;
	// The map is keyed by URI text, so each address is parsed anew and carries no display name; a
	// key that does not parse is left out.
	for (const auto &entry : mImpl->composing)
		if (auto address = Address::parse(entry.first)) addresses.push_back(address);
	return addresses;
}

// ---- history

std::list<std::shared_ptr<EventLog>> ChatRoom::getHistoryEvents(int nbEvents) const {
	return getHistory(nbEvents, 0);
}

std::list<std::shared_ptr<EventLog>> ChatRoom::getHistoryRangeEvents(int begin, int end) const {
	return getHistoryRange(begin, end, 0);
}

std::list<std::shared_ptr<EventLog>> ChatRoom::getHistory(int nbEvents, int filters) const {
	if (!mImpl->isStored() || nbEvents < 0) return {};
	// A request for 0 events means the whole history and is passed to the store as a count of -1;
	// negative requests were already refused above.
	auto rows = mImpl->store->events(mImpl->id, 0, nbEvents == 0 ? -1 : nbEvents, Impl::typeClause(filters));
	std::reverse(rows.begin(), rows.end());
	return mImpl->eventsFor(rows);
}

// The range includes begin and excludes end, while the store takes an offset and a count: begin 10
// and end 30 ask for 20 rows from offset 10. An empty or reversed range gives an empty list.
std::list<std::shared_ptr<EventLog>> ChatRoom::getHistoryRange(int begin, int end, int filters) const {
	if (!mImpl->isStored() || begin < 0 || end <= begin) return {};
	auto rows = mImpl->store->events(mImpl->id, begin, end - begin, Impl::typeClause(filters));
	std::reverse(rows.begin(), rows.end());
	return mImpl->eventsFor(rows);
}

int ChatRoom::getHistorySizeWithFilters(int filters) const {
	return mImpl->isStored() ? mImpl->store->countEvents(mImpl->id, Impl::typeClause(filters)) : 0;
}

std::list<std::shared_ptr<EventLog>> ChatRoom::getHistoryRangeBetween(const std::shared_ptr<const EventLog> &firstEvent,
                                                                      const std::shared_ptr<const EventLog> &lastEvent,
                                                                      int filters) const {
	if (!mImpl->isStored()) return {};
	// A missing bound is passed as 0. Unlike the two queries above, the rows are used in the order
	// the store gives them.
	const int64_t after = firstEvent ? firstEvent->impl().row.id : 0;
	const int64_t before = lastEvent ? lastEvent->impl().row.id : 0;
	return mImpl->eventsFor(mImpl->store->eventsBetween(mImpl->id, after, before, Impl::typeClause(filters)));
}

std::list<std::shared_ptr<EventLog>>
ChatRoom::getHistoryRangeNear(int before, int after, const std::shared_ptr<const EventLog> &event, int filters) const {
	// Event ids are only meaningful within their own room here, so an event of another room gives
	// an empty list.
	if (!mImpl->isStored() || !event || event->impl().row.roomId != mImpl->id) return {};
	const int64_t id = event->impl().row.id;
	const std::string clause = Impl::typeClause(filters);
	auto rows = before > 0 ? mImpl->store->eventsBefore(mImpl->id, id, before, clause)
	                       : std::vector<MessageHistoryStore::EventRow>{};
	// The earlier rows are turned round, then the event itself and the later rows are appended, so
	// that the list runs straight through the event. It is added whatever the filter says: with
	// before 2 and after 3 the result has up to 6 entries.
	std::reverse(rows.begin(), rows.end());
	rows.push_back(event->impl().row);
	if (after > 0)
		for (const auto &row : mImpl->store->eventsAfter(mImpl->id, id, after, clause))
			rows.push_back(row);
	return mImpl->eventsFor(rows);
}

std::shared_ptr<EventLog> ChatRoom::searchChatMessageByText(const std::string &text,
                                                            const std::shared_ptr<const EventLog> &from,
                                                            SearchDirection direction) const {
	// The text is folded before it goes to the store, and the check for emptiness is made on the
	// folded form, since that is what would be searched.
	const std::string folded = strings::fold(text);
	if (!mImpl->isStored() || folded.empty()) return nullptr;
	const int64_t found =
	    mImpl->store->searchText(mImpl->id, folded, from ? from->impl().row.id : 0, direction == SearchDirection::Up);
	return found ? mImpl->eventFor(found) : nullptr;
}

std::shared_ptr<ChatMessage> ChatRoom::findMessage(const std::string &messageId) const {
	if (!mImpl->isStored()) return nullptr;
	const int64_t found = mImpl->store->findMessage(mImpl->id, messageId, -1);
	return found ? mImpl->messageFor(found) : nullptr;
}

namespace {
// Gives the content objects that belong to the messages themselves, not copies, so a caller works
// on the same content as the holder of the message. The store's rows only tell where to look; each
// is matched to its object by content id.
std::list<std::shared_ptr<Content>> fileContents(ChatRoom::Impl &room, bool media) {
	std::list<std::shared_ptr<Content>> contents;
	if (!room.isStored()) return contents;
	for (const auto &[eventId, row] : room.store->fileContents(room.id)) {
		// "image/png" becomes "image". Without a slash, find gives npos and the whole string is
		// kept.
		const std::string type = row.contentType.substr(0, row.contentType.find('/'));
		if (isMedia(type) != media) continue;
		auto message = room.messageFor(eventId);
		if (!message) continue;
		for (const auto &content : message->impl().contents)
			if (content->impl().id == row.id) contents.push_back(content);
	}
	return contents;
}
} // namespace

std::list<std::shared_ptr<Content>> ChatRoom::getMediaContents() const {
	return fileContents(*mImpl, true);
}

std::list<std::shared_ptr<Content>> ChatRoom::getDocumentContents() const {
	return fileContents(*mImpl, false);
}

// ---- new messages

std::shared_ptr<ChatMessage> ChatRoom::createMessageFromUtf8(const std::string &text) {
	auto message = createEmptyMessage();
	message->addUtf8TextContent(text);
	return message;
}

std::shared_ptr<ChatMessage> ChatRoom::createEmptyMessage() {
	return ChatMessage::Impl::create(getSharedFromThis<ChatRoom>());
}

std::shared_ptr<ChatMessage> ChatRoom::createFileTransferMessage(const std::shared_ptr<Content> &content) {
	auto message = createEmptyMessage();
	message->addFileContent(content);
	return message;
}

std::shared_ptr<ChatMessage> ChatRoom::createVoiceRecordingMessage(const std::shared_ptr<Recorder> &recorder) {
	// The recorder must be closed, so that the size and duration read below are those of a
	// finished file.
	if (!recorder || recorder->getState() != Recorder::State::Closed || recorder->getFile().empty()) return nullptr;
	const std::filesystem::path file(recorder->getFile());
	std::error_code error;
	// The overload with an error code is used so that a missing or unreadable file leads to a null
	// result instead of an exception.
	const auto size = std::filesystem::file_size(file, error);
	if (error) return nullptr;
	auto content = std::make_shared<Content>();
	content->setType("audio");
	// The extension is compared without regard to case; anything other than .wav is labelled as
	// Matroska.
	content->setSubtype(strings::equalsNoCase(file.extension().string(), ".wav") ? "wav" : "x-matroska");
	content->setName(file.filename().string());
	content->setFilePath(file.string());
	content->setSize(size);
	content->setVoiceRecording(true);
	content->setFileDuration(recorder->getDuration());
	return createFileTransferMessage(content);
}

// Only a stored message of this room can be answered. The reply records its message id and sender
// as text rather than a pointer, so it does not depend on the original object staying alive.
std::shared_ptr<ChatMessage> ChatRoom::createReplyMessage(const std::shared_ptr<ChatMessage> &message) {
	if (!message || message->getChatRoom().get() != this || !message->impl().isStored()) return nullptr;
	auto reply = createEmptyMessage();
	reply->impl().row.replyMessageId = message->getMessageId();
	reply->impl().row.replySender = uriOf(message->getFromAddress());
	return reply;
}

// The new message refers to the object it replaces, and isEditable() decides whether that is
// allowed. Its contents start out empty; the caller adds the new ones.
std::shared_ptr<ChatMessage> ChatRoom::createReplacesMessage(const std::shared_ptr<ChatMessage> &message) {
	if (!message || message->getChatRoom().get() != this || !message->isEditable()) return nullptr;
	auto edit = createEmptyMessage();
	edit->impl().replaces = message;
	return edit;
}

// Unlike a reply or an edit, the source may come from another room, so only its presence and
// retraction are checked.
std::shared_ptr<ChatMessage> ChatRoom::createForwardMessage(const std::shared_ptr<ChatMessage> &message) {
	if (!message || message->isRetracted()) return nullptr;
	auto forward = createEmptyMessage();
	for (const auto &content : message->impl().contents) {
		auto copy = std::make_shared<Content>();
		// Copies all values of the content, then clears the id, which names the stored row of the
		// original and must not be shared by the copy.
		copy->impl() = content->impl();
		copy->impl().id = 0;
		forward->impl().contents.push_back(copy);
	}
	forward->impl().row.forward = true;
	// A message that was itself forwarded passes on its existing information: if A's message is
	// forwarded by B and then by C, it still names A.
	forward->impl().row.forwardInfo =
	    message->impl().row.forward ? message->impl().row.forwardInfo : uriOf(message->getFromAddress());
	return forward;
}

// ---- actions

void ChatRoom::markAsRead() {
	auto *service = mImpl->service;
	if (!service || !mImpl->isStored()) return;
	service->core().checkThread("ChatRoom::markAsRead");
	// Each unread message goes through its object rather than a bulk update in the store, so that
	// copies held by the application change too.
	for (const int64_t eventId : mImpl->store->unreadMessages(mImpl->id))
		if (auto message = mImpl->messageFor(eventId)) message->impl().markRead();
	auto room = getSharedFromThis<ChatRoom>();
	// Queued even when nothing was unread, so listeners must not take it as proof that a message
	// changed.
	mImpl->post([room] {
		room->mImpl->notify([&](const auto &listener) { listener->onChatRoomRead(room); });
		if (auto core = room->getCore())
			core->impl().notifyNow(
			    [&](const auto &listener, const auto &owner) { listener->onChatRoomRead(owner, room); });
	});
}

void ChatRoom::composeTextMessage() {
	if (mImpl->service && !isReadOnly()) mImpl->service->sender().compose(getSharedFromThis<ChatRoom>());
}

bool ChatRoom::addParticipants(const std::list<std::shared_ptr<Address>> &addresses) {
	// Members of a server-based room are the focus's: it is reached only when the room was created there.
	return false;
}

bool ChatRoom::addParticipant(const std::shared_ptr<const Address> &address) {
	return false;
}

void ChatRoom::removeParticipant(const std::shared_ptr<Participant> &participant) {}

void ChatRoom::removeParticipants(const std::list<std::shared_ptr<Participant>> &participants) {}

void ChatRoom::setParticipantAdminStatus(const std::shared_ptr<Participant> &participant, bool isAdmin) {}

// Removes the message locally: nothing goes through the sender and no listener is told. The store
// must be called first, because detach sets the event id it needs to 0.
void ChatRoom::deleteMessage(const std::shared_ptr<ChatMessage> &message) {
	if (!message || message->getChatRoom().get() != this || !message->impl().isStored() || !mImpl->isStored()) return;
	mImpl->store->deleteEvent(message->impl().row.eventId);
	mImpl->detach(message);
}

// In contrast to deleteMessage this goes through the service's sender, so it needs a registered
// room and a message that still allows retraction.
void ChatRoom::retractMessage(const std::shared_ptr<ChatMessage> &message) {
	if (!mImpl->service || !message || message->getChatRoom().get() != this || !message->isRetractable()) return;
	mImpl->service->sender().retract(getSharedFromThis<ChatRoom>(), message);
}

void ChatRoom::deleteHistory() {
	if (!mImpl->isStored()) return;
	mImpl->store->deleteHistory(mImpl->id);
	// Objects still held outside must be detached as well, or they would go on standing for rows
	// that no longer exist.
	mImpl->detachAll();
}

// Only a basic room in state Created can be left, so a second call is refused. TerminationPending
// applies at once; then three steps are queued in order: its notice, the change to Terminated with
// its notice, and the callbacks for the history event. That event is already stored while the room
// is still pending.
void ChatRoom::leave() {
	auto owner = mImpl->core.lock();
	if (!owner || mImpl->backend != Backend::Basic || mImpl->state != State::Created) return;
	owner->impl().checkThread("ChatRoom::leave");
	mImpl->setState(*this, State::TerminationPending);
	mImpl->scheduleState(*this, State::Terminated);
	auto terminated = mImpl->addEvent(*this, EventLog::Type::ConferenceTerminated, 0);
	mImpl->announceEvents(*this, &ChatRoomListener::onConferenceLeft, {terminated});
}

} // namespace tessaron
