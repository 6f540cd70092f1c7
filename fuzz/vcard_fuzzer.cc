// Fuzz target of the vCard reader (3.0 and 4.0): every card of the text, each written as 4.0 and read back with
// what the contact shows unchanged (cards read from a CardDAV server or a file are written back on change).
#include "friends/vcard-codec.hh"
#include "fuzz-input.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	for (const auto &card : tessaron::vcard::parseAll(std::string(reinterpret_cast<const char *>(data), size))) {
		const auto again = tessaron::vcard::parse(tessaron::vcard::write(card));
		fuzz::check(again.has_value(), "a card read is written as a card that reads");
		fuzz::check(again->uid == card.uid && again->fullName == card.fullName &&
		                again->familyName == card.familyName && again->givenName == card.givenName &&
		                again->organization == card.organization && again->jobTitle == card.jobTitle &&
		                again->photo == card.photo,
		            "a card written and read back has the same names and photo");
		fuzz::check(again->sipAddresses == card.sipAddresses && again->phones == card.phones,
		            "a card written and read back has the same addresses and numbers");
	}
	return 0;
}
