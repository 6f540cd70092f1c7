// Fuzz target of the conference-info documents a conference focus sends in its NOTIFYs, with the addresses of
// their users and endpoints read as the remote conference reads them.
#include <tessaron/address.hh>

#include "conference/conference-info.hh"
#include "fuzz-input.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const auto info = tessaron::ConferenceInfoDocument::parse(std::string(reinterpret_cast<const char *>(data), size));
	if (!info) return 0;
	for (const auto &user : info->users) {
		tessaron::Address::parse(user.entity);
		for (const auto &endpoint : user.endpoints)
			tessaron::Address::parse(endpoint.entity);
	}
	return 0;
}
