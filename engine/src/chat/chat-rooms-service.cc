/*
 * Makes, finds and deletes the objects of chat rooms on top of the message history store. A lookup
 * goes from an id to mLive, then to the room's row, and keep() registers the result, so callers
 * asking for the same stored room share one object. start() opens the store and settles what an
 * earlier run left behind; stop() takes the store and service pointers out of the live rooms
 * before the store closes. Ephemeral countdowns carry ids, which expire() turns back into objects.
 */
#include "chat/chat-rooms-service.hh"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/conference.hh>
#include <tessaron/factory.hh>

#include <algorithm>

#include "account/account-service.hh"
#include "chat/chat-message-impl.hh"
#include "chat/chat-room-impl.hh"
#include "friends/friend-impl.hh"
#include "friends/friend-list-impl.hh"
#include "friends/friends-service.hh"
#include "logging/log.hh"
#include "sip/address-impl.hh"
#include "util/files.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
// Works on a clone, so the caller's address keeps its display name. Room identifiers use this
// form: the same peer under another display name leads to the same room.
std::shared_ptr<const Address> uriOnly(const std::shared_ptr<const Address> &address) {
	auto copy = address->clone();
	copy->clean();
	copy->setDisplayName("");
	return copy;
}

int flags(ChatRoom::Capabilities capabilities) {
	return static_cast<int>(capabilities);
}

// Room objects nobody else holds that stay made, the last asked for.
constexpr size_t kRecentRooms = 64;
// Contacts whose names a room search looks for, at most.
constexpr size_t kNamedContacts = 200;
} // namespace

ChatRoomsService::ChatRoomsService(Core::Impl &core, SipStack &stack, AccountService &accounts) :
    mCore(core), mAccounts(accounts), mSender(*this, stack), mReceiver(*this, stack), mTransfers(*this) {
	mAccounts.registered = [this](const std::shared_ptr<Account> &account) { mSender.accountRegistered(account); };
}

ChatRoomsService::~ChatRoomsService() {
	// The callback holds a bare this, so it must go before the service does. The account service
	// has to outlive this one.
	mAccounts.registered = nullptr;
}

bool ChatRoomsService::start(std::string &error) {
	mStore = MessageHistoryStore::open(mCore.dataPath("chat_db", "message-history.db"), error);
	if (!mStore) return false;
	// Has to run before this run sends or downloads anything: it takes messages found on their way
	// for leftovers and would fail live ones too.
	endInterrupted();
	mStore->createBasicRooms();
	// Countdowns of ephemeral messages go on where they were (those already due end at the first iterate()).
	for (const auto &pending : mStore->pendingEphemeral())
		armEphemeral(pending.roomId, pending.eventId, pending.expireTime);
	return true;
}

void ChatRoomsService::endInterrupted() {
	using State = ChatMessage::State;
	const auto state = [](State value) { return static_cast<int>(value); };
	const int unsent = mStore->moveStates(
	    MessageHistoryStore::kOutgoing,
	    {state(State::InProgress), state(State::FileTransferInProgress), state(State::PendingDelivery)},
	    state(State::NotDelivered), "the program stopped before the message was sent");
	const int unfinished = mStore->moveStates(MessageHistoryStore::kIncoming, {state(State::FileTransferInProgress)},
	                                          state(State::FileTransferError), "");
	if (unsent + unfinished > 0)
		log::message("chat", std::to_string(unsent) + " unsent messages failed and " + std::to_string(unfinished) +
		                         " unfinished downloads can be started again");
}

// Rooms may still be held elsewhere after the stop. They lose their raw store and service pointers
// first, and mStore is released last.
void ChatRoomsService::stop() {
	mSender.stop();
	for (const auto &entry : mLive) {
		auto room = entry.second.lock();
		if (!room) continue;
		room->impl().detachAll();
		room->impl().store = nullptr;
		room->impl().service = nullptr;
		room->impl().core.reset();
	}
	mLive.clear();
	mRecent.clear();
	mStore.reset();
}

