// Core members for conference parameters and chat rooms.
#include "core/core-impl.hh"

#include <algorithm>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/conference.hh>
#include <tessaron/content.hh>

#include "account/account-service.hh"
#include "chat/chat-room-impl.hh"
#include "chat/chat-rooms-service.hh"
#include "logging/log.hh"
#include "sip/address-impl.hh"

namespace tessaron {

namespace {
// Compares the two lists as sets, whatever their order. The size test rejects the cheap cases; the
// two loops then check that each side is contained in the other.
bool sameParticipants(const ChatRoom &room, const std::list<std::shared_ptr<Address>> &addresses) {
	const auto participants = room.getParticipants();
	if (participants.size() != addresses.size()) return false;
	for (const auto &address : addresses)
		if (!room.findParticipant(address)) return false;
	// The reverse check is needed because a repeated address can hide a missing one. For a room of
	// A and B and the addresses A, A, the sizes agree and the first loop finds A twice; only this
	// loop notices that B is absent.
	for (const auto &participant : participants) {
		bool found = false;
		for (const auto &address : addresses)
			found = found || (address && address->weakEqual(participant->getAddress()));
		if (!found) return false;
	}
	return true;
}

bool matchesParams(const ChatRoom &room, const ConferenceParams &params) {
	const auto chat = params.getChatParams();
	// A room that has both the Conference and the OneToOne capability does not count as a group,
	// so it matches only params with groups disabled.
	const bool group = room.hasCapability(static_cast<int>(ChatRoom::Capabilities::Conference)) &&
	                   !room.hasCapability(static_cast<int>(ChatRoom::Capabilities::OneToOne));
	const bool encrypted = room.hasCapability(static_cast<int>(ChatRoom::Capabilities::Encrypted));
	return room.impl().backend == chat->getBackend() && group == params.groupEnabled() &&
	       encrypted == chat->isEncrypted();
}
} // namespace

std::shared_ptr<ConferenceParams> Core::createConferenceParams(const std::shared_ptr<Conference> &conference) {
	mImpl->checkThread("Core::createConferenceParams");
	// Returns a clone, so that editing the result does not alter the conference's own parameters.
	if (conference && conference->getCurrentParams()) return conference->getCurrentParams()->clone();
	return std::make_shared<ConferenceParams>();
}

std::shared_ptr<ChatRoom> Core::searchChatRoom(const std::shared_ptr<const ConferenceParams> &params,
                                               const std::shared_ptr<const Address> &localAddr,
                                               const std::shared_ptr<const Address> &remoteAddr,
                                               const std::list<std::shared_ptr<Address>> &participants) const {
	mImpl->checkThread("Core::searchChatRoom");
	auto &service = *mImpl->chatRooms;
	if (!service.store()) return nullptr;
	// The candidates by their addresses' keys, then compared as before.
	MessageHistoryStore::RoomQuery query;
	// The keys only narrow what the store returns; the loop below makes the real decision. A
	// criterion that was not given leaves its key unset. The first participant supplies the peer
	// key only when there is no remote address.
	if (localAddr) query.localKey = weakKey(*localAddr);
	if (remoteAddr)
		query.peerKey = weakKey(*remoteAddr);
	else if (!participants.empty() && participants.front())
		query.peerKey = weakKey(*participants.front());
	for (const auto &room : service.rooms(service.store()->findRooms(query))) {
		// Each test applies only if its criterion was given, and the first room passing them all
		// is returned. With no criterion at all, that is the first room the store lists.
		if (params && !matchesParams(*room, *params)) continue;
		if (localAddr && !room->getLocalAddress()->weakEqual(localAddr)) continue;
		if (remoteAddr && !(room->getPeerAddress() && room->getPeerAddress()->weakEqual(remoteAddr))) continue;
		if (!participants.empty() && !sameParticipants(*room, participants)) continue;
		return room;
	}
	return nullptr;
}

std::shared_ptr<ChatRoom> Core::createChatRoom(const std::shared_ptr<const ConferenceParams> &params,
                                               const std::list<std::shared_ptr<Address>> &participants) {
	mImpl->checkThread("Core::createChatRoom");
	auto &service = *mImpl->chatRooms;
	if (!params || !params->chatEnabled()) return nullptr;
	// One null or invalid participant refuses the whole request before anything is created.
	for (const auto &participant : participants)
		if (!participant || !participant->isValid()) return nullptr;
	if (!service.started()) {
		log::warning("chat", "chat rooms cannot be created before the core starts");
		return nullptr;
	}
	// localIdentity is a callable that may be unset, hence the test before the call. An unset one
	// and one that yields no address end the same way, in the warning below.
	auto local = service.localIdentity ? service.localIdentity(params->getAccount()) : nullptr;
	if (!local) {
		log::warning("chat", "no local identity for a new chat room");
		return nullptr;
	}
	if (params->getChatParams()->getBackend() == ChatRoom::Backend::Basic) {
		// A Basic room has exactly one peer. This check also guarantees that front() on the next
		// line has an element to return.
		if (participants.size() != 1) return nullptr;
		return service.createBasic(local, participants.front(), *params);
	}
	// Every backend other than Basic comes here, with the full participant list and no limit on
	// its size.
	return service.createServerBased(local, participants, *params);
}

std::list<std::shared_ptr<ChatRoom>> Core::getChatRooms() const {
	mImpl->checkThread("Core::getChatRooms");
	auto &service = *mImpl->chatRooms;
	// The empty query sets neither key, so the rooms are not narrowed by local or peer address as
	// they are in searchChatRoom().
	return service.store() ? service.rooms(service.store()->findRooms({})) : std::list<std::shared_ptr<ChatRoom>>{};
}

int Core::getUnreadChatMessageCountFromActiveLocals() const {
	mImpl->checkThread("Core::getUnreadChatMessageCountFromActiveLocals");
	auto *store = mImpl->chatRooms->store();
	if (!store) return 0;
	std::vector<std::string> locals;
	for (const auto &account : mImpl->accounts->accounts()) {
		const auto identity = account->getParams() ? account->getParams()->getIdentityAddress() : nullptr;
		if (!identity) continue;
		const std::string key = weakKey(*identity);
		// Accounts sharing an identity add their key once: three accounts with keys a, b, a give
		// the list a, b. The store thus receives each local address a single time.
		if (std::find(locals.begin(), locals.end(), key) == locals.end()) locals.push_back(key);
	}
	return store->countUnreadMessages(locals);
}

std::shared_ptr<Content> Core::createContent() const {
	return std::make_shared<Content>();
}

void Core::deleteChatRoom(const std::shared_ptr<ChatRoom> &chatRoom) {
	mImpl->checkThread("Core::deleteChatRoom");
	// A room belonging to another core is ignored, since this core's service must not remove what
	// it does not manage.
	if (!chatRoom || chatRoom->getCore() != mImpl->self.lock()) return;
	mImpl->chatRooms->remove(chatRoom);
}

} // namespace tessaron
