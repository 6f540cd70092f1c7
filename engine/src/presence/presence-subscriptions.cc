/*
 * Brings the running subscriptions in line with the set of addresses wanted now. A change queues
 * one update() on the core's event queue; it refreshes the watchers, settles which identity
 * subscribes, works out the wanted addresses, then drops and starts only what differs. Each
 * subscription hands its notification bodies to received(), which parses them and passes the
 * presence to the matching friends. mSender names the identity behind everything in
 * mSubscriptions, so the two must change together.
 */
#include "presence/presence-subscriptions.hh"

#include <tessaron/address.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/friend.hh>
#include <tessaron/presence.hh>

#include <algorithm>
#include <chrono>
#include <set>

#include "account/account-impl.hh"
#include "account/account-service.hh"
#include "friends/friend-impl.hh"
#include "friends/friend-list-impl.hh"
#include "friends/friends-service.hh"
#include "logging/log.hh"
#include "sip/address-impl.hh"
#include "sip/event-subscription.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
bool presenceFollowed(const FriendList &list) {
	return list.subscriptionsEnabled() && list.getType() != FriendList::Type::ApplicationCache;
}
} // namespace

PresenceSubscriptions::PresenceSubscriptions(Core::Impl &core) : mCore(core) {}

PresenceSubscriptions::~PresenceSubscriptions() = default;

// Subscribes to nothing yet: the first update runs from the event queue.
bool PresenceSubscriptions::start(std::string &error) {
	mRunning = true;
	scheduleUpdate();
	return true;
}

// An update already queued still runs afterwards, but with mRunning false it picks no account and
// so subscribes to nothing.
void PresenceSubscriptions::stop() {
	mRunning = false;
	mSubscriptions.clear();
	mSender.clear();
}

void PresenceSubscriptions::scheduleUpdate() {
	// Several changes before the queue runs lead to a single update.
	if (mPending) return;
	mPending = true;
	mCore.events.push([this] {
		// Cleared before update() runs, so a change made during it can queue another.
		mPending = false;
		update();
	});
}

std::vector<std::string> PresenceSubscriptions::subscribed() const {
	std::vector<std::string> uris;
	for (const auto &entry : mSubscriptions)
		uris.push_back(entry.first);
	return uris;
}

// Rebuilds the whole set, so removed contacts drop out of it. Unlike the subscriptions, it does
// not depend on mRunning, on the list's subscription setting or on the friend's.
void PresenceSubscriptions::updateWatchers() {
	if (!mCore.accounts) return;
	std::set<std::string> watchers;
	const auto add = [&](const std::shared_ptr<const Address> &address) {
		if (address && address->isSip())
			watchers.insert(PresenceAgent::watcherKey(address->getUsername(), address->getDomain()));
	};
	for (const auto &list : mCore.friends->lists()) {
		if (list->getType() == FriendList::Type::ApplicationCache) continue;
		auto &impl = list->impl();
		// A stored list's watchers come from the weak keys stored with its addresses: a large list's addresses are
		// not parsed again at each change of a friend.
		if (impl.stored()) {
			// Filled by sipPartsOfWeakKey for each key; a key it refuses adds no watcher.
			std::string user, domain;
			for (const auto &key : impl.store->sipAddressKeys(impl.id))
				if (sipPartsOfWeakKey(key, user, domain)) watchers.insert(PresenceAgent::watcherKey(user, domain));
			continue;
		}
		for (const auto &contact : impl.friends)
			for (const auto &address : contact->impl().addresses())
				add(address);
	}
	mCore.accounts->setPresenceWatchers(std::move(watchers));
}

