// One INI file in memory, kept line by line so that comments, blank lines and lines the reader does not
// understand are written back verbatim at their place.
#pragma once

#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessaron {

class IniDocument {
public:
	IniDocument() = default;
	// The indexes point into the lists: a copy would point into the original.
	IniDocument(const IniDocument &) = delete;
	IniDocument &operator=(const IniDocument &) = delete;

	// Parses text; every line that is neither a section header, a "key=value" entry, a comment nor blank is
	// kept verbatim and reported in brokenLines (1-based line numbers).
	void parse(const std::string &text);
	std::string serialize() const;

	std::optional<std::string> get(const std::string &section, const std::string &key) const;
	// Returns true when the document changed.
	bool set(const std::string &section, const std::string &key, const std::string &value);
	bool remove(const std::string &section, const std::string &key);
	bool removeSection(const std::string &section);
	// Gives a section another name in its place; false when it is missing or the new name is taken.
	bool renameSection(const std::string &from, const std::string &to);
	bool hasSection(const std::string &section) const;
	std::list<std::string> sections() const;
	std::list<std::string> keys(const std::string &section) const;

	const std::vector<int> &brokenLines() const {
		return mBrokenLines;
	}

	// Names that read back as written: a section name without "]" or control characters, a key without "=",
	// control characters or surrounding blanks, that does not start as a comment or a section does.
	static bool isSectionName(const std::string &name);
	static bool isKeyName(const std::string &name);

	// A value as written on its line: newlines, carriage returns and backslashes escaped (\n, \r, \\), and the
	// spaces and tabs at its ends (\s, \t), which the reader would otherwise trim. unescape() reads it back.
	static std::string escape(const std::string &value);
	static std::string unescape(const std::string &value);

private:
	struct Item {
		bool isEntry = false;
		std::string key;
		std::string value;
		std::string raw; // verbatim text of a non-entry line
	};
	// Sections and entries are found by name through indexes, so that reading a file takes time linear in its
	// size, however many sections it has.
	struct Section {
		std::string name;
		std::list<Item> items;
		std::unordered_map<std::string, std::list<Item>::iterator> entries;
	};
	Section *find(const std::string &name);
	const Section *find(const std::string &name) const;
	Section &append(const std::string &name);
	// Replaces the value of an entry or adds it after the section's last entry; true when the section changed.
	static bool setEntry(Section &section, const std::string &key, const std::string &value);

	std::list<std::string> mPreamble; // lines before the first section
	std::list<Section> mSections;
	std::unordered_map<std::string, std::list<Section>::iterator> mIndex;
	std::vector<int> mBrokenLines;
};

} // namespace tessaron
