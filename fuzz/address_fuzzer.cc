// Fuzz target of the SIP address parser: any text as a name-addr or addr-spec. An address that parses prints as a
// text that parses back to the same address and prints the same again (the engine prints the addresses it read
// into the requests it sends).
#include <tessaron/address.hh>

#include "fuzz-input.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const auto address = tessaron::Address::parse(std::string(reinterpret_cast<const char *>(data), size));
	if (!address) return 0;
	const std::string printed = address->asString();
	const auto again = tessaron::Address::parse(printed);
	fuzz::check(again != nullptr, "a parsed address prints as a text that parses");
	fuzz::check(again->equal(address) && again->getDisplayName() == address->getDisplayName(),
	            "an address printed and parsed again is the same");
	fuzz::check(again->asString() == printed, "an address prints the same once parsed again");
	const auto uriOnly = tessaron::Address::parse(address->asStringUriOnly());
	fuzz::check(uriOnly && uriOnly->weakEqual(address), "the URI alone parses to the same user, host and port");
	address->getTransport();
	address->clean();
	address->setDisplayName("");
	fuzz::check(tessaron::Address::parse(address->asString()) != nullptr, "a cleaned address parses");
	return 0;
}
