#include "friends/vcard-codec.hh"

#include <tessaron/address.hh>

#include <algorithm>
#include <cctype>
#include <utility>

#include "util/strings.hh"

namespace tessaron {
namespace vcard {

namespace {
struct ContentLine {
	std::string name;                                        // upper case, group removed
	std::vector<std::pair<std::string, std::string>> params; // upper-case name, decoded value
	std::string value;

	std::string param(const std::string &key) const {
		for (const auto &p : params)
			if (p.first == key) return p.second;
		return "";
	}
};

std::string upper(std::string value) {
	for (auto &c : value)
		c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	return value;
}

// Physical lines joined where a line starts with a space or a tab (the folding of RFC 6350 3.2).
std::vector<std::string> unfold(const std::string &text) {
	std::vector<std::string> lines;
	std::string current;
	bool started = false;
	size_t i = 0;
	while (i <= text.size()) {
		size_t end = text.find_first_of("\r\n", i);
		if (end == std::string::npos) end = text.size();
		const std::string line = text.substr(i, end - i);
		if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && started)
			current += line.substr(1);
		else {
			if (started) lines.push_back(current);
			current = line;
			started = true;
		}
		if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
		i = end + 1;
	}
	if (started) lines.push_back(current);
	return lines;
}

// RFC 6868 parameter value encoding: ^^, ^n and ^' stand for ^, newline and ".
std::string decodeParamValue(std::string value) {
	if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
	std::string out;
	for (size_t i = 0; i < value.size(); ++i) {
		if (value[i] == '^' && i + 1 < value.size()) {
			const char next = value[i + 1];
			if (next == '^' || next == 'n' || next == 'N' || next == '\'') {
				out += next == '^' ? '^' : (next == '\'' ? '"' : '\n');
				++i;
				continue;
			}
		}
		out += value[i];
	}
	return out;
}

std::string encodeParamValue(const std::string &value) {
	bool plain = !value.empty();
	std::string encoded;
	for (char c : value) {
		if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') plain = false;
		if (c == '^')
			encoded += "^^";
		else if (c == '"')
			encoded += "^'";
		else if (c == '\n')
			encoded += "^n";
		else if (c != '\r')
			encoded += c;
	}
	return plain ? encoded : "\"" + encoded + "\"";
}

// Splits at the separator where it is outside double quotes.
std::vector<std::string> splitOutsideQuotes(const std::string &text, char separator) {
	std::vector<std::string> parts(1);
	bool quoted = false;
	for (char c : text) {
		if (c == '"') quoted = !quoted;
		if (c == separator && !quoted)
			parts.emplace_back();
		else
			parts.back() += c;
	}
	return parts;
}

std::optional<ContentLine> parseLine(const std::string &line) {
	bool quoted = false;
	size_t colon = std::string::npos;
	for (size_t i = 0; i < line.size(); ++i) {
		if (line[i] == '"')
			quoted = !quoted;
		else if (line[i] == ':' && !quoted) {
			colon = i;
			break;
		}
	}
	if (colon == std::string::npos || colon == 0) return std::nullopt;
	ContentLine result;
	result.value = line.substr(colon + 1);
	const auto head = splitOutsideQuotes(line.substr(0, colon), ';');
	std::string name = head[0];
	const auto dot = name.find('.');
	if (dot != std::string::npos) name = name.substr(dot + 1);
	result.name = upper(strings::trim(name));
	for (size_t i = 1; i < head.size(); ++i) {
		const auto equal = head[i].find('=');
		// vCard 3.0 writers still emit bare values such as "TEL;WORK;VOICE": those are TYPE values.
		if (equal == std::string::npos)
			result.params.emplace_back("TYPE", decodeParamValue(head[i]));
		else
			result.params.emplace_back(upper(strings::trim(head[i].substr(0, equal))),
			                           decodeParamValue(head[i].substr(equal + 1)));
	}
	return result;
}

std::string unescapeText(const std::string &value) {
	std::string out;
	for (size_t i = 0; i < value.size(); ++i) {
		if (value[i] == '\\' && i + 1 < value.size()) {
			const char next = value[++i];
			out += (next == 'n' || next == 'N') ? '\n' : next;
		} else
			out += value[i];
	}
	return out;
}

std::string escapeText(const std::string &value) {
	std::string out;
	for (char c : value) {
		if (c == '\\' || c == ',' || c == ';') out += '\\';
		if (c == '\n')
			out += "\\n";
		else if (c != '\r')
			out += c;
	}
	return out;
}

// Splits a structured value at its unescaped ';': the first `count` components, decoded, and the raw rest.
std::pair<std::vector<std::string>, std::string> splitStructured(const std::string &value, size_t count) {
	std::vector<std::string> components(1);
	size_t i = 0;
	for (; i < value.size(); ++i) {
		if (value[i] == '\\' && i + 1 < value.size()) {
			components.back() += value.substr(i, 2);
			++i;
		} else if (value[i] == ';') {
			if (components.size() == count) break;
			components.emplace_back();
		} else
			components.back() += value[i];
	}
	for (auto &component : components)
		component = unescapeText(component);
	components.resize(count);
	return {components, i < value.size() ? value.substr(i + 1) : ""};
}

// The TYPE values of a line, joined with ",", without the preference marker.
std::string typeLabel(const ContentLine &line) {
	std::string label;
	for (const auto &param : line.params) {
		if (param.first != "TYPE") continue;
		for (const auto &value : strings::split(param.second, ',')) {
			if (value.empty() || strings::equalsNoCase(value, "pref")) continue;
			label += (label.empty() ? "" : ",") + value;
		}
	}
	return label;
}

// A media type's name or "type/subtype" (RFC 6838 restricted names).
bool isMediaType(const std::string &type) {
	return !type.empty() && std::all_of(type.begin(), type.end(), [](unsigned char c) {
		return std::isalnum(c) || std::string("!#$&-^_.+/").find(static_cast<char>(c)) != std::string::npos;
	});
}

std::string photoUri(const ContentLine &line) {
	const std::string encoding = strings::lower(line.param("ENCODING"));
	if (encoding != "b" && encoding != "base64") return strings::trim(line.value);
	// A TYPE that names no media type (a line break, spaces, a quote) is not carried into the URI.
	std::string type = strings::lower(line.param("TYPE"));
	if (!isMediaType(type)) type = "jpeg";
	if (type.find('/') == std::string::npos) type = "image/" + type;
	std::string data;
	for (char c : line.value)
		if (!std::isspace(static_cast<unsigned char>(c))) data += c;
	return "data:" + type + ";base64," + data;
}

bool isSipUri(const std::string &value) {
	return (strings::startsWithNoCase(value, "sip:") || strings::startsWithNoCase(value, "sips:")) &&
	       Address::parse(value);
}

// Properties of vCard 3.0 that vCard 4.0 removed: not carried into a 4.0 card.
bool isRemovedIn4(const std::string &name) {
	for (const char *removed : {"LABEL", "AGENT", "MAILER", "NAME", "CLASS", "SORT-STRING"})
		if (name == removed) return true;
	return false;
}

void applyLine(VcardData &card, const std::string &raw, const ContentLine &line, bool version3) {
	const std::string &name = line.name;
	if (name == "FN")
		card.fullName = unescapeText(line.value);
	else if (name == "N") {
		auto parts = splitStructured(line.value, 2);
		card.familyName = parts.first[0];
		card.givenName = parts.first[1];
		card.nameTail = parts.second;
	} else if (name == "ORG") {
		auto parts = splitStructured(line.value, 1);
		card.organization = parts.first[0];
		card.organizationTail = parts.second;
	} else if (name == "TITLE")
		card.jobTitle = unescapeText(line.value);
	else if (name == "PHOTO")
		card.photo = photoUri(line);
	else if (name == "UID")
		card.uid = unescapeText(strings::trim(line.value));
	else if ((name == "IMPP" || name == "X-SIP") && isSipUri(strings::trim(line.value)))
		card.sipAddresses.push_back(strings::trim(line.value));
	else if (name == "X-SIP" && isSipUri("sip:" + strings::trim(line.value)))
		card.sipAddresses.push_back("sip:" + strings::trim(line.value));
	else if (name == "TEL") {
		std::string number = strings::trim(unescapeText(line.value));
		if (strings::startsWithNoCase(number, "tel:")) number = strings::trim(number.substr(4));
		if (!number.empty()) card.phones.push_back({number, typeLabel(line)});
	} else if (!(version3 && isRemovedIn4(name)))
		// Without the blanks it may start with (an empty line folded into it): written so, it would be folded into
		// the line before.
		card.otherLines.push_back(raw.substr(raw.find_first_not_of(" \t")));
}

// Folds one content line at 75 octets without cutting a UTF-8 sequence.
void appendFolded(std::string &out, const std::string &line) {
	size_t start = 0;
	size_t room = 75;
	while (line.size() - start > room) {
		size_t cut = start + room;
		while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
			--cut;
		// Bytes that start no sequence at all (no UTF-8): cut where the room ends.
		if (cut == start) cut = start + room;
		out += line.substr(start, cut - start) + "\r\n ";
		start = cut;
		room = 74;
	}
	out += line.substr(start) + "\r\n";
}
} // namespace

std::vector<VcardData> parseAll(const std::string &text) {
	std::vector<VcardData> cards;
	VcardData card;
	int depth = 0;
	std::string version;
	for (const auto &raw : unfold(text)) {
		if (strings::trim(raw).empty()) continue;
		const auto line = parseLine(raw);
		if (!line) continue;
		const std::string value = upper(strings::trim(line->value));
		if (line->name == "BEGIN" && value == "VCARD") {
			if (depth++ == 0) {
				card = VcardData();
				version.clear();
			}
			continue;
		}
		if (depth == 0) continue;
		if (line->name == "END" && value == "VCARD") {
			// A card without VERSION is read as 3.0; 2.1 and unknown versions are not read.
			if (--depth == 0 && (version.empty() || version == "3.0" || version == "4.0")) cards.push_back(card);
			continue;
		}
		if (depth > 1) continue; // a card nested in a 3.0 AGENT property
		if (line->name == "VERSION")
			version = value;
		else
			applyLine(card, raw, *line, version != "4.0");
	}
	return cards;
}

std::optional<VcardData> parse(const std::string &text) {
	auto cards = parseAll(text);
	if (cards.empty()) return std::nullopt;
	return cards.front();
}

std::string write(const VcardData &card) {
	std::string out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
	if (!card.uid.empty()) appendFolded(out, "UID:" + escapeText(card.uid));
	appendFolded(out, "FN:" + escapeText(card.fullName));
	if (!card.familyName.empty() || !card.givenName.empty() || !card.nameTail.empty())
		appendFolded(out, "N:" + escapeText(card.familyName) + ";" + escapeText(card.givenName) + ";" +
		                      (card.nameTail.empty() ? ";;" : card.nameTail));
	if (!card.organization.empty() || !card.organizationTail.empty())
		appendFolded(out, "ORG:" + escapeText(card.organization) +
		                      (card.organizationTail.empty() ? "" : ";" + card.organizationTail));
	if (!card.jobTitle.empty()) appendFolded(out, "TITLE:" + escapeText(card.jobTitle));
	if (!card.photo.empty()) appendFolded(out, "PHOTO:" + card.photo);
	for (const auto &address : card.sipAddresses)
		appendFolded(out, "IMPP:" + address);
	// A number the reader would take for a tel: URI is written as one, whose own "tel:" the reader takes off.
	for (const auto &phone : card.phones)
		appendFolded(out, "TEL" + (phone.label.empty() ? "" : ";TYPE=" + encodeParamValue(phone.label)) + ":" +
		                      (strings::startsWithNoCase(phone.number, "tel:") ? "tel:" : "") +
		                      escapeText(phone.number));
	for (const auto &line : card.otherLines)
		appendFolded(out, line);
	return out + "END:VCARD\r\n";
}

} // namespace vcard
} // namespace tessaron
