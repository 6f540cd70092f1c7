/*
 * Reads an address text through the core, trying once more without the leading "sip:" when the
 * first attempt gives nothing.
 */
#include "UrlInterpreter.hpp"

#include <tessaron/address.hh>
#include <tessaron/core.hh>

std::shared_ptr<tessaron::Address> UrlInterpreter::interpret(const tessaron::Core &core, const std::string &address) {
	if (auto interpreted = core.interpretUrl(address, false)) return interpreted;
	static const std::string sipScheme = "sip:";
	// Case-sensitive, and the colon counts: "sips:bob" starts with "sips", so it gets no second
	// attempt.
	if (address.compare(0, sipScheme.size(), sipScheme) != 0) return nullptr;
	return core.interpretUrl(address.substr(sipScheme.size()), false);
}
