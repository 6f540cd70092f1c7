/*
 * Turns typed text into an LDAP filter, and the entries found into contacts, without keeping state
 * between calls. attributeList and searchedAttributes settle which attributes to request, and
 * toContact later reads names, SIP addresses and phone numbers from them. Entries must be keyed by
 * lower-case attribute name, since lookups lower the name they are given.
 */
#include "ldap/ldap-mapping.hh"

#include <algorithm>
#include <unordered_set>

#include "util/strings.hh"

namespace tessaron {
namespace ldap {

namespace {
// Adds to a list the values it does not hold yet, in the order first met; a set holds them too, so that an entry of
// many values is read without comparing each with all those before it.
class Distinct {
public:
	// Values already in the list count as taken. The list is held by reference, so it must outlive
	// this object.
	explicit Distinct(std::vector<std::string> &values) : mValues(values), mTaken(values.begin(), values.end()) {}
	void add(const std::string &value) {
		if (mTaken.insert(value).second) mValues.push_back(value);
	}

private:
	std::vector<std::string> &mValues;
	std::unordered_set<std::string> mTaken;
};

// The pointer refers into the entry and is valid only as long as the entry is; null means the
// attribute is absent.
const std::vector<std::string> *valuesOf(const Entry &entry, const std::string &attribute) {
	const auto found = entry.find(strings::lower(attribute));
	return found == entry.end() ? nullptr : &found->second;
}

// The first value of the attribute, trimmed; empty when it has none.
std::string firstValue(const Entry &entry, const std::string &attribute) {
	const auto *values = valuesOf(entry, attribute);
	return values && !values->empty() ? strings::trim(values->front()) : std::string();
}

// The attributes of a person (RFC 4519, RFC 2798) that name it.
const char *const kPersonAttributes[] = {"displayName", "cn", "givenName", "sn"};
} // namespace

// Each character special to a filter becomes a backslash and two hex digits, so typed text cannot
// change the filter's structure: "a*(b" gives "a\2a\28b".
std::string escapeFilterValue(const std::string &text) {
	std::string out;
	out.reserve(text.size());
	for (char c : text) {
		switch (c) {
			case '*':
				out += "\\2a";
				break;
			case '(':
				out += "\\28";
				break;
			case ')':
				out += "\\29";
				break;
			case '\\':
				out += "\\5c";
				break;
			case '\0':
				out += "\\00";
				break;
			default:
				out += c;
		}
	}
	return out;
}

std::string makeFilter(const std::string &pattern, const std::string &text) {
	const std::string value = text.empty() ? "*" : escapeFilterValue(text);
	std::string out;
	for (size_t i = 0; i < pattern.size(); ++i) {
		// The inserted value is not scanned again, so a "%s" typed by the user stays literal.
		if (pattern.compare(i, 2, "%s") == 0) {
			out += value;
			++i;
		} else {
			out += pattern[i];
		}
	}
	if (!text.empty()) return out;
	// "(sn=*%s*)" with nothing typed: "(sn=*)", as "**" is no valid filter.
	out.erase(std::unique(out.begin(), out.end(), [](char a, char b) { return a == '*' && b == '*'; }), out.end());
	return out;
}

std::vector<std::string> attributeList(const std::string &commaList) {
	std::vector<std::string> attributes;
	Distinct distinct(attributes);
	for (const auto &part : strings::split(commaList, ',')) {
		const std::string name = strings::trim(part);
		if (!name.empty()) distinct.add(name);
	}
	return attributes;
}

std::vector<std::string> searchedAttributes(const std::vector<std::string> &nameAttributes,
                                            const std::vector<std::string> &sipAttributes) {
	std::vector<std::string> attributes = nameAttributes;
	Distinct distinct(attributes);
	for (const auto &name : sipAttributes)
		distinct.add(name);
	// toContact falls back on these attributes, so they are requested even when not configured.
	// Case is ignored here: a configured "CN" keeps "cn" from being added.
	for (const char *name : kPersonAttributes)
		if (std::none_of(attributes.begin(), attributes.end(),
		                 [name](const std::string &asked) { return strings::lower(asked) == strings::lower(name); }))
			attributes.push_back(name);
	return attributes;
}

Contact toContact(const Entry &entry,
                  const std::vector<std::string> &nameAttributes,
                  const std::vector<std::string> &sipAttributes,
                  const std::string &domain) {
	Contact contact;
	for (const auto &attribute : nameAttributes) {
		const std::string value = firstValue(entry, attribute);
		if (value.empty()) continue;
		if (!contact.name.empty()) contact.name += ' ';
		contact.name += value;
	}
	contact.givenName = firstValue(entry, "givenName");
	contact.familyName = firstValue(entry, "sn");
	// A family name alone is too little to show. With "sn" as the only name attribute, an entry
	// with sn "Doe" and givenName "Ann", but neither displayName nor cn, is named "Ann Doe". When
	// no fallback has a value, the name stays as it was.
	if (contact.name.empty() || contact.name == contact.familyName) {
		std::string person = firstValue(entry, "displayName");
		if (person.empty()) person = firstValue(entry, "cn");
		if (person.empty() && !contact.givenName.empty())
			person = contact.givenName + (contact.familyName.empty() ? "" : " " + contact.familyName);
		if (!person.empty()) contact.name = person;
	}
	Distinct sipAddresses(contact.sipAddresses), phoneNumbers(contact.phoneNumbers);
	for (const auto &attribute : sipAttributes) {
		const auto *values = valuesOf(entry, attribute);
		if (!values) continue;
		for (const auto &raw : *values) {
			const std::string value = strings::trim(raw);
			if (value.empty()) continue;
			if (strings::startsWithNoCase(value, "sip:") || strings::startsWithNoCase(value, "sips:")) {
				sipAddresses.add(value);
			} else if (strings::isPhoneLike(value)) {
				phoneNumbers.add(value);
				if (!domain.empty()) sipAddresses.add("sip:" + strings::phoneDigits(value) + "@" + domain);
			} else if (value.find('@') != std::string::npos) {
				sipAddresses.add("sip:" + value);
			} else if (!domain.empty()) {
				sipAddresses.add("sip:" + value + "@" + domain);
			}
		}
	}
	return contact;
}

} // namespace ldap
} // namespace tessaron
