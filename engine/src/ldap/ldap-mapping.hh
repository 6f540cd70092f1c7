// What an LDAP search sends and what its entries become, as pure functions: the search filter with the
// user's text escaped (RFC 4515), the attribute lists of the settings, and the contact made of one entry.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tessaron {
namespace ldap {

// The text as the value of a filter: "*", "(", ")", "\" and NUL written as "\2a", "\28", "\29", "\5c", "\00".
std::string escapeFilterValue(const std::string &text);
// The filter with every "%s" replaced by the escaped text; an empty text matches every value ("*").
std::string makeFilter(const std::string &pattern, const std::string &text);
// "cn, sn,,mail" -> {"cn", "sn", "mail"}.
std::vector<std::string> attributeList(const std::string &commaList);

// One entry: its attributes by lower-case name, each with its values.
using Entry = std::map<std::string, std::vector<std::string>>;

struct Contact {
	std::string name;
	std::string givenName, familyName;     // of the person attributes "givenName" and "sn"
	std::vector<std::string> sipAddresses; // "sip:..." texts, not checked yet
	std::vector<std::string> phoneNumbers;
};

// The attributes a search asks for: the name and SIP attributes, and the person attributes that complete a name.
std::vector<std::string> searchedAttributes(const std::vector<std::string> &nameAttributes,
                                            const std::vector<std::string> &sipAttributes);

// name: the first value of each name attribute, in order, joined by a space; when that is nothing or the surname
// alone ("sn", the usual setting), the person's "displayName", else "cn", else "givenName" and "sn". Each value of
// the SIP attributes: a SIP URI as it is; a phone number kept as such and as sip:<digits>@<domain>; "user@host" as
// sip:user@host; any other text as sip:<text>@<domain>. Nothing is made from a domain that is empty.
Contact toContact(const Entry &entry,
                  const std::vector<std::string> &nameAttributes,
                  const std::vector<std::string> &sipAttributes,
                  const std::string &domain);

} // namespace ldap
} // namespace tessaron
