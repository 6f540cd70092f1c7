#include "config/ini-document.hh"

#include "util/strings.hh"

#include <algorithm>

namespace tessaron {

using strings::trim;

namespace {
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
	std::string result;
	result.reserve(value.size());
	for (char c : value) {
		switch (c) {
			case '\n':
				result += "\\n";
				break;
			case '\r':
				result += "\\r";
				break;
			case '\\':
				result += "\\\\";
				break;
			default:
				result += c;
		}
	}
	return result;
}

std::string IniDocument::unescape(const std::string &value) {
	std::string result;
	result.reserve(value.size());
	for (size_t i = 0; i < value.size(); ++i) {
		if (value[i] == '\\' && i + 1 < value.size()) {
			const char next = value[i + 1];
			if (next == 'n' || next == 'r' || next == '\\') {
				result += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
				++i;
				continue;
			}
		}
		result += value[i];
	}
	return result;
}

void IniDocument::parse(const std::string &input) {
	mPreamble.clear();
	mSections.clear();
	mBrokenLines.clear();
	std::string text = input;
	if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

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
				if (!current) {
					mSections.push_back({name, {}});
					current = &mSections.back();
				}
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
				current->items.remove_if([&](const Item &item) { return item.isEntry && item.key == entry.key; });
				current->items.push_back(entry);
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
	for (auto &section : mSections)
		if (section.name == name) return &section;
	return nullptr;
}

const IniDocument::Section *IniDocument::find(const std::string &name) const {
	for (const auto &section : mSections)
		if (section.name == name) return &section;
	return nullptr;
}

std::optional<std::string> IniDocument::get(const std::string &section, const std::string &key) const {
	const Section *s = find(section);
	if (!s) return std::nullopt;
	for (const auto &item : s->items)
		if (item.isEntry && item.key == key) return item.value;
	return std::nullopt;
}

bool IniDocument::set(const std::string &section, const std::string &key, const std::string &value) {
	Section *s = find(section);
	if (!s) {
		// A blank line keeps the previous section apart from the new one.
		if (!mSections.empty()) {
			auto &items = mSections.back().items;
			if (items.empty() || items.back().isEntry || !trim(items.back().raw).empty()) items.push_back(Item{});
		}
		mSections.push_back({section, {}});
		s = &mSections.back();
	}
	// A new key goes after the last entry of its section; in a section without entries, after its last
	// comment, never after the blank lines that end the section.
	auto afterLastEntry = s->items.end();
	auto afterLastText = s->items.begin();
	for (auto it = s->items.begin(); it != s->items.end(); ++it) {
		if (it->isEntry && it->key == key) {
			if (it->value == value) return false;
			it->value = value;
			return true;
		}
		if (it->isEntry) afterLastEntry = std::next(it);
		if (it->isEntry || !trim(it->raw).empty()) afterLastText = std::next(it);
	}
	const bool hasEntries =
	    std::any_of(s->items.begin(), s->items.end(), [](const Item &item) { return item.isEntry; });
	const auto insertAt = hasEntries ? afterLastEntry : afterLastText;
	Item entry;
	entry.isEntry = true;
	entry.key = key;
	entry.value = value;
	s->items.insert(insertAt, entry);
	return true;
}

bool IniDocument::remove(const std::string &section, const std::string &key) {
	Section *s = find(section);
	if (!s) return false;
	const auto before = s->items.size();
	s->items.remove_if([&](const Item &item) { return item.isEntry && item.key == key; });
	return s->items.size() != before;
}

bool IniDocument::removeSection(const std::string &section) {
	const auto before = mSections.size();
	mSections.remove_if([&](const Section &s) { return s.name == section; });
	return mSections.size() != before;
}

bool IniDocument::renameSection(const std::string &from, const std::string &to) {
	Section *s = find(from);
	if (!s || find(to)) return false;
	s->name = to;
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
