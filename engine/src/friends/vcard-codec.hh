// Reading (vCard 4.0 and 3.0) and writing (vCard 4.0, RFC 6350) of contact cards as pure functions. Properties
// the engine does not use are kept as they were read and written back, so a card survives a round trip.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessaron {

struct VcardPhone {
	std::string number;
	std::string label; // TYPE parameter values, "" when none
	bool operator==(const VcardPhone &other) const {
		return number == other.number && label == other.label;
	}
};

struct VcardData {
	std::string uid;
	std::string fullName;
	std::string familyName;
	std::string givenName;
	std::string nameTail; // N components after the given name, still escaped
	std::string organization;
	std::string organizationTail; // ORG units after the organisation name, still escaped
	std::string jobTitle;
	std::string photo; // URI (inline 3.0 photos become data: URIs)
	std::vector<std::string> sipAddresses;
	std::vector<VcardPhone> phones;
	std::vector<std::string> otherLines; // unfolded content lines of other properties
};

namespace vcard {

// Every card of the text, in order; cards without BEGIN/END or with an unknown version are skipped.
std::vector<VcardData> parseAll(const std::string &text);
// The first card of the text, or nothing when the text holds none.
std::optional<VcardData> parse(const std::string &text);
// vCard 4.0 text: CRLF line ends, lines folded at 75 octets.
std::string write(const VcardData &card);

} // namespace vcard
} // namespace tessaron
