/*
 * Reads a message-waiting body line by line into an indication object. parseMessageSummary()
 * splits a line at its first colon, lowercases the name, and then treats it as the waiting flag,
 * the account address or the counts of one message class. The small parsers above it report bad
 * text by returning false, and the caller then leaves that line out. The indication is built after
 * the loop, because the waiting flag may come after the counts.
 */
#include "account/message-summary.hh"

#include <tessaron/address.hh>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "util/strings.hh"

namespace tessaron {

namespace {
using strings::lower;
using strings::trim;

bool parseCount(const std::string &text, uint32_t &value) {
	const std::string digits = trim(text);
	// At most nine digits are taken, since 999999999 fits in 32 bits while a ten-digit number such
	// as 4294967296 does not. The digit test also keeps signs out, which strtoul would accept.
	if (digits.empty() || digits.size() > 9 ||
	    !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
		return false;
	value = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 10));
	return true;
}

// "new/old" or "new/old (newUrgent/oldUrgent)".
bool parseCounts(const std::string &text, uint32_t counts[4]) {
	// Zeroed first because the urgent part is optional: "2/8" gives 2, 8, 0, 0 and "2/8 (0/1)"
	// gives 2, 8, 0, 1.
	counts[2] = counts[3] = 0;
	std::string main = text;
	const auto open = text.find('(');
	if (open != std::string::npos) {
		const auto close = text.find(')', open);
		if (close == std::string::npos || !trim(text.substr(close + 1)).empty()) return false;
		const std::string urgent = text.substr(open + 1, close - open - 1);
		const auto slash = urgent.find('/');
		if (slash == std::string::npos || !parseCount(urgent.substr(0, slash), counts[2]) ||
		    !parseCount(urgent.substr(slash + 1), counts[3]))
			return false;
		main = text.substr(0, open);
	}
	const auto slash = main.find('/');
	return slash != std::string::npos && parseCount(main.substr(0, slash), counts[0]) &&
	       parseCount(main.substr(slash + 1), counts[1]);
}

bool contextClass(const std::string &name, MessageWaitingIndicationSummary::ContextClass &out) {
	using C = MessageWaitingIndicationSummary::ContextClass;
	static const std::pair<const char *, C> classes[] = {
	    {"voice-message", C::Voice},           {"fax-message", C::Fax},   {"pager-message", C::Pager},
	    {"multimedia-message", C::Multimedia}, {"text-message", C::Text}, {"none", C::None}};
	for (const auto &entry : classes)
		if (name == entry.first) {
			out = entry.second;
			return true;
		}
	return false;
}
} // namespace

std::shared_ptr<MessageWaitingIndication> parseMessageSummary(const std::string &body) {
	bool haveStatus = false;
	bool waiting = false;
	std::shared_ptr<const Address> account;
	std::list<std::shared_ptr<const MessageWaitingIndicationSummary>> summaries;

	std::istringstream lines(body);
	std::string line;
	while (std::getline(lines, line)) {
		const auto colon = line.find(':');
		if (colon == std::string::npos) continue;
		const std::string name = lower(trim(line.substr(0, colon)));
		const std::string value = trim(line.substr(colon + 1));
		MessageWaitingIndicationSummary::ContextClass cls;
		if (name == "messages-waiting") {
			const std::string flag = lower(value);
			// Another value is passed over, so an earlier valid flag stands; among valid ones the
			// last wins.
			if (flag != "yes" && flag != "no") continue;
			haveStatus = true;
			waiting = flag == "yes";
		} else if (name == "message-account") {
			account = Address::parse(value);
		} else if (contextClass(name, cls)) {
			uint32_t counts[4];
			if (parseCounts(value, counts))
				summaries.push_back(
				    std::make_shared<MessageWaitingIndicationSummary>(cls, counts[0], counts[1], counts[2], counts[3]));
		}
	}
	if (!haveStatus) return nullptr;
	return std::make_shared<MessageWaitingIndication>(waiting, account, summaries);
}

} // namespace tessaron
