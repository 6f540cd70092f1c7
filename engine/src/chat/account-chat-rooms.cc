// The chat side of an account: the rooms of its identity and their unread messages, kept by the chat rooms.
#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/chat.hh>

#include "account/account-impl.hh"
#include "chat/chat-rooms-service.hh"
#include "sip/address-impl.hh"

namespace tessaron {

std::list<std::shared_ptr<ChatRoom>> Account::getChatRooms() const {
	return findChatRooms({});
}

std::list<std::shared_ptr<ChatRoom>> Account::filterChatRooms(const std::string &filter) const {
	ChatRoomSearch search;
	search.filter = filter;
	return findChatRooms(search);
}

std::list<std::shared_ptr<ChatRoom>> Account::findChatRooms(const ChatRoomSearch &search, bool *more) const {
	// Set before the early returns, so the caller's flag is defined even when there is no store or
	// identity.
	if (more) *more = false;
	const auto core = mImpl->core.lock();
	Core::Impl *c = core ? &core->impl() : nullptr;
	const auto identity = mImpl->params->getIdentityAddress();
	auto *store = c ? c->chatRooms->store() : nullptr;
	if (!store || !identity) return {};
	c->checkThread("Account::findChatRooms");
	auto query = c->chatRooms->textQuery(search.filter);
	query.localKey = weakKey(*identity);
	query.unreadOnly = search.unreadOnly;
	query.firstPeerUser = search.firstPeerUser;
	query.firstIdentifiers.assign(search.firstIdentifiers.begin(), search.firstIdentifiers.end());
	// One room more than wanted is asked for, to learn whether others follow: a count of 20 asks
	// for 21, and 21 ids back set more and lose the last. A negative count means no limit.
	query.limit = search.count < 0 ? -1 : search.count + 1;
	auto ids = store->findRooms(query);
	if (search.count >= 0 && ids.size() > static_cast<size_t>(search.count)) {
		if (more) *more = true;
		ids.resize(static_cast<size_t>(search.count));
	}
	// The ids become room objects only after the cut. The filter below runs later still, so the
	// list can be shorter than count even when more is set.
	auto rooms = c->chatRooms->rooms(ids);
	// The key leaves the port aside.
	rooms.remove_if(
	    [&](const std::shared_ptr<ChatRoom> &room) { return !identity->weakEqual(room->getLocalAddress()); });
	return rooms;
}

int Account::getUnreadChatMessageCount() const {
	const auto core = mImpl->core.lock();
	Core::Impl *c = core ? &core->impl() : nullptr;
	const auto identity = mImpl->params->getIdentityAddress();
	auto *store = c ? c->chatRooms->store() : nullptr;
	// Counted in the store by the identity's key, without making room objects; 0 when the core,
	// its store or the identity is missing.
	return store && identity ? store->countUnreadMessages({weakKey(*identity)}) : 0;
}

} // namespace tessaron
