// The WebDAV and CardDAV messages of address-book synchronisation (RFC 4918, 6352, 6578 and the calendarserver
// ctag) as pure functions: the request bodies, and the multistatus answers read with libxml2.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessaron {
namespace webdav {

// One <response> of a multistatus.
struct Resource {
	std::string href;
	// The status of the response, or of the propstat that carries its properties; 404 for a member removed
	// since a sync token.
	int status = 200;
	std::string etag;
	bool addressBook = false;
	std::string displayName;
	std::string ctag;
	std::string syncToken;
	bool syncCollection = false; // the collection answers the sync-collection report
	std::string principal;       // current-user-principal
	std::string addressBookHome; // addressbook-home-set
	std::string addressData;     // the vCard of an address-book object
};

struct Multistatus {
	std::vector<Resource> resources;
	std::string syncToken; // of a sync-collection answer
};

// Null when the text is no multistatus document.
std::optional<Multistatus> parseMultistatus(const std::string &xml);

// PROPFIND of what finding and checking an address book needs: resource type, name, ctag, sync token,
// supported reports, current user principal and address-book home.
std::string discoveryRequest();
// PROPFIND of every member's entity tag.
std::string etagsRequest();
// REPORT sync-collection from the token ("" for a first synchronisation), asking entity tags.
std::string syncCollectionRequest(const std::string &syncToken);
// REPORT addressbook-multiget of these members, asking entity tags and vCards.
std::string multigetRequest(const std::vector<std::string> &hrefs);
// REPORT addressbook-query: cards whose FN, EMAIL, TEL or IMPP contains the text (case-insensitively), at most
// limit of them (0: no limit). N is left out: servers differ in matching its components.
std::string queryRequest(const std::string &text, int limit);

// The absolute URL of an href answered by the server at base; "" when it cannot be made.
std::string resolve(const std::string &base, const std::string &href);
// The URL's path, without query and fragment ("/" for none).
std::string path(const std::string &url);

} // namespace webdav
} // namespace tessaron
