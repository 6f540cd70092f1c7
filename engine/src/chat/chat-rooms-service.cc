#include "chat/chat-rooms-service.hh"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/conference.hh>
#include <tessaron/factory.hh>

#include <algorithm>

#include "account/account-service.hh"
#include "chat/chat-message-impl.hh"
#include "chat/chat-room-impl.hh"
#include "logging/log.hh"
#include "util/files.hh"

namespace tessaron {

namespace {
std::shared_ptr<const Address> uriOnly(const std::shared_ptr<const Address> &address) {
	auto copy = address->clone();
	copy->clean();
	copy->setDisplayName("");
	return copy;
}

int flags(ChatRoom::Capabilities capabilities) {
	return static_cast<int>(capabilities);
}
} // namespace

ChatRoomsService::ChatRoomsService(Core::Impl &core, SipStack &stack, AccountService &accounts) :
    mCore(core), mAccounts(accounts), mSender(*this, stack), mReceiver(*this, stack), mTransfers(*this) {
	mCore.accountRegistered = [this](const std::shared_ptr<Account> &account) { mSender.accountRegistered(account); };
}

ChatRoomsService::~ChatRoomsService() {
	mCore.accountRegistered = nullptr;
}

bool ChatRoomsService::start(std::string &error) {
	mStore = MessageHistoryStore::open(mCore.dataPath("chat_db", "message-history.db"), error);
	if (!mStore) return false;
	endInterrupted();
	for (const auto &row : mStore->loadRooms()) {
		auto room = ChatRoom::Impl::fromRow(row);
		auto &impl = room->impl();
		attach(room);
		// A basic room needs nothing from the network: one stored before its creation was notified is created.
		if (impl.backend == ChatRoom::Backend::Basic && impl.state == ChatRoom::State::Instantiated) {
			impl.state = ChatRoom::State::Created;
			impl.storeRow();
		}
		mRooms.push_back(room);
	}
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

void ChatRoomsService::stop() {
	mSender.stop();
	for (const auto &room : mRooms) {
		room->impl().detachAll();
		room->impl().store = nullptr;
		room->impl().service = nullptr;
		room->impl().core.reset();
	}
	mRooms.clear();
	mStore.reset();
}

void ChatRoomsService::attach(const std::shared_ptr<ChatRoom> &room) {
	auto &impl = room->impl();
	impl.core = mCore.self;
	impl.store = mStore.get();
	impl.service = this;
}

std::shared_ptr<ChatRoom> ChatRoomsService::findBasic(const std::shared_ptr<const Address> &local,
                                                      const std::shared_ptr<const Address> &peer) const {
	const std::string identifier = uriOnly(local)->asStringUriOnly() + "~" + uriOnly(peer)->asStringUriOnly();
	for (const auto &room : mRooms)
		if (room->getIdentifier() == identifier) return room;
	return nullptr;
}

std::shared_ptr<ChatRoom> ChatRoomsService::createBasic(const std::shared_ptr<const Address> &local,
                                                        const std::shared_ptr<const Address> &peer,
                                                        const ConferenceParams &params) {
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
	impl.id = mStore->insertRoom(impl.row());
	if (!impl.id) {
		log::error("chat", "chat room " + impl.identifier + " cannot be stored");
		return nullptr;
	}
	impl.addEvent(*room, EventLog::Type::ConferenceCreated, 0);
	mRooms.push_back(room);
	impl.setState(*room, ChatRoom::State::Instantiated);
	impl.scheduleState(*room, ChatRoom::State::Created);
	return room;
}

std::shared_ptr<ChatRoom> ChatRoomsService::createServerBased(const std::shared_ptr<const Address> &local,
                                                              const std::list<std::shared_ptr<Address>> &participants,
                                                              const ConferenceParams &params) {
	auto room = ChatRoom::Impl::create();
	auto &impl = room->impl();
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
	impl.setState(*room, ChatRoom::State::Deleted);
	auto found = std::find(mRooms.begin(), mRooms.end(), room);
	if (found != mRooms.end()) {
		mRooms.erase(found);
		if (impl.isStored()) impl.store->deleteRoom(impl.id);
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

std::shared_ptr<Account> ChatRoomsService::accountOfUser(const std::string &user) const {
	const std::string contactUser = mCore.cfg().engineString("sip", "contact_user", "");
	for (const auto &account : mAccounts.accounts()) {
		const auto identity = account->getParams()->getIdentityAddress();
		if (identity && identity->getUsername() == user) return account;
	}
	return !contactUser.empty() && contactUser == user ? mAccounts.defaultAccount() : nullptr;
}

std::string ChatRoomsService::downloadDir() const {
	std::string dir = Factory::get()->getDownloadDir();
	if (dir.empty()) dir = files::dirName(mCore.dataPath("chat_db", "message-history.db")) + "/files";
	return dir;
}

int ChatRoomsService::ephemeralTimeScale() const {
	return std::max(1, mCore.cfg().engineInt("chat", "ephemeral_time_scale", 1));
}

// ---- ephemeral messages

void ChatRoomsService::startEphemeral(const std::shared_ptr<ChatMessage> &message) {
	auto &impl = message->impl();
	auto room = impl.room.lock();
	if (!room || !impl.isStored() || impl.row.ephemeralLifetime <= 0 || impl.row.ephemeralExpireTime) return;
	const int64_t lifetime = (impl.row.ephemeralLifetime + ephemeralTimeScale() - 1) / ephemeralTimeScale();
	impl.row.ephemeralExpireTime = static_cast<int64_t>(time(nullptr)) + lifetime;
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
	const int64_t left = std::max<int64_t>(0, expireTime - static_cast<int64_t>(time(nullptr)));
	const auto id = mCore.timers.start(std::chrono::milliseconds(left * 1000),
	                                   [this, roomId, eventId] { expire(roomId, eventId); });
	for (const auto &room : mRooms)
		if (room->impl().id == roomId)
			if (auto message = room->impl().messageFor(eventId)) message->impl().ephemeralTimer = id;
}

void ChatRoomsService::expire(int64_t roomId, int64_t eventId) {
	for (const auto &room : mRooms) {
		if (room->impl().id != roomId) continue;
		auto message = room->impl().messageFor(eventId);
		if (!message) return;
		message->impl().ephemeralTimer = 0;
		auto event = message->impl().event();
		message->impl().notify([&](const auto &listener) { listener->onEphemeralMessageDeleted(message); });
		if (event) room->impl().notify([&](const auto &listener) { listener->onEphemeralMessageDeleted(room, event); });
		room->deleteMessage(message);
		return;
	}
}

} // namespace tessaron
