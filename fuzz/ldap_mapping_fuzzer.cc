// Fuzz target of the contact made of an LDAP entry: the search filter made of the user's text, then the entry's
// attributes (lines "name: value" after the text) mapped with the default attribute lists, and its SIP addresses
// read as the remote search reads them.
#include <tessaron/address.hh>

#include "fuzz-input.hh"
#include "ldap/ldap-mapping.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	const std::string domain = input.text();
	const std::string filter = tessaron::ldap::makeFilter("(|(cn=*%s*)(mail=*%s*)(telephoneNumber=%s))", domain);
	fuzz::check(domain.find('%') != std::string::npos || filter.find("%s") == std::string::npos,
	            "the filter holds the text in place of every %s");
	tessaron::ldap::Entry entry;
	const std::string entryText = input.rest();
	for (size_t start = 0; start < entryText.size();) {
		size_t end = entryText.find('\n', start);
		if (end == std::string::npos) end = entryText.size();
		const std::string line = entryText.substr(start, end - start);
		const size_t colon = line.find(':');
		if (colon != std::string::npos) entry[line.substr(0, colon)].push_back(line.substr(colon + 1));
		start = end + 1;
	}
	const auto contact =
	    tessaron::ldap::toContact(entry, tessaron::ldap::attributeList("cn, sn,givenName"),
	                              tessaron::ldap::attributeList("mobile,telephoneNumber,sn,mail"), domain);
	for (const auto &address : contact.sipAddresses)
		if (const auto parsed = tessaron::Address::parse(address)) parsed->asStringUriOnly();
	return 0;
}
