// Fuzz target of the conversion of a typed or stored text into an address: the engine's (Core::interpretUrl) and
// the application's over it (UrlInterpreter, which retries "sip:alice" as "alice"), which every call,
// message and look-up goes through: the default account's domain, international prefix and "+" escaping taken
// from the input, then the text. An address made is a SIP address that prints as a text that parses back.
#include <tessaron/address.hh>
#include <tessaron/core.hh>

#include "core/core-impl.hh"
#include "fuzz-input.hh"
#include "model/tool/UrlInterpreter.hpp"

namespace {
void checkAddress(const std::shared_ptr<tessaron::Address> &address) {
	if (!address) return;
	fuzz::check(address->isSip() && address->isValid(), "a text is interpreted as a SIP address or nothing");
	fuzz::check(tessaron::Address::parse(address->asString()) != nullptr,
	            "an interpreted address prints as a text that parses");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	const uint8_t flags = input.byte();
	tessaron::AddressContext context;
	context.domain = input.text();
	context.internationalPrefix = input.text();
	context.dialEscapePlus = flags & 1;
	auto &core = fuzz::engineCore();
	core.impl().addressContext = [context] { return context; };
	const std::string text = input.rest();
	checkAddress(core.interpretUrl(text, flags & 2));
	checkAddress(UrlInterpreter::interpret(core, text));
	return 0;
}
