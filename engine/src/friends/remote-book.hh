// What a friend list asks of its address book on a server: its synchronisation both ways and its server-side
// search. The book speaks a protocol above the friends (CardDAV): the core makes it through
// FriendsService::openBook. Engine thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "friends/vcard-codec.hh"

namespace tessaron {

class Friend;

class RemoteBook {
public:
	virtual ~RemoteBook() = default;
	// Pushes the list's pending changes, then brings the server's changes in. The list's listeners get
	// Started, the changes that came from the server, then Successful ("<n> contacts") or Failure (why).
	virtual void synchronize() = 0;
	// A friend of the list was added or changed by the application: pushed at the next iterate().
	virtual void changed(const std::shared_ptr<Friend> &contact) = 0;
	// A friend the server knows (href, etag) was removed by the application: deleted at the next iterate().
	virtual void removed(const std::string &href, const std::string &etag) = 0;
	// The cards whose names, addresses or numbers contain the text, at most limit of them (0: all); none
	// (logged) when the server cannot be asked.
	virtual void search(const std::string &text, int limit, std::function<void(std::vector<VcardData>)> done) = 0;
	// Why the last synchronisation or search failed, "" when it worked.
	virtual const std::string &problem() const = 0;
};

} // namespace tessaron
