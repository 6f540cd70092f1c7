// Core members for contacts: friend lists, friends, vCards and contact search.
#include "core/core-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/friend.hh>
#include <tessaron/magic-search.hh>

#include "account/account-service.hh"
#include "auth/auth-info-store.hh"
#include "friends/friend-impl.hh"
#include "friends/friend-list-impl.hh"
#include "friends/friends-service.hh"
#include "friends/vcard-impl.hh"
#include "ldap/remote-directories.hh"
#include "net/url.hh"
#include "presence/presence-subscriptions.hh"
#include "search/magic-search-impl.hh"

namespace tessaron {

namespace {
// Shared by addFriendList() and getDefaultFriendList(). When the service refuses the list, nothing
// else happens, so no second onFriendListCreated goes out. The notification is queued and holds
// its own reference, which keeps the list alive until the listeners run.
void registerList(Core::Impl &core, const std::shared_ptr<FriendList> &list) {
	if (!core.friends->add(list)) return;
	list->impl().subscriptionsChanged();
	core.notify([list](const auto &listener, const auto &owner) { listener->onFriendListCreated(owner, list); });
}

} // namespace

// Works per host, not per book: with books A and B on one host, removing A keeps the credentials
// because B still needs them. A URI without a host ends here, as an empty host could match other
// entries that have none.
void Core::Impl::forgetAddressBookCredentials(const std::string &uri) {
	const std::string host = url::host(uri);
	if (host.empty()) return;
	// Checked again inside the event because the services may have changed between the queueing
	// and the run.
	events.push([this, host] {
		if (!accounts) return;
		for (const auto &list : friends->lists())
			if (list->getType() == FriendList::Type::CardDAV && url::host(list->getUri()) == host) return;
		for (const auto &directory : directories->list())
			if (directory->getType() == RemoteContactDirectory::Type::CardDav &&
			    url::host(directory->getServerUrl()) == host)
				return;
		// Reached only when no CardDAV list or directory is left on the host.
		AuthInfoStore &infos = accounts->authInfos();
		for (const auto &info : infos.list())
			if (info->getKind() == AuthInfo::Kind::CardDav && info->getServer() == host) infos.remove(info);
	});
}

std::list<std::shared_ptr<FriendList>> Core::getFriendsLists() const {
	mImpl->checkThread("Core::getFriendsLists");
	return mImpl->friends->lists();
}

// Although const, this registers a new list when there is none, so a first call can queue
// onFriendListCreated. It also guarantees that front() has an element to return.
std::shared_ptr<FriendList> Core::getDefaultFriendList() const {
	mImpl->checkThread("Core::getDefaultFriendList");
	if (mImpl->friends->lists().empty()) registerList(*mImpl, FriendList::Impl::create());
	return mImpl->friends->lists().front();
}

// The comparison is exact, case included. With duplicate names the first list wins; null when none
// matches.
std::shared_ptr<FriendList> Core::getFriendListByName(const std::string &name) const {
	mImpl->checkThread("Core::getFriendListByName");
	for (const auto &list : mImpl->friends->lists())
		if (list->getDisplayName() == name) return list;
	return nullptr;
}

// The list stays unknown to the core until addFriendList() is called with it.
std::shared_ptr<FriendList> Core::createFriendList() {
	mImpl->checkThread("Core::createFriendList");
	return FriendList::Impl::create();
}

void Core::addFriendList(const std::shared_ptr<FriendList> &list) {
	mImpl->checkThread("Core::addFriendList");
	registerList(*mImpl, list);
}

// The list leaves the service first: the credentials check queued below looks at the lists that
// remain, and would otherwise find this one and keep its credentials. A list that was not
// registered changes nothing and notifies nobody.
void Core::removeFriendList(const std::shared_ptr<FriendList> &list) {
	mImpl->checkThread("Core::removeFriendList");
	if (!mImpl->friends->remove(list)) return;
	if (mImpl->presence) mImpl->presence->scheduleUpdate();
	if (list->getType() == FriendList::Type::CardDAV) mImpl->forgetAddressBookCredentials(list->getUri());
	mImpl->notify([list](const auto &listener, const auto &core) { listener->onFriendListRemoved(core, list); });
}

std::shared_ptr<Friend> Core::createFriend() {
	mImpl->checkThread("Core::createFriend");
	return Friend::Impl::create({}, false);
}

// The friend gets a clone, so later edits of the caller's vCard do not reach it. A null vCard
// gives a null friend.
std::shared_ptr<Friend> Core::createFriendFromVcard(const std::shared_ptr<Vcard> &vcard) {
	mImpl->checkThread("Core::createFriendFromVcard");
	if (!vcard) return nullptr;
	auto contact = Friend::Impl::create({}, true);
	contact->impl().vcard = vcard->clone();
	return contact;
}

// Null when the text does not parse.
std::shared_ptr<Vcard> Core::createVcardFromString(const std::string &text) {
	mImpl->checkThread("Core::createVcardFromString");
	auto card = vcard::parse(text);
	return card ? Vcard::Impl::create(std::move(*card)) : nullptr;
}

// Stops at the first list that knows the address, so a contact present in several lists is
// returned from the earliest one.
std::shared_ptr<Friend> Core::findFriend(const std::shared_ptr<const Address> &address) const {
	mImpl->checkThread("Core::findFriend");
	for (const auto &list : mImpl->friends->lists())
		if (auto contact = list->findFriendByAddress(address)) return contact;
	return nullptr;
}

std::shared_ptr<Friend> Core::findFriendByPhoneNumber(const std::string &phoneNumber) const {
	mImpl->checkThread("Core::findFriendByPhoneNumber");
	for (const auto &list : mImpl->friends->lists())
		if (auto contact = list->findFriendByPhoneNumber(phoneNumber)) return contact;
	return nullptr;
}

std::shared_ptr<MagicSearch> Core::createMagicSearch() {
	mImpl->checkThread("Core::createMagicSearch");
	return MagicSearch::Impl::create(mImpl->self, mImpl->cfg().engineInt("magic_search", "limit", 30));
}

} // namespace tessaron