std::shared_ptr<ChatRoom> ChatRoomsService::live(int64_t id) const {
	const auto found = mLive.find(id);
	return found == mLive.end() ? nullptr : found->second.lock();
}

std::shared_ptr<ChatRoom> ChatRoomsService::room(int64_t id) {
	if (!mStore || !id) return nullptr;
	if (auto room = live(id)) {
		keep(room);
		return room;
	}
	MessageHistoryStore::RoomRow row;
	if (!mStore->loadRoom(id, row)) return nullptr;
	auto room = ChatRoom::Impl::fromRow(row);
	attach(room);
	keep(room);
	return room;
}

std::list<std::shared_ptr<ChatRoom>> ChatRoomsService::rooms(const std::vector<int64_t> &ids) {
	std::list<std::shared_ptr<ChatRoom>> objects;
	for (const int64_t id : ids)
		if (auto object = room(id)) objects.push_back(std::move(object));
	return objects;
}

// Contacts enter the query as address keys: a friend whose folded name contains the folded text
// adds the keys of its addresses. A blank filter or a core without friends returns early, with no
// keys.
MessageHistoryStore::RoomQuery ChatRoomsService::textQuery(const std::string &filter) const {
	MessageHistoryStore::RoomQuery query;
	query.text = strings::fold(strings::trim(filter));
	if (query.text.empty() || !mCore.friends) return query;
	size_t contacts = 0;
	// Counts contacts, not addresses, across all the lists. The 200th match sees 199 and passes;
	// the 201st sees 200 and is refused.
	const auto named = [&](const std::string &foldedName) {
		return foldedName.find(query.text) != std::string::npos && contacts++ < kNamedContacts;
	};
	for (const auto &list : mCore.friends->lists()) {
		auto &impl = list->impl();
		if (impl.stored()) {
			// Read by name from the store, without the cards: only the friends that hold the text somewhere.
			const FriendsStore::SearchQuery holding{std::nullopt, FriendsStore::Match::Part, query.text, ""};
			// A row can hold the text outside its name, hence the second test by named(). The
			// callback returns false once 200 contacts are taken, when further rows could add
			// nothing.
			impl.store->searchRows(impl.id, holding, [&](const FriendsStore::SearchRow &row) {
				if (named(row.name))
					for (const auto &address : row.addresses)
						if (const auto parsed = Address::parse(address.uri)) query.textKeys.push_back(weakKey(*parsed));
				return contacts < kNamedContacts;
			});
			continue;
		}
		for (const auto &contact : impl.friends)
			if (named(contact->impl().searchNames(*contact).foldedName))
				for (const auto &address : contact->impl().addresses())
					if (address) query.textKeys.push_back(weakKey(*address));
	}
	return query;
}

// The room needs its id by now, since that is its key in mLive. mLive does not keep objects alive;
// mRecent does, for 64 rooms at most.
void ChatRoomsService::keep(const std::shared_ptr<ChatRoom> &room) {
	mLive[room->impl().id] = room;
	// Asking again for the latest room skips the search. Otherwise the old entry goes before the
	// push, so a room takes one place; a 65th room drops the one at the front.
	if (mRecent.empty() || mRecent.back() != room) {
		mRecent.erase(std::remove(mRecent.begin(), mRecent.end(), room), mRecent.end());
		mRecent.push_back(room);
		if (mRecent.size() > kRecentRooms) mRecent.pop_front();
	}
	// Expired entries are swept out when the map reaches a threshold, which then becomes twice
	// what is left, so sweeps stay rare: 300 survivors give 600, 40 give 256.
	if (mLive.size() < mSweepAt) return;
	for (auto it = mLive.begin(); it != mLive.end();)
		it = it->second.expired() ? mLive.erase(it) : std::next(it);
	mSweepAt = std::max<size_t>(256, 2 * mLive.size());
}

void ChatRoomsService::attach(const std::shared_ptr<ChatRoom> &room) {
	auto &impl = room->impl();
	impl.core = mCore.self;
	impl.store = mStore.get();
	impl.service = this;
}

