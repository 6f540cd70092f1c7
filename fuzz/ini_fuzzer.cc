// Fuzz target of the INI reader: the text as the configuration file (kept line by line and written back: what it
// holds reads back the same) and as an INI document of remote provisioning merged into a configuration, whose
// values are then read as numbers and switches.
#include "config/config-impl.hh"
#include "fuzz-input.hh"
#include "util/numbers.hh"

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

	tessaron::Config config(std::make_unique<tessaron::Config::Impl>());
	std::string error;
	if (config.impl().applyIni(text, error)) {
		for (const auto &section : config.getSectionsNamesList())
			for (const auto &key : config.getKeysNamesList(section)) {
				config.getInt(section, key, 0);
				config.getInt64(section, key, 0);
				config.getFloat(section, key, 0);
				config.getBool(section, key, false);
				config.getStringList(section, key, {});
				config.isLocked(section, key);
			}
	}
	// The configuration lives in memory: nothing to write as it goes.
	config.impl().dirty = false;
	return 0;
}
