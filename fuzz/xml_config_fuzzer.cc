// Fuzz target of the XML configuration reader (assistant files, remote provisioning): a document merged into a
// configuration, dumped as XML and merged into a fresh one holds the same entries (but the secrets, which the
// dump masks as "***").
#include "config/config-impl.hh"
#include "fuzz-input.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	tessaron::Config config(std::make_unique<tessaron::Config::Impl>());
	tessaron::Config copy(std::make_unique<tessaron::Config::Impl>());
	if (config.loadFromXmlString(std::string(reinterpret_cast<const char *>(data), size)) == 0) {
		fuzz::check(copy.loadFromXmlString(config.dumpAsXml()) == 0, "a configuration dumped as XML reads");
		fuzz::check(copy.getSectionsNamesList() == config.getSectionsNamesList(),
		            "a configuration dumped and read back has the same sections");
		for (const auto &section : config.getSectionsNamesList())
			for (const auto &key : config.getKeysNamesList(section))
				fuzz::check(copy.getString(section, key, "") == config.getString(section, key, "") ||
				                copy.getString(section, key, "") == "***",
				            "a configuration dumped and read back has the same values");
	}
	// Both live in memory: nothing to write as they go.
	config.impl().dirty = false;
	copy.impl().dirty = false;
	return 0;
}