std::shared_ptr<ChatRoom> ChatRoomsService::findBasic(const std::shared_ptr<const Address> &local,
                                                      const std::shared_ptr<const Address> &peer) {
	// Local comes before peer, joined by "~". createBasic() must build the identifier the same
	// way, or existing rooms would no longer be found and a second one would be made.
	const std::string identifier = uriOnly(local)->asStringUriOnly() + "~" + uriOnly(peer)->asStringUriOnly();
	return mStore ? room(mStore->findRoom(identifier)) : nullptr;
}

std::shared_ptr<ChatRoom> ChatRoomsService::createBasic(const std::shared_ptr<const Address> &local,
                                                        const std::shared_ptr<const Address> &peer,
                                                        const ConferenceParams &params) {
	// An existing room comes back as it is: params, with its ephemeral settings, applies to a new
	// room only.
	if (auto existing = findBasic(local, peer)) return existing;
	const auto localUri = uriOnly(local), peerUri = uriOnly(peer);
	auto room = ChatRoom::Impl::create();
	auto &impl = room->impl();
	attach(room);
	impl.identifier = localUri->asStringUriOnly() + "~" + peerUri->asStringUriOnly();
	impl.backend = ChatRoom::Backend::Basic;
	impl.capabilities = flags(ChatRoom::Capabilities::Basic | ChatRoom::Capabilities::OneToOne);
	impl.localAddress = localUri;
	impl.peerAddress = peerUri;
	impl.namePeer(peer);
	impl.creationTime = impl.lastUpdateTime = time(nullptr);
	impl.ephemeral = params.getChatParams()->ephemeralEnabled();
	impl.ephemeralLifetime = params.getChatParams()->getEphemeralLifetime();
	impl.me = std::make_shared<Participant>(localUri, false, impl.creationTime);
	impl.participants.push_back(std::make_shared<Participant>(peerUri, false, impl.creationTime));
	impl.state = ChatRoom::State::Instantiated;
	// insertRoom() yields the id that keep() registers the room under, so it comes first. On
	// failure the object is dropped without having entered mLive.
	impl.id = mStore->insertRoom(impl.row());
	if (!impl.id) {
		log::error("chat", "chat room " + impl.identifier + " cannot be stored");
		return nullptr;
	}
	keep(room);
	impl.addEvent(*room, EventLog::Type::ConferenceCreated, 0);
	impl.setState(*room, ChatRoom::State::Instantiated);
	impl.scheduleState(*room, ChatRoom::State::Created);
	return room;
}

std::shared_ptr<ChatRoom> ChatRoomsService::createServerBased(const std::shared_ptr<const Address> &local,
                                                              const std::list<std::shared_ptr<Address>> &participants,
                                                              const ConferenceParams &params) {
	auto room = ChatRoom::Impl::create();
	auto &impl = room->impl();
	// Sets the core alone where attach() would also set store and service: this room gets no row
	// and is not entered in mLive.
	impl.core = mCore.self;
	impl.backend = ChatRoom::Backend::ServerBased;
	impl.capabilities =
	    flags(params.groupEnabled() ? ChatRoom::Capabilities::Conference
	                                : ChatRoom::Capabilities::Conference | ChatRoom::Capabilities::OneToOne);
	impl.localAddress = uriOnly(local);
	impl.subject = params.getSubject();
	impl.creationTime = impl.lastUpdateTime = time(nullptr);
	impl.me = std::make_shared<Participant>(impl.localAddress, true, impl.creationTime);
	for (const auto &participant : participants)
		impl.participants.push_back(std::make_shared<Participant>(uriOnly(participant), false, impl.creationTime));
	// No account here carries a chat conference factory: the creation cannot be sent anywhere.
	log::warning("chat", "no conference factory for " + impl.localAddress->asStringUriOnly());
	impl.setState(*room, ChatRoom::State::Instantiated);
	impl.scheduleState(*room, ChatRoom::State::CreationPending);
	impl.scheduleState(*room, ChatRoom::State::CreationFailed);
	return room;
}

