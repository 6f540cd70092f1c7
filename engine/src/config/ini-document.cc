#include "config/ini-document.hh"

#include "util/strings.hh"

#include <algorithm>

namespace tessaron {

using strings::trim;

namespace {
// The blanks the reader trims from a value's ends.
constexpr const char *Blanks = " \t";

bool hasControlCharacter(const std::string &text) {
	return std::any_of(text.begin(), text.end(),
	                   [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}
} // namespace

bool IniDocument::isSectionName(const std::string &name) {
	return !name.empty() && name.find(']') == std::string::npos && !hasControlCharacter(name);
}

bool IniDocument::isKeyName(const std::string &name) {
	return !name.empty() && name == trim(name) && name.find('=') == std::string::npos && !hasControlCharacter(name) &&
	       name[0] != '#' && name[0] != ';' && name[0] != '[';
}

std::string IniDocument::escape(const std::string &value) {
	// The reader trims a value's line: the blanks at its ends are written as escapes, those inside as they are.
	const auto first = value.find_first_not_of(Blanks);
	const auto last = value.find_last_not_of(Blanks);
	std::string result;
	result.reserve(value.size());
	for (size_t i = 0; i < value.size(); ++i) {
		const char c = value[i];
		const bool atEnd = first == std::string::npos || i < first || i > last;
		if (atEnd && c == ' ')
			result += "\\s";
		else if (atEnd && c == '\t')
			result += "\\t";
		else if (c == '\n')
			result += "\\n";
		else if (c == '\r')
			result += "\\r";
		else if (c == '\\')
			result += "\\\\";
		else
			result += c;
	}
	return result;
}

std::string IniDocument::unescape(const std::string &value) {
	// Most values hold no escape: read as written.
	if (value.find('\\') == std::string::npos) return value;
	// The value as its pieces: a character, or a backslash with the character after it.
	std::vector<size_t> pieces;
	for (size_t i = 0; i < value.size(); i += value[i] == '\\' && i + 1 < value.size() ? 2 : 1)
		pieces.push_back(i);
	// "\s" and "\t" are blanks only in the runs at the value's ends, where escape() writes them: inside a value
	// they read as they always did, as written.
	const auto isBlank = [&value](size_t at) {
		return value[at] == '\\' && at + 1 < value.size() && (value[at + 1] == 's' || value[at + 1] == 't');
	};
	size_t first = 0;
	while (first < pieces.size() && isBlank(pieces[first]))
		++first;
	size_t last = pieces.size();
	while (last > first && isBlank(pieces[last - 1]))
		--last;
	// Nor are they where the value holds a backslash that escape() never writes (a hand-written "C:\temp\s"): the
	// value did not come from a save, and reads as written but for the escapes read everywhere.
	const bool saved = std::all_of(pieces.begin() + first, pieces.begin() + last, [&value](size_t at) {
		if (value[at] != '\\') return true;
		const char next = at + 1 < value.size() ? value[at + 1] : '\0';
		return next == 'n' || next == 'r' || next == '\\';
	});
	if (!saved) {
		first = 0;
		last = pieces.size();
	}
	std::string result;
	result.reserve(value.size());
	for (size_t n = 0; n < pieces.size(); ++n) {
		const size_t at = pieces[n];
		const char next = at + 1 < value.size() ? value[at + 1] : '\0';
		if (value[at] != '\\' || at + 1 == value.size())
			result += value[at];
		else if (n < first || n >= last)
			result += next == 's' ? ' ' : '\t';
		else if (next == 'n' || next == 'r' || next == '\\')
			result += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
		else
			result.append(value, at, 2);
	}
	return result;
}

void IniDocument::parse(const std::string &input) {
	mPreamble.clear();
	mSections.clear();
	mIndex.clear();
	mBrokenLines.clear();
	// Every byte-order mark at the start goes: one left would make the first line unreadable here, and readable
	// again once written back without it.
	static const std::string Bom = "\xEF\xBB\xBF";
	size_t start = 0;
	while (input.compare(start, Bom.size(), Bom) == 0)
		start += Bom.size();
	const std::string text = input.substr(start);

	Section *current = nullptr;
	size_t pos = 0;
	int lineNumber = 0;
	while (pos < text.size()) {
		auto end = text.find('\n', pos);
		if (end == std::string::npos) end = text.size();
		std::string line = text.substr(pos, end - pos);
		pos = end + 1;
		++lineNumber;
		if (!line.empty() && line.back() == '\r') line.pop_back();

		const std::string trimmed = trim(line);
		Item verbatim;
		verbatim.raw = line;
		if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') {
			if (current)
				current->items.push_back(verbatim);
			else
				mPreamble.push_back(line);
			continue;
		}
		if (trimmed[0] == '[') {
			const auto close = trimmed.find(']');
			if (close != std::string::npos && close > 1 && trim(trimmed.substr(close + 1)).empty()) {
				const std::string name = trimmed.substr(1, close - 1);
				current = find(name);
				if (!current) current = &append(name);
				continue;
			}
		} else {
			const auto equal = trimmed.find('=');
			if (equal != std::string::npos && equal > 0 && current) {
				Item entry;
				entry.isEntry = true;
				entry.key = trim(trimmed.substr(0, equal));
				entry.value = unescape(trim(trimmed.substr(equal + 1)));
				// A duplicate key keeps the last value; the earlier line goes at the next write.
				const auto earlier = current->entries.find(entry.key);
				if (earlier != current->entries.end()) current->items.erase(earlier->second);
				current->items.push_back(entry);
				current->entries[current->items.back().key] = std::prev(current->items.end());
				continue;
			}
		}
		mBrokenLines.push_back(lineNumber);
		if (current)
			current->items.push_back(verbatim);
		else
			mPreamble.push_back(line);
	}
}

std::string IniDocument::serialize() const {
	std::string out;
	for (const auto &line : mPreamble)
		out += line + "\n";
	for (const auto &section : mSections) {
		out += "[" + section.name + "]\n";
		for (const auto &item : section.items)
			out += item.isEntry ? item.key + "=" + escape(item.value) + "\n" : item.raw + "\n";
	}
	return out;
}

IniDocument::Section *IniDocument::find(const std::string &name) {
	const auto it = mIndex.find(name);
	return it == mIndex.end() ? nullptr : &*it->second;
}

const IniDocument::Section *IniDocument::find(const std::string &name) const {
	const auto it = mIndex.find(name);
	return it == mIndex.end() ? nullptr : &*it->second;
}

IniDocument::Section &IniDocument::append(const std::string &name) {
	mSections.push_back({name, {}, {}});
	mIndex[name] = std::prev(mSections.end());
	return mSections.back();
}

std::optional<std::string> IniDocument::get(const std::string &section, const std::string &key) const {
	const Section *s = find(section);
	if (!s) return std::nullopt;
	const auto it = s->entries.find(key);
	if (it == s->entries.end()) return std::nullopt;
	return it->second->value;
}

bool IniDocument::set(const std::string &section, const std::string &key, const std::string &value) {
	Section *s = find(section);
	if (!s) {
		// A blank line keeps the previous section apart from the new one.
		if (!mSections.empty()) {
			auto &items = mSections.back().items;
			if (items.empty() || items.back().isEntry || !trim(items.back().raw).empty()) items.push_back(Item{});
		}
		s = &append(section);
	}
	return setEntry(*s, key, value);
}

bool IniDocument::setEntry(Section &s, const std::string &key, const std::string &value) {
	const auto existing = s.entries.find(key);
	if (existing != s.entries.end()) {
		if (existing->second->value == value) return false;
		existing->second->value = value;
		return true;
	}
	// A new key goes after the last entry of its section; in a section without entries, after its last
	// comment, never after the blank lines that end the section. Both are found from the end, past the few
	// lines that follow them.
	auto insertAt = s.items.begin();
	const bool hasEntries = !s.entries.empty();
	for (auto it = s.items.end(); it != s.items.begin();) {
		--it;
		if (it->isEntry || (!hasEntries && !trim(it->raw).empty())) {
			insertAt = std::next(it);
			break;
		}
	}
	Item entry;
	entry.isEntry = true;
	entry.key = key;
	entry.value = value;
	s.entries[key] = s.items.insert(insertAt, entry);
	return true;
}

bool IniDocument::remove(const std::string &section, const std::string &key) {
	Section *s = find(section);
	if (!s) return false;
	const auto it = s->entries.find(key);
	if (it == s->entries.end()) return false;
	s->items.erase(it->second);
	s->entries.erase(it);
	return true;
}

bool IniDocument::removeSection(const std::string &section) {
	const auto it = mIndex.find(section);
	if (it == mIndex.end()) return false;
	mSections.erase(it->second);
	mIndex.erase(it);
	return true;
}

bool IniDocument::renameSection(const std::string &from, const std::string &to) {
	const auto it = mIndex.find(from);
	if (it == mIndex.end() || mIndex.count(to)) return false;
	const auto section = it->second;
	mIndex.erase(it);
	section->name = to;
	mIndex[to] = section;
	return true;
}

bool IniDocument::hasSection(const std::string &section) const {
	return find(section) != nullptr;
}

std::list<std::string> IniDocument::sections() const {
	std::list<std::string> names;
	for (const auto &section : mSections)
		names.push_back(section.name);
	return names;
}

std::list<std::string> IniDocument::keys(const std::string &section) const {
	std::list<std::string> names;
	if (const Section *s = find(section))
		for (const auto &item : s->items)
			if (item.isEntry) names.push_back(item.key);
	return names;
}

} // namespace tessaron
