// Fuzz target of a transfer's target: a REFER's Refer-To value read as the engine reads it, the URI alone that it
// calls, and the Replaces header it carries (RFC 3891) read as an INVITE's. The Replaces of an attended transfer,
// written into a target as the engine writes it, reads back with the same call-id and tags.
#include <tessaron/address.hh>

#include "fuzz-input.hh"
#include "sip/header-values.hh"

using namespace tessaron;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const auto target = Address::parse(std::string(reinterpret_cast<const char *>(data), size));
	if (!target) return 0;
	fuzz::check(Address::parse(target->asStringUriOnly()) != nullptr, "the URI of a Refer-To parses");
	const header::Replaces named = header::replaces(target->getHeader("Replaces"));
	if (named.callId.empty()) return 0;
	auto consulted = Address::parse("sip:carol@example.org");
	consulted->setHeader("Replaces", named.callId + ";to-tag=" + named.toTag + ";from-tag=" + named.fromTag);
	const auto again = Address::parse(consulted->asString());
	fuzz::check(again != nullptr, "a target with a Replaces header parses");
	const header::Replaces read = header::replaces(again->getHeader("Replaces"));
	fuzz::check(read.callId == named.callId && read.toTag == named.toTag && read.fromTag == named.fromTag,
	            "a Replaces written in a target reads back the same");
	return 0;
}
