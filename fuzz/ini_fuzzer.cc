// Fuzz target of the INI reader: the text as the configuration file (kept line by line and written back: what it
// holds reads back the same); each of its lines, and the whole of it, as a value that reads back the same once
// written (blanks at its ends, escapes, any byte), beside a number taken from its first bytes; and as an INI
// document of remote provisioning merged into a configuration, whose values are then read as numbers (one in the
// range of the type read reads as it is, one beyond it as the default, never wrapped) and switches.
#include <algorithm>
#include <climits>
#include <vector>

#include "config/config-impl.hh"
#include "fuzz-input.hh"
#include "util/numbers.hh"

namespace {
// A number reads the same as an int and as a 64-bit integer, as an int only when it fits one. Each is read with two
// defaults: the same value from both is the number read, two values are the default.
void checkInteger(const tessaron::Config &config, const std::string &section, const std::string &key) {
	const int narrow = config.getInt(section, key, 1);
	const bool isInt = narrow == config.getInt(section, key, 2);
	const int64_t wide = config.getInt64(section, key, 1);
	const bool isInt64 = wide == config.getInt64(section, key, 2);
	fuzz::check(!isInt || (isInt64 && wide == narrow), "a number read as an int reads the same as a 64-bit one");
	fuzz::check(!isInt64 || isInt == (wide >= INT_MIN && wide <= INT_MAX),
	            "a 64-bit number reads as an int exactly when it fits one");
}

std::string valueKey(size_t index) {
	return "v" + std::to_string(index);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const std::string text(reinterpret_cast<const char *>(data), size);
	tessaron::IniDocument document;
	document.parse(text);
	tessaron::IniDocument again;
	again.parse(document.serialize());
	fuzz::check(again.sections() == document.sections(), "a file written back has the same sections");
	for (const auto &section : document.sections()) {
		fuzz::check(again.keys(section) == document.keys(section), "a file written back has the same keys");
		for (const auto &key : document.keys(section))
			fuzz::check(again.get(section, key) == document.get(section, key),
			            "a file written back has the same values");
	}

	std::vector<std::string> values{text};
	for (size_t at = 0; at < size;) {
		const size_t end = std::min(text.find('\n', at), size);
		values.push_back(text.substr(at, end - at));
		at = end + 1;
	}
	fuzz::Input input(data, size);
	const auto number = static_cast<int64_t>(uint64_t{input.u32()} << 32 | input.u32());
	tessaron::Config written(std::make_unique<tessaron::Config::Impl>());
	for (size_t i = 0; i < values.size(); ++i)
		written.setString("values", valueKey(i), values[i]);
	written.setInt64("numbers", "wide", number);
	written.setInt("numbers", "narrow", static_cast<int>(number));
	tessaron::Config read(std::make_unique<tessaron::Config::Impl>());
	read.impl().user.parse(written.impl().user.serialize());
	for (size_t i = 0; i < values.size(); ++i) {
		fuzz::check(read.impl().user.get("values", valueKey(i)) == values[i], "a value written reads back the same");
		checkInteger(read, "values", valueKey(i));
	}
	fuzz::check(read.getInt64("numbers", "wide", 0) == number, "a 64-bit number written reads back the same");
	fuzz::check(read.getInt("numbers", "narrow", 0) == static_cast<int>(number), "an int written reads back the same");
	checkInteger(read, "numbers", "wide");
	written.impl().dirty = false;

	tessaron::Config config(std::make_unique<tessaron::Config::Impl>());
	std::string error;
	if (config.impl().applyIni(text, error)) {
		for (const auto &section : config.getSectionsNamesList())
			for (const auto &key : config.getKeysNamesList(section)) {
				checkInteger(config, section, key);
				config.getFloat(section, key, 0);
				config.getBool(section, key, false);
				config.getStringList(section, key, {});
				config.isLocked(section, key);
			}
	}
	// The configurations live in memory: nothing to write as they go.
	config.impl().dirty = false;
	return 0;
}
