#include "chat/chat-rooms-service.hh"

#include <tessaron/address.hh>
#include <tessaron/conference.hh>

#include <algorithm>

#include "chat/chat-room-impl.hh"
#include "logging/log.hh"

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

ChatRoomsService::ChatRoomsService(Core::Impl &core) : mCore(core) {}

bool ChatRoomsService::start(std::string &error) {
	mStore = MessageHistoryStore::open(mCore.dataPath("chat_db", "message-history.db"), error);
	if (!mStore) return false;
	for (const auto &row : mStore->loadRooms()) {
		auto room = ChatRoom::Impl::fromRow(row);
		auto &impl = room->impl();
		impl.core = mCore.self;
		impl.store = mStore.get();
		// A basic room needs nothing from the network: one stored before its creation was notified is created.
		if (impl.backend == ChatRoom::Backend::Basic && impl.state == ChatRoom::State::Instantiated) {
			impl.state = ChatRoom::State::Created;
			impl.storeRow();
		}
		mRooms.push_back(room);
	}
	return true;
}

void ChatRoomsService::stop() {
	for (const auto &room : mRooms) {
		room->impl().store = nullptr;
		room->impl().core.reset();
	}
	mRooms.clear();
	mStore.reset();
}

std::shared_ptr<ChatRoom> ChatRoomsService::createBasic(const std::shared_ptr<const Address> &local,
                                                        const std::shared_ptr<const Address> &peer,
                                                        const ConferenceParams &params) {
	const auto localUri = uriOnly(local), peerUri = uriOnly(peer);
	const std::string identifier = localUri->asStringUriOnly() + "~" + peerUri->asStringUriOnly();
	for (const auto &room : mRooms)
		if (room->getIdentifier() == identifier) return room;

	auto room = ChatRoom::Impl::create();
	auto &impl = room->impl();
	impl.core = mCore.self;
	impl.store = mStore.get();
	impl.identifier = identifier;
	impl.backend = ChatRoom::Backend::Basic;
	impl.capabilities = flags(ChatRoom::Capabilities::Basic | ChatRoom::Capabilities::OneToOne);
	impl.localAddress = localUri;
	impl.peerAddress = peerUri;
	impl.creationTime = impl.lastUpdateTime = time(nullptr);
	impl.ephemeral = params.getChatParams()->ephemeralEnabled();
	impl.ephemeralLifetime = params.getChatParams()->getEphemeralLifetime();
	impl.me = std::make_shared<Participant>(localUri, false, impl.creationTime);
	impl.participants.push_back(std::make_shared<Participant>(peerUri, false, impl.creationTime));
	impl.state = ChatRoom::State::Instantiated;
	impl.id = mStore->insertRoom(impl.row());
	if (!impl.id) {
		log::error("chat", "chat room " + identifier + " cannot be stored");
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
	impl.setState(*room, ChatRoom::State::Deleted);
	auto found = std::find(mRooms.begin(), mRooms.end(), room);
	if (found != mRooms.end()) {
		mRooms.erase(found);
		if (impl.store && impl.id) impl.store->deleteRoom(impl.id);
	}
	impl.store = nullptr;
	impl.id = 0;
	impl.core.reset();
}

} // namespace tessaron
