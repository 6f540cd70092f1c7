// Configuration sections "<prefix><n>" holding one item each (accounts, auth infos, NAT policies), numbered
// 0, 1, ... by position. Removing one moves the following sections down with every key they hold, the keys
// other parts of the program keep there included.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/config-impl.hh"

namespace tessaron {

class NumberedSections {
public:
	using KeyFilter = std::function<bool(const std::string &key)>;

	NumberedSections(Config::Impl &config, std::string prefix);

	std::string name(size_t index) const;
	// Renumbers the sections of the user file 0 .. count-1 in their numeric order; returns the number each
	// had before, by new position.
	std::vector<long> normalise();
	size_t count() const;
	// The keys of the section that pass the filter, with their values.
	std::map<std::string, std::string> read(size_t index, const KeyFilter &owned) const;
	// Keys passing the filter get the given values, or go when absent from them; other keys stay.
	void write(size_t index, const std::map<std::string, std::string> &values, const KeyFilter &owned);
	// Removes the section; the following ones move down by one.
	void remove(size_t index);

private:
	Config::Impl &mConfig;
	std::string mPrefix;
};

} // namespace tessaron
