/*
 * Keeps a fixed table of telephone numbering rules and uses it to look up a country's plan, build
 * its flag and turn typed numbers into international form. Lookups by calling code or ISO code
 * scan the table row by row and fall back to a generic plan, so the caller gets an object and not
 * a null pointer. A calling code shared by several countries is first mapped to one ISO code, then
 * handed to the ISO lookup. The tables are constant, so lookups need no lock and no set-up call.
 */
#include <tessaron/dial-plan.hh>

#include <cctype>

namespace tessaron {

namespace {
// Country, ISO 3166 code, country calling code, usual national number length, international call prefix.
const DialPlan::Entry gPlans[] = {
	{"Afghanistan", "AF", "93", 9, "00"},
	{"Albania", "AL", "355", 9, "00"},
	{"Algeria", "DZ", "213", 9, "00"},
	{"American Samoa", "AS", "1", 10, "011"},
	{"Andorra", "AD", "376", 6, "00"},
	{"Angola", "AO", "244", 9, "00"},
	{"Anguilla", "AI", "1", 10, "011"},
	{"Antigua and Barbuda", "AG", "1", 10, "011"},
	{"Argentina", "AR", "54", 10, "00"},
	{"Armenia", "AM", "374", 8, "00"},
	{"Aruba", "AW", "297", 7, "00"},
	{"Australia", "AU", "61", 9, "0011"},
	{"Austria", "AT", "43", 10, "00"},
	{"Azerbaijan", "AZ", "994", 9, "00"},
	{"Bahamas", "BS", "1", 10, "011"},
	{"Bahrain", "BH", "973", 8, "00"},
	{"Bangladesh", "BD", "880", 10, "00"},
	{"Barbados", "BB", "1", 10, "011"},
	{"Belarus", "BY", "375", 9, "810"},
	{"Belgium", "BE", "32", 9, "00"},
	{"Belize", "BZ", "501", 7, "00"},
	{"Benin", "BJ", "229", 8, "00"},
	{"Bermuda", "BM", "1", 10, "011"},
	{"Bhutan", "BT", "975", 8, "00"},
	{"Bolivia", "BO", "591", 8, "00"},
	{"Bosnia and Herzegovina", "BA", "387", 8, "00"},
	{"Botswana", "BW", "267", 8, "00"},
	{"Brazil", "BR", "55", 11, "00"},
	{"Brunei", "BN", "673", 7, "00"},
	{"Bulgaria", "BG", "359", 9, "00"},
	{"Burkina Faso", "BF", "226", 8, "00"},
	{"Burundi", "BI", "257", 8, "00"},
	{"Cambodia", "KH", "855", 9, "001"},
	{"Cameroon", "CM", "237", 9, "00"},
	{"Canada", "CA", "1", 10, "011"},
	{"Cape Verde", "CV", "238", 7, "00"},
	{"Cayman Islands", "KY", "1", 10, "011"},
	{"Central African Republic", "CF", "236", 8, "00"},
	{"Chad", "TD", "235", 8, "00"},
	{"Chile", "CL", "56", 9, "00"},
	{"China", "CN", "86", 11, "00"},
	{"Colombia", "CO", "57", 10, "00"},
	{"Comoros", "KM", "269", 7, "00"},
	{"Congo", "CG", "242", 9, "00"},
	{"Congo (Democratic Republic)", "CD", "243", 9, "00"},
	{"Cook Islands", "CK", "682", 5, "00"},
	{"Costa Rica", "CR", "506", 8, "00"},
	{"Croatia", "HR", "385", 9, "00"},
	{"Cuba", "CU", "53", 8, "119"},
	{"Cyprus", "CY", "357", 8, "00"},
	{"Czech Republic", "CZ", "420", 9, "00"},
	{"Denmark", "DK", "45", 8, "00"},
	{"Djibouti", "DJ", "253", 8, "00"},
	{"Dominica", "DM", "1", 10, "011"},
	{"Dominican Republic", "DO", "1", 10, "011"},
	{"Ecuador", "EC", "593", 9, "00"},
	{"Egypt", "EG", "20", 10, "00"},
	{"El Salvador", "SV", "503", 8, "00"},
	{"Equatorial Guinea", "GQ", "240", 9, "00"},
	{"Eritrea", "ER", "291", 7, "00"},
	{"Estonia", "EE", "372", 8, "00"},
	{"Eswatini", "SZ", "268", 8, "00"},
	{"Ethiopia", "ET", "251", 9, "00"},
	{"Falkland Islands", "FK", "500", 5, "00"},
	{"Faroe Islands", "FO", "298", 6, "00"},
	{"Fiji", "FJ", "679", 7, "00"},
	{"Finland", "FI", "358", 10, "00"},
	{"France", "FR", "33", 9, "00"},
	{"French Guiana", "GF", "594", 9, "00"},
	{"French Polynesia", "PF", "689", 8, "00"},
	{"Gabon", "GA", "241", 8, "00"},
	{"Gambia", "GM", "220", 7, "00"},
	{"Georgia", "GE", "995", 9, "00"},
	{"Germany", "DE", "49", 11, "00"},
	{"Ghana", "GH", "233", 9, "00"},
	{"Gibraltar", "GI", "350", 8, "00"},
	{"Greece", "GR", "30", 10, "00"},
	{"Greenland", "GL", "299", 6, "00"},
	{"Grenada", "GD", "1", 10, "011"},
	{"Guadeloupe", "GP", "590", 9, "00"},
	{"Guam", "GU", "1", 10, "011"},
	{"Guatemala", "GT", "502", 8, "00"},
	{"Guinea", "GN", "224", 9, "00"},
	{"Guinea-Bissau", "GW", "245", 9, "00"},
	{"Guyana", "GY", "592", 7, "001"},
	{"Haiti", "HT", "509", 8, "00"},
	{"Honduras", "HN", "504", 8, "00"},
	{"Hong Kong", "HK", "852", 8, "001"},
	{"Hungary", "HU", "36", 9, "00"},
	{"Iceland", "IS", "354", 7, "00"},
	{"India", "IN", "91", 10, "00"},
	{"Indonesia", "ID", "62", 11, "001"},
	{"Iran", "IR", "98", 10, "00"},
	{"Iraq", "IQ", "964", 10, "00"},
	{"Ireland", "IE", "353", 9, "00"},
	{"Israel", "IL", "972", 9, "00"},
	{"Italy", "IT", "39", 10, "00"},
	{"Ivory Coast", "CI", "225", 10, "00"},
	{"Jamaica", "JM", "1", 10, "011"},
	{"Japan", "JP", "81", 10, "010"},
	{"Jordan", "JO", "962", 9, "00"},
	{"Kazakhstan", "KZ", "7", 10, "810"},
	{"Kenya", "KE", "254", 9, "000"},
	{"Kiribati", "KI", "686", 8, "00"},
	{"Kosovo", "XK", "383", 8, "00"},
	{"Kuwait", "KW", "965", 8, "00"},
	{"Kyrgyzstan", "KG", "996", 9, "00"},
	{"Laos", "LA", "856", 10, "00"},
	{"Latvia", "LV", "371", 8, "00"},
	{"Lebanon", "LB", "961", 8, "00"},
	{"Lesotho", "LS", "266", 8, "00"},
	{"Liberia", "LR", "231", 8, "00"},
	{"Libya", "LY", "218", 9, "00"},
	{"Liechtenstein", "LI", "423", 7, "00"},
	{"Lithuania", "LT", "370", 8, "00"},
	{"Luxembourg", "LU", "352", 9, "00"},
	{"Macao", "MO", "853", 8, "00"},
	{"Madagascar", "MG", "261", 9, "00"},
	{"Malawi", "MW", "265", 9, "00"},
	{"Malaysia", "MY", "60", 9, "00"},
	{"Maldives", "MV", "960", 7, "00"},
	{"Mali", "ML", "223", 8, "00"},
	{"Malta", "MT", "356", 8, "00"},
	{"Marshall Islands", "MH", "692", 7, "011"},
	{"Martinique", "MQ", "596", 9, "00"},
	{"Mauritania", "MR", "222", 8, "00"},
	{"Mauritius", "MU", "230", 8, "00"},
	{"Mayotte", "YT", "262", 9, "00"},
	{"Mexico", "MX", "52", 10, "00"},
	{"Micronesia", "FM", "691", 7, "011"},
	{"Moldova", "MD", "373", 8, "00"},
	{"Monaco", "MC", "377", 8, "00"},
	{"Mongolia", "MN", "976", 8, "001"},
	{"Montenegro", "ME", "382", 8, "00"},
	{"Montserrat", "MS", "1", 10, "011"},
	{"Morocco", "MA", "212", 9, "00"},
	{"Mozambique", "MZ", "258", 9, "00"},
	{"Myanmar", "MM", "95", 9, "00"},
	{"Namibia", "NA", "264", 9, "00"},
	{"Nauru", "NR", "674", 7, "00"},
	{"Nepal", "NP", "977", 10, "00"},
	{"Netherlands", "NL", "31", 9, "00"},
	{"New Caledonia", "NC", "687", 6, "00"},
	{"New Zealand", "NZ", "64", 9, "00"},
	{"Nicaragua", "NI", "505", 8, "00"},
	{"Niger", "NE", "227", 8, "00"},
	{"Nigeria", "NG", "234", 10, "009"},
	{"North Korea", "KP", "850", 10, "00"},
	{"North Macedonia", "MK", "389", 8, "00"},
	{"Norway", "NO", "47", 8, "00"},
	{"Oman", "OM", "968", 8, "00"},
	{"Pakistan", "PK", "92", 10, "00"},
	{"Palau", "PW", "680", 7, "011"},
	{"Palestine", "PS", "970", 9, "00"},
	{"Panama", "PA", "507", 8, "00"},
	{"Papua New Guinea", "PG", "675", 8, "00"},
	{"Paraguay", "PY", "595", 9, "00"},
	{"Peru", "PE", "51", 9, "00"},
	{"Philippines", "PH", "63", 10, "00"},
	{"Poland", "PL", "48", 9, "00"},
	{"Portugal", "PT", "351", 9, "00"},
	{"Puerto Rico", "PR", "1", 10, "011"},
	{"Qatar", "QA", "974", 8, "00"},
	{"Reunion", "RE", "262", 9, "00"},
	{"Romania", "RO", "40", 9, "00"},
	{"Russia", "RU", "7", 10, "810"},
	{"Rwanda", "RW", "250", 9, "00"},
	{"Saint Kitts and Nevis", "KN", "1", 10, "011"},
	{"Saint Lucia", "LC", "1", 10, "011"},
	{"Saint Pierre and Miquelon", "PM", "508", 6, "00"},
	{"Saint Vincent and the Grenadines", "VC", "1", 10, "011"},
	{"Samoa", "WS", "685", 7, "0"},
	{"San Marino", "SM", "378", 10, "00"},
	{"Sao Tome and Principe", "ST", "239", 7, "00"},
	{"Saudi Arabia", "SA", "966", 9, "00"},
	{"Senegal", "SN", "221", 9, "00"},
	{"Serbia", "RS", "381", 9, "00"},
	{"Seychelles", "SC", "248", 7, "00"},
	{"Sierra Leone", "SL", "232", 8, "00"},
	{"Singapore", "SG", "65", 8, "001"},
	{"Slovakia", "SK", "421", 9, "00"},
	{"Slovenia", "SI", "386", 8, "00"},
	{"Solomon Islands", "SB", "677", 7, "00"},
	{"Somalia", "SO", "252", 8, "00"},
	{"South Africa", "ZA", "27", 9, "00"},
	{"South Korea", "KR", "82", 10, "001"},
	{"South Sudan", "SS", "211", 9, "00"},
	{"Spain", "ES", "34", 9, "00"},
	{"Sri Lanka", "LK", "94", 9, "00"},
	{"Sudan", "SD", "249", 9, "00"},
	{"Suriname", "SR", "597", 7, "00"},
	{"Sweden", "SE", "46", 9, "00"},
	{"Switzerland", "CH", "41", 9, "00"},
	{"Syria", "SY", "963", 9, "00"},
	{"Taiwan", "TW", "886", 9, "002"},
	{"Tajikistan", "TJ", "992", 9, "810"},
	{"Tanzania", "TZ", "255", 9, "000"},
	{"Thailand", "TH", "66", 9, "001"},
	{"Timor-Leste", "TL", "670", 8, "00"},
	{"Togo", "TG", "228", 8, "00"},
	{"Tonga", "TO", "676", 7, "00"},
	{"Trinidad and Tobago", "TT", "1", 10, "011"},
	{"Tunisia", "TN", "216", 8, "00"},
	{"Turkey", "TR", "90", 10, "00"},
	{"Turkmenistan", "TM", "993", 8, "810"},
	{"Turks and Caicos Islands", "TC", "1", 10, "011"},
	{"Tuvalu", "TV", "688", 6, "00"},
	{"Uganda", "UG", "256", 9, "000"},
	{"Ukraine", "UA", "380", 9, "00"},
	{"United Arab Emirates", "AE", "971", 9, "00"},
	{"United Kingdom", "GB", "44", 10, "00"},
	{"United States", "US", "1", 10, "011"},
	{"Uruguay", "UY", "598", 8, "00"},
	{"Uzbekistan", "UZ", "998", 9, "810"},
	{"Vanuatu", "VU", "678", 7, "00"},
	{"Vatican City", "VA", "39", 10, "00"},
	{"Venezuela", "VE", "58", 10, "00"},
	{"Vietnam", "VN", "84", 9, "00"},
	{"Virgin Islands (British)", "VG", "1", 10, "011"},
	{"Virgin Islands (U.S.)", "VI", "1", 10, "011"},
	{"Wallis and Futuna", "WF", "681", 6, "00"},
	{"Yemen", "YE", "967", 9, "00"},
	{"Zambia", "ZM", "260", 9, "00"},
	{"Zimbabwe", "ZW", "263", 9, "00"},
};
// Fallback for lookups that match nothing. Its empty ISO code is what isGeneric() tests, and its
// empty calling code makes formatPhoneNumber() leave national numbers without a country prefix. It
// stands outside gPlans, so all() does not list it.
const DialPlan::Entry gGeneric = {"Generic", "", "", 10, "00"};

// For calling codes shared by several countries, the plan a bare code stands for.
const char *mainIsoForCcc(const std::string &ccc) {
	// A plain scan would return the first row in table order: "1" would give American Samoa, "7"
	// Kazakhstan and "262" Mayotte. Each ISO code returned here must have a row in gPlans, or
	// byCcc() would end in the generic plan. A new row that reuses an existing calling code needs
	// an entry here if it sorts before the main country.
	if (ccc == "1") return "US";
	if (ccc == "7") return "RU";
	if (ccc == "39") return "IT";
	if (ccc == "262") return "RE";
	return nullptr;
}

std::string upper(std::string text) {
	// The cast to unsigned char in this loop matters: std::toupper has undefined behaviour for
	// negative values other than EOF, and bytes above 127 are negative where char is signed.
	for (auto &c : text)
		c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	return text;
}
} // namespace

DialPlan::DialPlan(const Entry &entry) : mEntry(entry) {
}

std::string DialPlan::getCountry() const {
	return mEntry.country;
}
std::string DialPlan::getIsoCountryCode() const {
	return mEntry.iso;
}
std::string DialPlan::getCountryCallingCode() const {
	return mEntry.ccc;
}
// Counts digits without the calling code or a leading trunk 0: France has 9, though the number is
// dialled as ten digits. formatPhoneNumber() does not consult it.
int DialPlan::getNationalNumberLength() const {
	return mEntry.nationalNumberLength;
}
// Serves formatPhoneNumber() in two ways: it is recognised at the start of the input, and it
// replaces the plus sign in the output when escapePlus is set.
std::string DialPlan::getInternationalCallPrefix() const {
	return mEntry.internationalCallPrefix;
}
bool DialPlan::isGeneric() const {
	// Each row of gPlans has a two-letter code, so of the tables here only gGeneric gives true.
	return mEntry.iso[0] == '\0';
}

// Builds the flag emoji from two regional indicator symbols, one for each ISO letter. For "FR", F
// gives n = 5 and U+1F1EB, R gives n = 17 and U+1F1F7, so the result is the eight bytes F0 9F 87
// AB F0 9F 87 B7.
std::string DialPlan::getFlag() const {
	const std::string iso = mEntry.iso;
	// The generic plan has an empty code and gets an empty flag here.
	if (iso.size() != 2) return "";
	std::string flag;
	for (char c : iso) {
		// Regional indicator symbol: U+1F1E6 + (letter - 'A'), UTF-8 encoded as F0 9F 87 (A6 + n).
		const int n = std::toupper(static_cast<unsigned char>(c)) - 'A';
		// A character outside A to Z drops the whole result, even a first symbol already appended,
		// so half a flag is never returned.
		if (n < 0 || n > 25) return "";
		const unsigned int code = 0x1F1E6 + static_cast<unsigned int>(n);
		// Four-byte UTF-8 takes the top three bits, then three groups of six. For A the groups of
		// 0x1F1E6 are 0, 0x1F, 0x07 and 0x26. Z is 0x1F1FF, whose last group is 0x3F, so the third
		// byte stays 87 for the whole alphabet.
		flag += static_cast<char>(0xF0 | (code >> 18));
		flag += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
		flag += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
		flag += static_cast<char>(0x80 | (code & 0x3F));
	}
	return flag;
}

// Reduces the input to digits, decides whether they already start with a calling code, adds this
// plan's code if not, and puts a plus sign or the call prefix in front. With the French plan, "06
// 12 34 56 78" becomes "+33612345678", or "0033612345678" when escapePlus is set.
std::string DialPlan::formatPhoneNumber(const std::string &phoneNumber, bool escapePlus) const {
	std::string digits;
	bool international = false;
	for (char c : phoneNumber) {
		// Spaces, dots, dashes and brackets fall away here. A plus sign counts only before the
		// first digit, so "(+33) 6" is international while a later plus is ignored.
		if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
		else if (c == '+' && digits.empty()) international = true;
	}
	const std::string ccc = mEntry.ccc;
	const std::string prefix = mEntry.internationalCallPrefix;
	// This test must come before the trunk 0 is dropped. With the French plan "0033612345678"
	// loses "00" and is then international; otherwise it would lose a single 0 and gain a second
	// 33. Input shorter than the prefix simply compares unequal.
	if (!international && !prefix.empty() && digits.compare(0, prefix.size(), prefix) == 0) {
		digits.erase(0, prefix.size());
		international = true;
	}
	if (!international) {
		// The generic plan has no code to add, so national digits go back as they are, with no
		// plus sign and any leading 0 kept. International input does not stop here:
		// "0033612345678" still gives "+33612345678".
		if (ccc.empty()) return digits;
		// Only one leading 0 is removed, as the trunk digit used inside the country: "0612345678"
		// becomes "612345678" before 33 is put in front.
		if (!digits.empty() && digits[0] == '0') digits.erase(0, 1);
		digits = ccc + digits;
	}
	return (escapePlus ? prefix : std::string("+")) + digits;
}

// Builds new objects on each call, in table order, so changing the returned list does not affect
// later calls.
std::list<std::shared_ptr<DialPlan>> DialPlan::all() {
	std::list<std::shared_ptr<DialPlan>> plans;
	for (const auto &entry : gPlans)
		plans.push_back(std::make_shared<DialPlan>(entry));
	return plans;
}

std::shared_ptr<const DialPlan> DialPlan::byCcc(const std::string &ccc) {
	// Shared codes must be settled before the scan, which stops at the first matching row. The
	// comparison is exact: "33" finds France, while "+33", "0033" and an empty string give the
	// generic plan.
	if (const char *iso = mainIsoForCcc(ccc)) return byIsoCode(iso);
	for (const auto &entry : gPlans)
		if (ccc == entry.ccc) return std::make_shared<DialPlan>(entry);
	return std::make_shared<DialPlan>(gGeneric);
}

std::shared_ptr<const DialPlan> DialPlan::byIsoCode(const std::string &iso) {
	// The table holds capitals, so the input is raised first and "fr" finds France. An empty or
	// unknown code gives the generic plan, which callers can detect with isGeneric().
	const std::string code = upper(iso);
	for (const auto &entry : gPlans)
		if (code == entry.iso) return std::make_shared<DialPlan>(entry);
	return std::make_shared<DialPlan>(gGeneric);
}

} // namespace tessaron
