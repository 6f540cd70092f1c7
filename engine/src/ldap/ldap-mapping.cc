#include "ldap/ldap-mapping.hh"

#include <algorithm>

#include "util/strings.hh"

namespace tessaron {
namespace ldap {

namespace {
void addOnce(std::vector<std::string> &values, const std::string &value) {
	if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
}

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
	for (const auto &part : strings::split(commaList, ',')) {
		const std::string name = strings::trim(part);
		if (!name.empty()) addOnce(attributes, name);
	}
	return attributes;
}

std::vector<std::string> searchedAttributes(const std::vector<std::string> &nameAttributes,
                                            const std::vector<std::string> &sipAttributes) {
	std::vector<std::string> attributes = nameAttributes;
	for (const auto &name : sipAttributes)
		addOnce(attributes, name);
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
	if (contact.name.empty() || contact.name == contact.familyName) {
		std::string person = firstValue(entry, "displayName");
		if (person.empty()) person = firstValue(entry, "cn");
		if (person.empty() && !contact.givenName.empty())
			person = contact.givenName + (contact.familyName.empty() ? "" : " " + contact.familyName);
		if (!person.empty()) contact.name = person;
	}
	for (const auto &attribute : sipAttributes) {
		const auto *values = valuesOf(entry, attribute);
		if (!values) continue;
		for (const auto &raw : *values) {
			const std::string value = strings::trim(raw);
			if (value.empty()) continue;
			if (strings::startsWithNoCase(value, "sip:") || strings::startsWithNoCase(value, "sips:")) {
				addOnce(contact.sipAddresses, value);
			} else if (strings::isPhoneLike(value)) {
				addOnce(contact.phoneNumbers, value);
				if (!domain.empty()) addOnce(contact.sipAddresses, "sip:" + strings::phoneDigits(value) + "@" + domain);
			} else if (value.find('@') != std::string::npos) {
				addOnce(contact.sipAddresses, "sip:" + value);
			} else if (!domain.empty()) {
				addOnce(contact.sipAddresses, "sip:" + value + "@" + domain);
			}
		}
	}
	return contact;
}

} // namespace ldap
} // namespace tessaron
