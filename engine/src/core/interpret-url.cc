// Core::interpretUrl: the one conversion of a typed or stored text into an engine address.
#include "core/core-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/dial-plan.hh>

#include <cctype>

#include "util/strings.hh"

namespace tessaron {

using strings::isPhoneLike;
using strings::startsWithNoCase;
using strings::trim;

namespace {

bool isIpLiteral(const std::string &host) {
	if (host.find(':') != std::string::npos) return true; // IPv6
	int dots = 0;
	for (unsigned char c : host) {
		if (c == '.')
			++dots;
		else if (!std::isdigit(c))
			return false;
	}
	return dots == 3;
}

// A usable SIP address: "sip:alice" (a bare word as host) is refused.
std::shared_ptr<Address> checkedSip(std::shared_ptr<Address> address) {
	if (!address || !address->isValid() || !address->isSip()) return nullptr;
	const std::string host = address->getDomain();
	// A dot anywhere in the host is enough, so isIpLiteral is consulted just for dotless hosts,
	// where its ':' test lets an IPv6 host through.
	if (host.find('.') == std::string::npos && host != "localhost" && !isIpLiteral(host)) return nullptr;
	return address;
}

// With prefix "33", "0612345678" becomes "+33612345678"; if dialEscapePlus is set and the plan's
// call prefix is "00", that becomes "0033612345678".
std::string normalisePhoneNumber(const std::string &text, const AddressContext &context, bool applyPrefix) {
	std::string digits = strings::phoneDigits(text);
	// The size test leaves a lone "0" as it is.
	if (applyPrefix && !context.internationalPrefix.empty() && digits.size() > 1 && digits[0] == '0')
		digits = "+" + context.internationalPrefix + digits.substr(1);
	// Comes after the national step so that a '+' added there is replaced too; a typed '+' is
	// replaced even when applyPrefix is false.
	if (context.dialEscapePlus && !digits.empty() && digits[0] == '+') {
		const auto plan = DialPlan::byCcc(context.internationalPrefix);
		digits = plan->getInternationalCallPrefix() + digits.substr(1);
	}
	return digits;
}

std::shared_ptr<Address> phoneAddress(const std::string &number, const AddressContext &context) {
	if (number.empty() || context.domain.empty()) return nullptr;
	auto address = Address::parse("sip:" + number + "@" + context.domain);
	if (!address) return nullptr;
	address->setUriParam("user", "phone");
	return address;
}
} // namespace

std::shared_ptr<Address> Core::interpretUrl(const std::string &url, bool applyInternationalPrefix) const {
	mImpl->checkThread("Core::interpretUrl");
	const std::string text = trim(url);
	if (text.empty()) return nullptr;
	const AddressContext context = mImpl->addressContext ? mImpl->addressContext() : AddressContext{};

	if (text.find('<') != std::string::npos) return checkedSip(Address::parse(text));
	if (startsWithNoCase(text, "sip:") || startsWithNoCase(text, "sips:")) return checkedSip(Address::parse(text));
	if (startsWithNoCase(text, "tel:")) {
		auto tel = Address::parse(text);
		if (!tel) return nullptr;
		// Only the number is kept from a tel: address; the result is a sip: address on the
		// context's domain.
		return phoneAddress(normalisePhoneNumber(tel->getUsername(), context, applyInternationalPrefix), context);
	}
	if (text.find('@') != std::string::npos) return checkedSip(Address::parse("sip:" + text));
	if (isPhoneLike(text)) return phoneAddress(normalisePhoneNumber(text, context, applyInternationalPrefix), context);
	if (context.domain.empty()) return nullptr;
	return checkedSip(Address::parse("sip:" + text + "@" + context.domain));
}

} // namespace tessaron