void PresenceSubscriptions::update() {
	updateWatchers();
	std::shared_ptr<Account> account;
	if (mRunning && mCore.friendListSubscription && mCore.accounts) account = mCore.accounts->defaultAccount();
	// Without a completed registration or an identity address the account is treated as absent,
	// which ends all the subscriptions below.
	if (account && (account->impl().state != RegistrationState::Ok || !account->getParams()->getIdentityAddress()))
		account = nullptr;
	const SipSender sender = account ? account->impl().sender() : SipSender{};
	// Existing subscriptions were made from the old identity, so none is kept. Clearing them here
	// makes the last loop start every wanted address afresh from the new one.
	if (sender.uri != mSender) {
		if (!mSubscriptions.empty())
			log::message("presence", "the presence subscriptions of " + mSender + " end: " +
			                             (sender.uri.empty() ? "no registered default account" : "a new sender"));
		mSubscriptions.clear();
		mSender = sender.uri;
	}

	// Being a set, it gives one subscription to an address shared by several friends or lists.
	std::set<std::string> wanted;
	if (account) {
		const bool numbers = mCore.cfg().engineBool("presence", "subscribe_to_phone_numbers", false);
		const auto addNumber = [&](const std::string &digits) {
			if (numbers && !digits.empty()) wanted.insert("sip:" + digits + "@" + sender.domain + ";user=phone");
		};
		for (const auto &list : mCore.friends->lists()) {
			if (!presenceFollowed(*list)) continue;
			auto &impl = list->impl();
			// A stored list's addresses and numbers are read as stored, without its friends.
			if (impl.stored()) {
				for (const auto &[kind, value] : impl.store->subscriptionTargets(impl.id)) {
					if (kind == FriendsStore::kSip)
						wanted.insert(value);
					else
						addNumber(value);
				}
				continue;
			}
			for (const auto &contact : impl.friends) {
				if (!contact->subscribesEnabled()) continue;
				for (const auto &address : contact->impl().addresses())
					wanted.insert(address->asStringUriOnly());
				for (const auto &phone : contact->impl().data().phones)
					addNumber(strings::phoneDigits(phone.number));
			}
		}
	}

	// Subscriptions still wanted are left running untouched; erase() returns the next entry, which
	// keeps the loop valid.
	for (auto it = mSubscriptions.begin(); it != mSubscriptions.end();)
		it = wanted.count(it->first) ? std::next(it) : mSubscriptions.erase(it);
	// Without an account nothing was added to the set, so from here on the sender is a real one.
	if (wanted.empty()) return;
	EventSubscription::Target target;
	target.sender = sender;
	target.event = "presence";
	target.accept = "application/pidf+xml";
	// A configured value under 60 is raised to 60, and the retry delay below is at least one
	// second.
	target.expires = std::max(60, mCore.cfg().engineInt("presence", "expires", 600));
	target.retryDelay = std::chrono::seconds(std::max(1, mCore.cfg().engineInt("presence", "retry_seconds", 300)));
	for (const auto &uri : wanted) {
		if (mSubscriptions.count(uri)) continue;
		target.uri = uri;
		target.what = uri + " presence";
		// The callback holds its own copy of the address, as the wanted set is gone once update()
		// returns.
		auto subscription = std::make_shared<EventSubscription>(
		    *mCore.sipStack, target, [this, uri](const std::string &body) { received(uri, body); });
		mSubscriptions.emplace(uri, subscription);
		subscription->start();
	}
}

void PresenceSubscriptions::received(const std::string &uri, const std::string &body) {
	// A body that cannot be read leaves the friends' earlier presence as it was.
	auto model = PresenceModel::fromPidf(body);
	if (!model) {
		log::warning("presence", "the presence of " + uri + " cannot be read");
		return;
	}
	const auto address = Address::parse(uri);
	auto core = mCore.core();
	if (!address || !core) return;
	for (const auto &list : mCore.friends->lists()) {
		if (!presenceFollowed(*list)) continue;
		std::shared_ptr<Friend> contact = list->findFriendByAddress(address);
		// The address lookup comes first; the number is tried only for addresses marked
		// user=phone.
		if (!contact && address->getUriParam("user") == "phone")
			contact = list->findFriendByPhoneNumber(address->getUsername());
		// The settings are checked again on arrival, since they may have changed after the
		// subscription was made.
		if (!contact || !contact->subscribesEnabled()) continue;
		// Each friend gets its own clone, so friends of the same address in different lists do not
		// share a model that can be changed.
		contact->impl().presenceReceived(*contact, uri, model->clone());
		list->impl().presenceReceived(*list, {contact});
		// The core's listeners are told last, once the friend and its list have taken the presence
		// in.
		mCore.notifyNow([&](const auto &listener, const auto &owner) {
			listener->onNotifyPresenceReceivedForUriOrTel(owner, contact, uri,
			                                              contact->getPresenceModelForUriOrTel(uri));
			listener->onNotifyPresenceReceived(owner, contact);
		});
	}
}

} // namespace tessaron
