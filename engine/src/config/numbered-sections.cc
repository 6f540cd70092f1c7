#include "config/numbered-sections.hh"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tessaron {

NumberedSections::NumberedSections(Config::Impl &config, std::string prefix) :
    mConfig(config), mPrefix(std::move(prefix)) {}

std::string NumberedSections::name(size_t index) const {
	return mPrefix + std::to_string(index);
}

std::vector<long> NumberedSections::normalise() {
	std::vector<std::pair<long, std::string>> numbered;
	for (const auto &section : mConfig.user.sections()) {
		if (section.compare(0, mPrefix.size(), mPrefix) != 0 || section.size() == mPrefix.size()) continue;
		const std::string digits = section.substr(mPrefix.size());
		if (digits.size() > 6 ||
		    !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
			continue;
		numbered.emplace_back(std::stol(digits), section);
	}
	std::sort(numbered.begin(), numbered.end());
	// Two passes through temporary names, so that no rename meets a name still in use; a temporary name the file
	// holds already is passed over.
	std::vector<std::string> temporary(numbered.size());
	for (size_t i = 0; i < numbered.size(); ++i) {
		if (numbered[i].second == name(i)) continue;
		temporary[i] = "~" + name(i);
		while (mConfig.user.hasSection(temporary[i]))
			temporary[i].insert(0, "~");
		mConfig.renameSection(numbered[i].second, temporary[i]);
	}
	for (size_t i = 0; i < numbered.size(); ++i)
		if (!temporary[i].empty()) mConfig.renameSection(temporary[i], name(i));
	std::vector<long> before;
	for (const auto &item : numbered)
		before.push_back(item.first);
	return before;
}

size_t NumberedSections::count() const {
	size_t n = 0;
	while (mConfig.user.hasSection(name(n)))
		++n;
	return n;
}

std::map<std::string, std::string> NumberedSections::read(size_t index, const KeyFilter &owned) const {
	std::map<std::string, std::string> values;
	const std::string section = name(index);
	for (const std::string &entry : mConfig.user.keys(section)) {
		// A key the section holds by its lock alone ("<key>/readonly") reads as the lock says, as it does once the
		// key is written beside it.
		const std::string key = Config::Impl::lockedKey(entry);
		if (owned(key) && !values.count(key)) values[key] = mConfig.engineString(section, key, "");
	}
	return values;
}

void NumberedSections::write(size_t index, const std::map<std::string, std::string> &values, const KeyFilter &owned) {
	const std::string section = name(index);
	for (const auto &key : mConfig.user.keys(section))
		if (owned(key) && !values.count(key)) mConfig.remove(section, key);
	for (const auto &entry : values)
		mConfig.set(section, entry.first, entry.second);
}

void NumberedSections::remove(size_t index) {
	const size_t total = count();
	if (index >= total) return;
	mConfig.removeSection(name(index));
	for (size_t i = index + 1; i < total; ++i)
		mConfig.renameSection(name(i), name(i - 1));
}

} // namespace tessaron
