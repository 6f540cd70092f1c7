// Fuzz target of the readers of SIP header values: a list of name-addrs (Contact, P-Asserted-Identity) split into
// its items, each item's URI and parameters read as the registration and the calls read them, the value read as a
// Reason header, and the status code of the first two bytes mapped to the engine's reason.
#include <tessaron/address.hh>

#include "fuzz-input.hh"
#include "sip/header-values.hh"
#include "sip/reason.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	tessaron::reasonFromStatus(input.u16());
	const std::string value = input.rest();
	for (const auto &item : tessaron::header::splitList(value)) {
		fuzz::check(!item.empty(), "a list has no empty item");
		tessaron::Address::parse(tessaron::header::uri(item));
		tessaron::Address::parse(item);
		tessaron::header::param(item, "expires");
		tessaron::header::param(item, "tag");
	}
	tessaron::header::uri(value);
	const int cause = tessaron::sipCause(value);
	fuzz::check(cause == 0 || (cause >= 100 && cause < 700), "a Reason header's cause is a SIP status or none");
	return 0;
}
