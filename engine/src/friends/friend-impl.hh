// Implementation side of Friend: its vCard (always held; shown once the friend "has" one), the values stored
// beside it in friends.db, its place in a list and the presence received for its addresses.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tessaron/friend.hh>
#include <tessaron/presence.hh>

#include "friends/vcard-codec.hh"

namespace tessaron {

struct Friend::Impl {
	std::shared_ptr<Vcard> vcard;
	bool hasVcard = false;
	bool starred = false;
	bool subscribe = true;
	std::string refKey;

	std::weak_ptr<FriendList> list;
	int64_t id = 0; // row in friends.db, 0 when not stored
	int64_t position = 0;
	bool editing = false;

	// The card's addresses parsed once per change of the card (look-ups and searches read them often).
	mutable std::optional<std::vector<std::shared_ptr<const Address>>> parsedAddresses;
	// What the contact search compares, folded (lower case, no accents): of each parsed address...
	struct FoldedAddress {
		std::string displayName, user, domain;
	};
	mutable std::optional<std::vector<FoldedAddress>> foldedAddresses;
	// ...and of the names, kept while the texts they come from stay the same (a vCard may be changed directly).
	struct FoldedNames {
		std::string name, organization, given, family;
		std::string foldedName, foldedOrganization, foldedGiven, foldedFamily;
	};
	mutable FoldedNames foldedNames;

	// Latest presence per URI or tel number, and the one received last.
	std::map<std::string, std::shared_ptr<const PresenceModel>> presence;
	std::shared_ptr<const PresenceModel> latestPresence;

	static std::shared_ptr<Friend> create(VcardData data, bool hasVcard);
	VcardData &data() const;
	// A stored value changed: written at once (and pushed to the list's CardDAV server), or at done() while
	// editing; what was derived from the card is derived again when next asked.
	void changed(Friend &contact);
	// What was derived from the card (parsed addresses, folded texts, the list's look-up tables) is derived
	// again when next asked.
	void forgetDerived();
	// The server's copy of the card replaces the friend's.
	void replaceCard(VcardData card, const std::string &url, const std::string &etag);
	// The card's SIP addresses that parse, in card order.
	const std::vector<std::shared_ptr<const Address>> &addresses() const;
	// The same order as addresses().
	const std::vector<FoldedAddress> &searchAddresses() const;
	const FoldedNames &searchNames(const Friend &contact) const;
	// Keeps the presence a notification brought for one of the friend's addresses or numbers...
	void setPresence(const std::string &uriOrTel, const std::shared_ptr<PresenceModel> &model);
	// ...and tells the friend's listeners.
	void presenceReceived(Friend &contact, const std::string &uriOrTel, const std::shared_ptr<PresenceModel> &model);
	// Has a name, an address or a phone number: something a list can hold.
	bool isValid() const;
};

} // namespace tessaron
