// Fuzz target of the dial plans and phone numbers: a plan found by its country code and by its calling code (the
// first text), and the number (the rest) formatted by both, with and without the "+" escaped, as contacts and
// calls to numbers do.
#include <tessaron/dial-plan.hh>

#include "fuzz-input.hh"
#include "util/strings.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	const std::string code = input.text();
	const std::string number = input.rest();
	for (const auto &plan : {tessaron::DialPlan::byIsoCode(code), tessaron::DialPlan::byCcc(code)}) {
		plan->getFlag();
		for (bool escapePlus : {false, true}) {
			const std::string formatted = plan->formatPhoneNumber(number, escapePlus);
			fuzz::check(formatted.find_first_not_of("+0123456789") == std::string::npos,
			            "a formatted number holds digits and a plus only");
		}
	}
	if (tessaron::strings::isPhoneLike(number))
		fuzz::check(!tessaron::strings::phoneDigits(number).empty(), "a phone-like text has digits");
	return 0;
}