void ChatRoomsService::remove(const std::shared_ptr<ChatRoom> &room) {
	auto &impl = room->impl();
	impl.detachAll();
	// Announced while the room still has its id and store; both are cleared below.
	impl.setState(*room, ChatRoom::State::Deleted);
	if (impl.isStored() && live(impl.id) == room) {
		impl.store->deleteRoom(impl.id);
		mLive.erase(impl.id);
		mRecent.erase(std::remove(mRecent.begin(), mRecent.end(), room), mRecent.end());
	}
	impl.store = nullptr;
	impl.service = nullptr;
	impl.id = 0;
	impl.core.reset();
}

std::shared_ptr<Account> ChatRoomsService::accountOf(const ChatRoom &room) const {
	const auto local = room.getLocalAddress();
	for (const auto &account : mAccounts.accounts()) {
		const auto identity = account->getParams()->getIdentityAddress();
		if (identity && local && identity->weakEqual(local)) return account;
	}
	return nullptr;
}

std::string ChatRoomsService::downloadDir() const {
	std::string dir = Factory::get()->getDownloadDir();
	if (dir.empty()) dir = files::dirName(mCore.dataPath("chat_db", "message-history.db")) + "/files";
	return dir;
}

int ChatRoomsService::ephemeralTimeScale() const {
	// At least 1, because startEphemeral() divides by it.
	return std::max(1, mCore.cfg().engineInt("chat", "ephemeral_time_scale", 1));
}

// ---- ephemeral messages

void ChatRoomsService::startEphemeral(const std::shared_ptr<ChatMessage> &message) {
	auto &impl = message->impl();
	auto room = impl.room.lock();
	// An expire time already set means the countdown has started, so a second call does not extend
	// it.
	if (!room || !impl.isStored() || impl.row.ephemeralLifetime <= 0 || impl.row.ephemeralExpireTime) return;
	// Rounds up, so a short lifetime does not become 0: 90 s at scale 60 is (90 + 59) / 60 = 2 s.
	const int64_t lifetime = (impl.row.ephemeralLifetime + ephemeralTimeScale() - 1) / ephemeralTimeScale();
	impl.row.ephemeralExpireTime = static_cast<int64_t>(time(nullptr)) + lifetime;
	// The expire time is saved before the timer starts, so start() can take the countdown up again
	// after a restart.
	impl.save();
	armEphemeral(room->impl().id, impl.row.eventId, impl.row.ephemeralExpireTime);
	room->impl().post([message, room] {
		auto event = message->impl().event();
		message->impl().notify([&](const auto &listener) { listener->onEphemeralMessageTimerStarted(message); });
		if (event)
			room->impl().notify([&](const auto &listener) { listener->onEphemeralMessageTimerStarted(room, event); });
	});
}

void ChatRoomsService::armEphemeral(int64_t roomId, int64_t eventId, int64_t expireTime) {
	// An expire time already past gives 0 instead of a negative wait; 60 s left gives 60000 ms.
	const int64_t left = std::max<int64_t>(0, expireTime - static_cast<int64_t>(time(nullptr)));
	const auto id = mCore.timers.start(std::chrono::milliseconds(left * 1000),
	                                   [this, roomId, eventId] { expire(roomId, eventId); });
	// Uses live(), not room(): arming the pending countdowns in start() would otherwise load their
	// rooms as objects.
	if (auto room = live(roomId))
		if (auto message = room->impl().messageFor(eventId)) message->impl().ephemeralTimer = id;
}

// The timer carries ids only, so the room may be rebuilt from its row here. A message that can no
// longer be found ends the call quietly.
void ChatRoomsService::expire(int64_t roomId, int64_t eventId) {
	auto room = this->room(roomId);
	auto message = room ? room->impl().messageFor(eventId) : nullptr;
	if (!message) return;
	message->impl().ephemeralTimer = 0;
	// The event is fetched and the listeners are told before the deletion, while the message is
	// still in the history.
	auto event = message->impl().event();
	message->impl().notify([&](const auto &listener) { listener->onEphemeralMessageDeleted(message); });
	if (event) room->impl().notify([&](const auto &listener) { listener->onEphemeralMessageDeleted(room, event); });
	room->deleteMessage(message);
}

} // namespace tessaron
