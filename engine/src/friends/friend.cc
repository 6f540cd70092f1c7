/*
 * Holds a contact as a card plus what is kept beside it: star, ref key, subscription flag and
 * presence. Setters write to these and then call Impl::changed(), which drops the parsed and
 * folded addresses and, outside an edit() and done() pair, stores the friend through its list and
 * queues a push; a friend in no list changes in memory only. Address getters share a list parsed
 * on first use. Devices and security levels are worked out at each call from the ZRTP cache,
 * reached through the list and its core.
 */
#include "friends/friend-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/friend-list.hh>

#include <algorithm>

#include "call/calls-service.hh"
#include "core/core-impl.hh"
#include "friends/friend-list-impl.hh"
#include "friends/vcard-impl.hh"
#include "util/strings.hh"
#include "util/uuid.hh"
#include "zrtp/cache.hh"

namespace tessaron {

namespace {
// Presence is kept per URI-only address, or per phone digits for tel numbers.
std::string presenceKey(const std::string &uriOrTel) {
	if (auto address = Address::parse(uriOrTel)) {
		if (address->getScheme() != "tel") return address->asStringUriOnly();
		return strings::phoneDigits(address->getUsername());
	}
	// Text that parses as no address is taken for a phone number, so a bare number and a tel
	// address with that number as user name share one key.
	return strings::phoneDigits(uriOrTel);
}

// Removes the addresses from position `from` on that weakEqual this one; true when one was removed.
bool eraseMatching(std::vector<std::string> &addresses, size_t from, const std::shared_ptr<const Address> &address) {
	const auto before = addresses.size();
	addresses.erase(std::remove_if(addresses.begin() + static_cast<std::ptrdiff_t>(from), addresses.end(),
	                               [&address](const std::string &text) {
		                               // A text that does not parse matches nothing and stays in
		                               // the card.
		                               auto other = Address::parse(text);
		                               return other && other->weakEqual(address);
	                               }),
	                addresses.end());
	return addresses.size() != before;
}
// The ZRTP cache of the core the friend's list belongs to (none before the core started).
std::shared_ptr<zrtp::Cache> zrtpCacheOf(const Friend::Impl &impl) {
	const auto list = impl.list.lock();
	// A friend in no list, a list in no core and a core without a calls service all end in a null
	// cache, which zrtpDevicesAt() answers with no devices.
	const auto core = list ? list->getCore() : nullptr;
	const CallsService *calls = core ? core->impl().calls : nullptr;
	return calls ? calls->zrtpCache() : nullptr;
}

// The ZRTP peers met at an address.
std::vector<zrtp::Cache::Device> zrtpDevicesAt(const zrtp::Cache *cache, const Address &address) {
	if (!cache || address.getScheme() == "tel") return {};
	return cache->devicesOf(zrtp::Cache::addressKey(address.getUsername(), address.getDomain()));
}

SecurityLevel levelOf(const std::vector<zrtp::Cache::Device> &devices) {
	// Tested first because all_of is true on an empty range: a friend never met would otherwise
	// count as verified.
	if (devices.empty()) return SecurityLevel::None;
	const bool allVerified =
	    std::all_of(devices.begin(), devices.end(), [](const zrtp::Cache::Device &device) { return device.verified; });
	// One unverified device lowers the whole set: two verified and one not give EndToEndEncrypted.
	return allVerified ? SecurityLevel::EndToEndEncryptedAndVerified : SecurityLevel::EndToEndEncrypted;
}
} // namespace

std::shared_ptr<Friend> Friend::Impl::create(VcardData data, bool hasVcard) {
	// The card object exists even when hasVcard is false, so data() needs no null check; the flag
	// decides what getVcard() shows.
	auto impl = std::make_unique<Impl>();
	impl->vcard = Vcard::Impl::create(std::move(data));
	impl->hasVcard = hasVcard;
	return std::make_shared<Friend>(std::move(impl));
}

// Gives write access even from const methods, and a write here refreshes nothing: follow it with
// changed() or forgetDerived(), or the cached addresses go stale.
VcardData &Friend::Impl::data() const {
	return vcard->impl().data;
}

// The folded names are not reset here: searchNames() compares them with the current values itself.
void Friend::Impl::forgetDerived() {
	parsedAddresses.reset();
	foldedAddresses.reset();
	if (auto owner = list.lock()) owner->impl().friendChanged();
}

void Friend::Impl::changed(Friend &contact) {
	// Done before the editing test, so that getters called between edit() and done() already see
	// the new values; only storing and pushing wait for done().
	forgetDerived();
	if (editing) return;
	auto owner = list.lock();
	if (!owner) return;
	owner->impl().storeFriend(contact);
	owner->impl().pushLater(*owner, contact.getSharedFromThis<Friend>());
}

// Ends in forgetDerived() rather than changed(): nothing is stored or pushed from here, so a
// caller that wants the new card kept has to store it.
void Friend::Impl::replaceCard(VcardData card, const std::string &url, const std::string &etag) {
	vcard->impl().data = std::move(card);
	vcard->impl().url = url;
	vcard->impl().etag = etag;
	hasVcard = true;
	forgetDerived();
}

const std::vector<std::shared_ptr<const Address>> &Friend::Impl::addresses() const {
	// An unset optional means not parsed yet, so a card without addresses is not parsed again at
	// each call. Texts that fail to parse are skipped, hence positions here may differ from those
	// in sipAddresses. The returned reference holds until the next forgetDerived().
	if (!parsedAddresses) {
		parsedAddresses.emplace();
		for (const auto &text : data().sipAddresses)
			if (auto address = Address::parse(text)) parsedAddresses->push_back(std::move(address));
	}
	return *parsedAddresses;
}

const std::vector<Friend::Impl::FoldedAddress> &Friend::Impl::searchAddresses() const {
	// Built from addresses() in the same order and reset together with it, so entry i of one
	// describes entry i of the other.
	if (!foldedAddresses) {
		foldedAddresses.emplace();
		for (const auto &address : addresses())
			foldedAddresses->push_back({strings::fold(address->getDisplayName()), strings::fold(address->getUsername()),
			                            strings::fold(address->getDomain())});
	}
	return *foldedAddresses;
}

const Friend::Impl::FoldedNames &Friend::Impl::searchNames(const Friend &contact) const {
	const auto refresh = [](const std::string &value, std::string &seen, std::string &folded) {
		// Folds again only when the value differs from the one last seen. Comparing values also
		// catches an edit made directly on the card that getVcard() hands out, which calls no
		// forgetDerived(). A non-empty value with an empty folded text is folded anew each time.
		if (value == seen && (value.empty() || !folded.empty())) return;
		seen = value;
		folded = strings::fold(value);
	};
	const auto &card = data();
	refresh(contact.getName(), foldedNames.name, foldedNames.foldedName);
	refresh(card.organization, foldedNames.organization, foldedNames.foldedOrganization);
	refresh(card.givenName, foldedNames.given, foldedNames.foldedGiven);
	refresh(card.familyName, foldedNames.family, foldedNames.foldedFamily);
	return foldedNames;
}

void Friend::Impl::setPresence(const std::string &uriOrTel, const std::shared_ptr<PresenceModel> &model) {
	presence[presenceKey(uriOrTel)] = model;
	// Follows the last call whatever its address: after presence for A and then for B,
	// getPresenceModel() gives B's model while the look-up by address still finds A's.
	latestPresence = model;
}

void Friend::Impl::presenceReceived(Friend &contact,
                                    const std::string &uriOrTel,
                                    const std::shared_ptr<PresenceModel> &model) {
	// Recorded before the listeners run, so that one reading the friend's presence in its callback
	// gets the new model.
	setPresence(uriOrTel, model);
	auto self = contact.getSharedFromThis<Friend>();
	contact.notifyListeners(
	    [&self](const std::shared_ptr<FriendListener> &listener) { listener->onPresenceReceived(self); });
}

bool Friend::Impl::isValid() const {
	const auto &card = data();
	// One of the three is enough. A name made of blanks counts as none, while an address counts
	// even if it would not parse.
	return !strings::trim(card.fullName).empty() || !card.sipAddresses.empty() || !card.phones.empty();
}

Friend::Friend(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

Friend::~Friend() = default;

Friend::Impl &Friend::impl() const {
	return *mImpl;
}

std::shared_ptr<Core> Friend::getCore() const {
	auto list = mImpl->list.lock();
	return list ? list->getCore() : nullptr;
}

std::string Friend::getName() const {
	if (!mImpl->data().fullName.empty()) return mImpl->data().fullName;
	// Falls back on the display name of the first address that parses, or on an empty name.
	auto address = getAddress();
	return address ? address->getDisplayName() : "";
}

int Friend::setName(const std::string &name) {
	// The first name of a friend without a card goes through createVcard(), which also sets the
	// uid and calls changed() itself; returning here avoids storing twice. An empty name creates
	// no card.
	if (!mImpl->hasVcard && !name.empty()) return createVcard(name) ? 0 : -1;
	mImpl->data().fullName = name;
	mImpl->changed(*this);
	return 0;
}

std::shared_ptr<Vcard> Friend::getVcard() const {
	// This is the live card, not a copy: direct edits to it reach the store once a change is
	// reported, for instance by wrapping them in edit() and done().
	return mImpl->hasVcard ? mImpl->vcard : nullptr;
}

bool Friend::createVcard(const std::string &name) {
	if (mImpl->hasVcard || name.empty()) return false;
	mImpl->hasVcard = true;
	mImpl->data().fullName = name;
	// A uid already in the data is kept, so the card's identity does not change.
	if (mImpl->data().uid.empty()) mImpl->data().uid = "urn:uuid:" + uuid::generate();
	mImpl->changed(*this);
	return true;
}

std::shared_ptr<const Address> Friend::getAddress() const {
	const auto &addresses = mImpl->addresses();
	return addresses.empty() ? nullptr : addresses.front()->clone();
}

// Replaces the first address instead of adding one: with a, b, c listed, setting c gives c, b, c,
// and then c, b once the later duplicate is erased.
int Friend::setAddress(const std::shared_ptr<const Address> &address) {
	if (!address || !address->isValid()) return -1;
	auto &addresses = mImpl->data().sipAddresses;
	if (addresses.empty())
		addresses.push_back(address->asStringUriOnly());
	else
		addresses.front() = address->asStringUriOnly();
	// The new first address may have been listed further down: keep it once.
	eraseMatching(addresses, 1, address);
	mImpl->changed(*this);
	return 0;
}

std::list<std::shared_ptr<Address>> Friend::getAddresses() const {
	std::list<std::shared_ptr<Address>> addresses;
	// Clones, because the parsed addresses are shared by later calls and the caller may modify
	// what it receives.
	for (const auto &address : mImpl->addresses())
		addresses.push_back(address->clone());
	return addresses;
}

void Friend::addAddress(const std::shared_ptr<const Address> &address) {
	if (!address || !address->isValid()) return;
	// An address weakEqual to a listed one is dropped silently, with nothing stored or pushed.
	for (const auto &existing : mImpl->addresses())
		if (existing->weakEqual(address)) return;
	mImpl->data().sipAddresses.push_back(address->asStringUriOnly());
	mImpl->changed(*this);
}

void Friend::removeAddress(const std::shared_ptr<const Address> &address) {
	if (!address) return;
	// Starts at 0, so the first address can go too; the next one that parses then becomes
	// getAddress().
	if (eraseMatching(mImpl->data().sipAddresses, 0, address)) mImpl->changed(*this);
}

std::list<std::string> Friend::getPhoneNumbers() const {
	std::list<std::string> numbers;
	for (const auto &phone : mImpl->data().phones)
		numbers.push_back(phone.number);
	return numbers;
}

std::list<std::shared_ptr<FriendPhoneNumber>> Friend::getPhoneNumbersWithLabel() const {
	std::list<std::shared_ptr<FriendPhoneNumber>> numbers;
	for (const auto &phone : mImpl->data().phones)
		numbers.push_back(std::make_shared<FriendPhoneNumber>(phone.number, phone.label));
	return numbers;
}

void Friend::addPhoneNumber(const std::string &phoneNumber) {
	addPhoneNumberWithLabel(std::make_shared<FriendPhoneNumber>(phoneNumber, ""));
}

void Friend::addPhoneNumberWithLabel(const std::shared_ptr<FriendPhoneNumber> &phoneNumber) {
	if (!phoneNumber || strings::trim(phoneNumber->getPhoneNumber()).empty()) return;
	// Trimmed before the duplicate test, so " 123 " is recognised as an existing "123" with the
	// same label.
	const VcardPhone phone{strings::trim(phoneNumber->getPhoneNumber()), phoneNumber->getLabel()};
	auto &phones = mImpl->data().phones;
	if (std::find(phones.begin(), phones.end(), phone) != phones.end()) return;
	phones.push_back(phone);
	mImpl->changed(*this);
}

void Friend::removePhoneNumber(const std::string &phoneNumber) {
	auto &phones = mImpl->data().phones;
	const auto before = phones.size();
	// Compares the stored text exactly and ignores labels: "+331" does not remove "+33 1", but
	// "123" removes each entry with that number.
	phones.erase(std::remove_if(phones.begin(), phones.end(),
	                            [&phoneNumber](const VcardPhone &phone) { return phone.number == phoneNumber; }),
	             phones.end());
	if (phones.size() != before) mImpl->changed(*this);
}

void Friend::removePhoneNumberWithLabel(const std::shared_ptr<const FriendPhoneNumber> &phoneNumber) {
	if (!phoneNumber) return;
	auto &phones = mImpl->data().phones;
	const VcardPhone removed{phoneNumber->getPhoneNumber(), phoneNumber->getLabel()};
	const auto before = phones.size();
	phones.erase(std::remove(phones.begin(), phones.end(), removed), phones.end());
	if (phones.size() != before) mImpl->changed(*this);
}

std::list<std::shared_ptr<FriendDevice>> Friend::getDevices() const {
	const auto cache = zrtpCacheOf(*mImpl);
	// Collected first although listed last: the presence loop below needs metAt to know which
	// addresses already have measured devices. With two ZRTP peers at an address, a presence tuple
	// naming it is skipped and the result holds the two peers.
	std::list<std::shared_ptr<FriendDevice>> met;
	std::vector<std::shared_ptr<const Address>> metAt;
	for (const auto &address : getAddresses()) {
		const auto devices = zrtpDevicesAt(cache.get(), *address);
		if (!devices.empty()) metAt.push_back(address);
		// Each peer is rated alone here, so an unverified one does not lower the others as it does
		// in getSecurityLevel().
		for (const auto &device : devices)
			met.push_back(std::make_shared<FriendDevice>(address, getName(), levelOf({device})));
	}
	std::list<std::shared_ptr<FriendDevice>> devices;
	// Shared by all presence entries, since models kept under different addresses may name the
	// same contact.
	std::vector<std::string> seen;
	for (const auto &entry : mImpl->presence) {
		for (unsigned int i = 0; i < entry.second->getNbServices(); ++i) {
			auto contact = Address::parse(entry.second->getNthService(i)->getContact());
			if (!contact || std::find(seen.begin(), seen.end(), contact->asStringUriOnly()) != seen.end()) continue;
			seen.push_back(contact->asStringUriOnly());
			// A tuple that names an address where ZRTP peers were met is one of those devices, listed below with
			// the level the calls measured.
			if (std::any_of(metAt.begin(), metAt.end(),
			                [&contact](const std::shared_ptr<const Address> &at) { return at->weakEqual(contact); }))
				continue;
			const std::string name = contact->getDisplayName().empty() ? getName() : contact->getDisplayName();
			devices.push_back(std::make_shared<FriendDevice>(contact, name));
		}
	}
	// Moves the nodes without copying: devices known by presence come first, then those met in
	// calls.
	devices.splice(devices.end(), met);
	return devices;
}

bool Friend::getStarred() const {
	return mImpl->starred;
}

void Friend::setStarred(bool starred) {
	// An unchanged value returns early, sparing a store and a push.
	if (mImpl->starred == starred) return;
	mImpl->starred = starred;
	mImpl->changed(*this);
}

SecurityLevel Friend::getSecurityLevel() const {
	const auto cache = zrtpCacheOf(*mImpl);
	// Pools the devices of all addresses before rating them. A verified device at one address and
	// none at another still give the verified level; an unverified one anywhere lowers it.
	std::vector<zrtp::Cache::Device> met;
	for (const auto &address : getAddresses()) {
		const auto devices = zrtpDevicesAt(cache.get(), *address);
		met.insert(met.end(), devices.begin(), devices.end());
	}
	return levelOf(met);
}

SecurityLevel Friend::getSecurityLevelForAddress(const std::shared_ptr<const Address> &address) const {
	if (!address) return SecurityLevel::None;
	// The temporary shared pointer lives until the end of the full expression, so the cache stays
	// alive during the look-up.
	return levelOf(zrtpDevicesAt(zrtpCacheOf(*mImpl).get(), *address));
}

std::string Friend::getPhoto() const {
	return mImpl->data().photo;
}

void Friend::setPhoto(const std::string &uri) {
	mImpl->data().photo = uri;
	mImpl->changed(*this);
}

std::string Friend::getOrganization() const {
	return mImpl->data().organization;
}

void Friend::setOrganization(const std::string &organization) {
	mImpl->data().organization = organization;
	mImpl->changed(*this);
}

std::string Friend::getJobTitle() const {
	return mImpl->data().jobTitle;
}

void Friend::setJobTitle(const std::string &title) {
	mImpl->data().jobTitle = title;
	mImpl->changed(*this);
}

std::string Friend::getRefKey() const {
	return mImpl->refKey;
}

void Friend::setRefKey(const std::string &key) {
	mImpl->refKey = key;
	mImpl->changed(*this);
}

std::shared_ptr<const PresenceModel> Friend::getPresenceModel() const {
	return mImpl->latestPresence;
}

std::shared_ptr<const PresenceModel> Friend::getPresenceModelForUriOrTel(const std::string &uriOrTel) const {
	// Goes through the same key as setPresence(), so an address need not be spelled as it was when
	// the presence came.
	auto found = mImpl->presence.find(presenceKey(uriOrTel));
	return found == mImpl->presence.end() ? nullptr : found->second;
}

bool Friend::subscribesEnabled() const {
	return mImpl->subscribe;
}

void Friend::enableSubscribes(bool enable) {
	if (mImpl->subscribe == enable) return;
	mImpl->subscribe = enable;
	mImpl->changed(*this);
}

bool Friend::hasCapability(Capability capability) const {
	return false;
}

std::shared_ptr<FriendList> Friend::getFriendList() const {
	return mImpl->list.lock();
}

void Friend::edit() {
	// A flag and not a counter: after two calls to edit(), the first done() ends the edit.
	mImpl->editing = true;
}

void Friend::done() {
	if (!mImpl->editing) return;
	mImpl->editing = false;
	// A vCard obtained with getVcard() may have been changed directly: store in any case.
	mImpl->changed(*this);
}

void Friend::remove() {
	// A friend in no list is left as it is. The temporary shared pointer keeps the friend alive
	// while the list lets go of it.
	if (auto list = mImpl->list.lock()) list->removeFriend(getSharedFromThis<Friend>());
}

std::string Friend::dumpVcard() const {
	return vcard::write(mImpl->data());
}

} // namespace tessaron
