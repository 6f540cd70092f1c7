// Fuzz target of a CardDAV server's multistatus answer as the address book reads it: each response's href
// resolved against the collection, its path taken for a multiget, and its address data read as vCards.
#include "carddav/webdav.hh"
#include "friends/vcard-codec.hh"
#include "fuzz-input.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const auto answer = tessaron::webdav::parseMultistatus(std::string(reinterpret_cast<const char *>(data), size));
	if (!answer) return 0;
	const std::string collection = "https://dav.example.org/alice/contacts/";
	for (const auto &resource : answer->resources) {
		tessaron::webdav::path(tessaron::webdav::resolve(collection, resource.href));
		tessaron::webdav::resolve(collection, resource.addressBookHome);
		tessaron::webdav::resolve(collection, resource.principal);
		tessaron::vcard::parseAll(resource.addressData);
	}
	tessaron::webdav::syncCollectionRequest(answer->syncToken);
	return 0;
}
