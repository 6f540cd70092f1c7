// Implementation side of Config, shared with the engine's own readers of engine keys.
#pragma once

#include <mutex>
#include <string>

#include <tessaron/config.hh>

#include "config/ini-document.hh"

namespace tessaron {

// The largest configuration document read from elsewhere (remote provisioning, XML configuration files).
constexpr size_t MaxConfigurationDocument = 1 << 20;

struct Config::Impl {
	std::string path;
	std::string factoryPath;
	IniDocument user;
	IniDocument factory;
	bool dirty = false;
	// False when the user file could not be read or created: it is then never written, so that a file the
	// program could not read is not replaced by what it holds in memory.
	bool usable = true;
	std::string loadError;

	std::optional<std::string> lookup(const std::string &section, const std::string &key) const;
	bool locked(const std::string &section, const std::string &key) const;
	void set(const std::string &section, const std::string &key, const std::string &value);
	void remove(const std::string &section, const std::string &key);
	void removeSection(const std::string &section);
	void renameSection(const std::string &from, const std::string &to);

	// The "<key>/readonly" entry that locks a key, and the key an entry locks (the entry itself when it is no lock).
	static std::string lockKey(const std::string &key);
	static std::string lockedKey(const std::string &entry);
	// The engine's own readers: a "<key>/readonly" entry overrides the key.
	std::string engineString(const std::string &section, const std::string &key, const std::string &fallback) const;
	int engineInt(const std::string &section, const std::string &key, int fallback) const;
	bool engineBool(const std::string &section, const std::string &key, bool fallback) const;
	// The engine's own writers refuse a locked key (warning logged); true when written.
	bool engineSet(const std::string &section, const std::string &key, const std::string &value);

	static bool parseBool(const std::string &text, bool fallback);
	// An integer, decimal or hexadecimal ("0x1F"), from min to max; fallback when the text holds none, and also, with
	// a warning naming the entry ("section/key"), when it holds one out of that range: a number too large for the
	// type read never reads wrapped (4294967296 as 0, 3000000000 as a negative).
	static int64_t
	parseInteger(const std::string &text, int64_t min, int64_t max, int64_t fallback, const std::string &name);
	static int parseInt(const std::string &text, int fallback, const std::string &name);

	static constexpr const char *BadName = "the configuration holds a section or key name that cannot be stored";
	// Merges an XML configuration document (see xml-config.cc); nothing is applied when it is refused (error
	// says why).
	bool applyXml(const std::string &text, std::string &error);
	// Merges INI text key by key, overwriting; nothing is applied when it is refused.
	bool applyIni(const std::string &text, std::string &error);

	void load();
	int write();
};

} // namespace tessaron
