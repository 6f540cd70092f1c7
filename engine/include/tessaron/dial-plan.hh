// The built-in table of country dial plans (E.164), used to format and normalise phone numbers.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "object.hh"

namespace tessaron {

class DialPlan : public Object {
public:
	struct Entry {
		const char *country;
		const char *iso;
		const char *ccc;
		int nationalNumberLength;
		const char *internationalCallPrefix;
	};
	explicit DialPlan(const Entry &entry);

	std::string getCountry() const;
	std::string getIsoCountryCode() const;
	std::string getCountryCallingCode() const;
	int getNationalNumberLength() const;
	std::string getInternationalCallPrefix() const;
	// Emoji flag built from the ISO code (regional indicator symbols).
	std::string getFlag() const;
	bool isGeneric() const;
	// Digits only, national prefix 0 removed, "+<ccc>" prefix (or "<intl prefix><ccc>" when escapePlus).
	std::string formatPhoneNumber(const std::string &phoneNumber, bool escapePlus) const;

	static std::list<std::shared_ptr<DialPlan>> all();
	static std::shared_ptr<const DialPlan> byCcc(const std::string &ccc);
	static std::shared_ptr<const DialPlan> byIsoCode(const std::string &iso);

private:
	Entry mEntry;
};

} // namespace tessaron
