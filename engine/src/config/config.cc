/*
 * Keeps the settings in two INI documents: a lookup takes the user's value first, then the
 * factory's, and changes touch only the user's document. load() fills both; each real change marks
 * the user's document dirty, and write(), reached from sync() and the destructor, saves it only
 * then. A "/readonly" entry binds the engine's own readers and writer, while the public getters
 * and setters do not consult it. When loading fails, changes still work in memory but are not
 * saved.
 */
#include "config/config-impl.hh"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

#include "logging/log.hh"
#include "util/files.hh"
#include "util/numbers.hh"

namespace tessaron {

namespace {
constexpr const char *LockSuffix = "/readonly";

// The user's names, then the factory's that the user has not.
std::list<std::string> joined(std::list<std::string> names, const std::list<std::string> &more) {
	// With user names a, b and factory names b, c the result is a, b, c.
	const std::unordered_set<std::string> known(names.begin(), names.end());
	for (const auto &name : more)
		if (!known.count(name)) names.push_back(name);
	return names;
}
} // namespace

std::string Config::Impl::lockKey(const std::string &key) {
	return key + LockSuffix;
}

std::string Config::Impl::lockedKey(const std::string &entry) {
	const size_t suffix = std::char_traits<char>::length(LockSuffix);
	// The entry must be longer than the suffix, so a bare "/readonly" comes back unchanged, while
	// "port/readonly" gives "port".
	const bool lock = entry.size() > suffix && entry.compare(entry.size() - suffix, suffix, LockSuffix) == 0;
	return lock ? entry.substr(0, entry.size() - suffix) : entry;
}

// The match is exact and case-sensitive: "True" or "2" gives the fallback.
bool Config::Impl::parseBool(const std::string &text, bool fallback) {
	if (text == "1" || text == "true" || text == "yes" || text == "on") return true;
	if (text == "0" || text == "false" || text == "no" || text == "off") return false;
	return fallback;
}

int64_t Config::Impl::parseInteger(
    const std::string &text, int64_t min, int64_t max, int64_t fallback, const std::string &name) {
	if (text.empty()) return fallback;
	// strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise reject
	// a good number.
	errno = 0;
	char *end = nullptr;
	// Base 0 would also accept hexadecimal, but would read "010" as octal 8; here it reads as 10.
	const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
	const long long value = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
	// Text left after the number makes the whole value unusable: "12abc" gives the fallback,
	// without a warning.
	if (end == text.c_str() || *end != '\0') return fallback;
	// On overflow strtoll returns the nearest limit, which passes the range test when the full
	// 64-bit range is allowed; only errno tells then.
	if (errno == ERANGE || value < min || value > max) {
		log::warning("core", "configuration " + name + " holds a number out of the range it takes (" +
		                         std::to_string(min) + " to " + std::to_string(max) + "): its default " +
		                         std::to_string(fallback) + " is used");
		return fallback;
	}
	return value;
}

int Config::Impl::parseInt(const std::string &text, int fallback, const std::string &name) {
	// The range passed makes the cast lossless.
	return static_cast<int>(parseInteger(text, INT_MIN, INT_MAX, fallback, name));
}

std::optional<std::string> Config::Impl::lookup(const std::string &section, const std::string &key) const {
	// An empty user value still counts as present and hides the factory's.
	if (auto value = user.get(section, key)) return value;
	return factory.get(section, key);
}

bool Config::Impl::locked(const std::string &section, const std::string &key) const {
	// The entry's presence is what locks, whatever its value, and it may come from either
	// document.
	return lookup(section, lockKey(key)).has_value();
}

void Config::Impl::set(const std::string &section, const std::string &key, const std::string &value) {
	if (!IniDocument::isSectionName(section) || !IniDocument::isKeyName(key)) {
		log::warning("core", "a section or key name that the configuration file cannot hold was refused");
		return;
	}
	// Setting the value a key already has reports no change, so it causes no write.
	if (user.set(section, key, value)) dirty = true;
}

void Config::Impl::remove(const std::string &section, const std::string &key) {
	// Only the user's entry goes; a factory value for the key shows through again.
	if (user.remove(section, key)) dirty = true;
}

void Config::Impl::removeSection(const std::string &section) {
	if (user.removeSection(section)) dirty = true;
}

void Config::Impl::renameSection(const std::string &from, const std::string &to) {
	// Nothing changes when the old section is missing or the new name is already taken.
	if (user.renameSection(from, to)) dirty = true;
}

std::string
Config::Impl::engineString(const std::string &section, const std::string &key, const std::string &fallback) const {
	// The lock entry carries the value to use: with port=5060 and port/readonly=5070, the engine
	// reads 5070.
	if (auto value = lookup(section, lockKey(key))) return *value;
	return lookup(section, key).value_or(fallback);
}

int Config::Impl::engineInt(const std::string &section, const std::string &key, int fallback) const {
	// The empty string stands for a missing key, which parseInteger turns into the fallback
	// without a warning.
	return parseInt(engineString(section, key, ""), fallback, section + "/" + key);
}

bool Config::Impl::engineBool(const std::string &section, const std::string &key, bool fallback) const {
	return parseBool(engineString(section, key, ""), fallback);
}

bool Config::Impl::engineSet(const std::string &section, const std::string &key, const std::string &value) {
	// Locks are checked here because set() does not look at them.
	if (locked(section, key)) {
		log::warning("core", "refusing to change locked key " + section + "/" + key);
		return false;
	}
	set(section, key, value);
	return true;
}

bool Config::Impl::applyIni(const std::string &text, std::string &error) {
	IniDocument document;
	// Parsed into a separate document, so a refusal leaves the current settings untouched.
	document.parse(text);
	if (!document.brokenLines().empty()) {
		error = "the configuration cannot be parsed (line " + std::to_string(document.brokenLines().front()) + ")";
		return false;
	}
	// Text holding only comments or blank lines ends here, as it opens no section.
	if (document.sections().empty()) {
		error = "the configuration is empty";
		return false;
	}
	// All names are checked before the first is applied: set() skips a bad name by itself, which
	// would leave a partial merge.
	for (const auto &section : document.sections())
		for (const auto &key : document.keys(section))
			if (!IniDocument::isSectionName(section) || !IniDocument::isKeyName(key)) {
				error = Impl::BadName;
				return false;
			}
	for (const auto &section : document.sections())
		for (const auto &key : document.keys(section))
			set(section, key, document.get(section, key).value_or(""));
	return true;
}

void Config::Impl::load() {
	if (!factoryPath.empty()) {
		std::string text;
		// A factory file that cannot be read is not an error; its document stays empty.
		if (files::readAll(factoryPath, text)) factory.parse(text);
	}
	std::string text;
	if (files::readAll(path, text)) {
		// It holds passwords: one made readable by others (by another program, or before they were kept from
		// them) is the user's alone from this start on, not only from its next save.
		files::keepPrivate(path);
		user.parse(text);
		for (int line : user.brokenLines())
			log::warning("core", "configuration " + path + ": line " + std::to_string(line) +
			                         " is not understood and is kept as it is");
		return;
	}
	// Only a missing file may be created. Any other error means a file may exist with contents
	// that must not be overwritten.
	if (errno != ENOENT) {
		usable = false;
		loadError = "cannot read configuration file " + path + ": " + std::strerror(errno);
		log::error("core", loadError);
		return;
	}
	// A missing file is created empty, with its folder.
	if (!files::makePath(files::dirName(path))) {
		usable = false;
		loadError = "cannot create the folder of configuration file " + path;
		log::error("core", loadError);
		return;
	}
	// write() does nothing unless dirty is set, and a new, empty document has had no change to set
	// it.
	dirty = true;
	if (write() != 0) {
		usable = false;
		loadError = "cannot create configuration file " + path;
	}
}

int Config::Impl::write() {
	if (!dirty) return 0;
	if (!usable) {
		// Logged once per change rather than at every trigger.
		log::error("core", "configuration file " + path + " is left as it is: " + loadError);
		dirty = false;
		return -1;
	}
	const std::string text = user.serialize();
	// Mode 0600 gives access to the owner alone. On failure dirty stays set, so the next write()
	// tries again.
	if (!files::writeAtomically(path, text, 0600)) {
		log::error("core", "cannot write configuration file " + path + ": " + std::strerror(errno));
		return -1;
	}
	dirty = false;
	return 0;
}

Config::Config(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

// Saves pending changes; the result is dropped, as write() logs its own failures.
Config::~Config() {
	mImpl->write();
}

Config::Impl &Config::impl() const {
	return *mImpl;
}

std::string
Config::getString(const std::string &section, const std::string &key, const std::string &defaultValue) const {
	return mImpl->lookup(section, key).value_or(defaultValue);
}

int Config::getInt(const std::string &section, const std::string &key, int defaultValue) const {
	auto value = mImpl->lookup(section, key);
	return value ? Impl::parseInt(*value, defaultValue, section + "/" + key) : defaultValue;
}

int64_t Config::getInt64(const std::string &section, const std::string &key, int64_t defaultValue) const {
	auto value = mImpl->lookup(section, key);
	return value ? Impl::parseInteger(*value, INT64_MIN, INT64_MAX, defaultValue, section + "/" + key) : defaultValue;
}

float Config::getFloat(const std::string &section, const std::string &key, float defaultValue) const {
	auto value = mImpl->lookup(section, key);
	return value ? numbers::parseFloat(*value, defaultValue) : defaultValue;
}

bool Config::getBool(const std::string &section, const std::string &key, bool defaultValue) const {
	auto value = mImpl->lookup(section, key);
	return value ? Impl::parseBool(*value, defaultValue) : defaultValue;
}

std::list<std::string> Config::getStringList(const std::string &section,
                                             const std::string &key,
                                             const std::list<std::string> &defaultValue) const {
	auto value = mImpl->lookup(section, key);
	if (!value) return defaultValue;
	std::list<std::string> items;
	std::stringstream stream(*value);
	std::string item;
	// An empty value gives an empty list, not the default. "a,,b" gives three items, the middle
	// one empty, while "a," gives only "a".
	while (std::getline(stream, item, ','))
		items.push_back(item);
	return items;
}

void Config::setString(const std::string &section, const std::string &key, const std::string &value) {
	mImpl->set(section, key, value);
}

void Config::setInt(const std::string &section, const std::string &key, int value) {
	mImpl->set(section, key, std::to_string(value));
}

void Config::setInt64(const std::string &section, const std::string &key, int64_t value) {
	mImpl->set(section, key, std::to_string(value));
}

void Config::setFloat(const std::string &section, const std::string &key, float value) {
	mImpl->set(section, key, numbers::formatFloat(value));
}

void Config::setBool(const std::string &section, const std::string &key, bool value) {
	// Written in a form parseBool reads back.
	mImpl->set(section, key, value ? "1" : "0");
}

void Config::setStringList(const std::string &section, const std::string &key, const std::list<std::string> &value) {
	std::string joined;
	for (const auto &item : value)
		joined += (joined.empty() ? "" : ",") + item;
	mImpl->set(section, key, joined);
}

bool Config::hasEntry(const std::string &section, const std::string &key) const {
	return mImpl->lookup(section, key).has_value();
}

bool Config::hasSection(const std::string &section) const {
	return mImpl->user.hasSection(section) || mImpl->factory.hasSection(section);
}

void Config::cleanEntry(const std::string &section, const std::string &key) {
	mImpl->remove(section, key);
}

void Config::cleanSection(const std::string &section) {
	mImpl->removeSection(section);
}

std::list<std::string> Config::getSectionsNamesList() const {
	return joined(mImpl->user.sections(), mImpl->factory.sections());
}

std::list<std::string> Config::getKeysNamesList(const std::string &section) const {
	return joined(mImpl->user.keys(section), mImpl->factory.keys(section));
}

bool Config::isLocked(const std::string &section, const std::string &key) const {
	return mImpl->locked(section, key);
}

// Returns 0 when saved or when there was nothing to save, and -1 on failure.
int Config::sync() {
	return mImpl->write();
}

std::string Config::getPath() const {
	return mImpl->path;
}

bool Config::isUsable() const {
	return mImpl->usable;
}

std::string Config::getLoadError() const {
	return mImpl->loadError;
}

} // namespace tessaron
