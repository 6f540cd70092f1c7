// Implementation side of Friend: its vCard (always held; shown once the friend "has" one), the values stored
// beside it in friends.db, its place in a list and the presence received for its addresses.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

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

	// Latest presence per URI or tel number, and the one received last.
	std::map<std::string, std::shared_ptr<const PresenceModel>> presence;
	std::shared_ptr<const PresenceModel> latestPresence;

	static std::shared_ptr<Friend> create(VcardData data, bool hasVcard);
	VcardData &data() const;
	// A stored value changed: written at once (and pushed to the list's CardDAV server), or at done() while
	// editing.
	void changed(Friend &contact);
	// The server's copy of the card replaces the friend's.
	void replaceCard(VcardData card, const std::string &url, const std::string &etag);
	// Keeps the presence a notification brought for one of the friend's addresses or numbers.
	void setPresence(const std::string &uriOrTel, const std::shared_ptr<PresenceModel> &model);
	// Has a name, an address or a phone number: something a list can hold.
	bool isValid() const;
};

} // namespace tessaron
