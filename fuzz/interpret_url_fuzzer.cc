// Fuzz target of the conversion of a typed or stored text into an address (Core::interpretUrl, which the
// application's every call, message and look-up goes through): the default account's domain, international
// prefix and "+" escaping taken from the input, then the text. An address made is a SIP address that prints as a
// text that parses back.
#include <tessaron/address.hh>
#include <tessaron/core.hh>

#include "core/core-impl.hh"
#include "fuzz-input.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	const uint8_t flags = input.byte();
	tessaron::AddressContext context;
	context.domain = input.text();
	context.internationalPrefix = input.text();
	context.dialEscapePlus = flags & 1;
	fuzz::engineCore().impl().addressContext = [context] { return context; };
	const auto address = fuzz::engineCore().interpretUrl(input.rest(), flags & 2);
	if (!address) return 0;
	fuzz::check(address->isSip() && address->isValid(), "a text is interpreted as a SIP address or nothing");
	fuzz::check(tessaron::Address::parse(address->asString()) != nullptr,
	            "an interpreted address prints as a text that parses");
	return 0;
}
