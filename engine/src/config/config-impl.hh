// Implementation side of Config, shared with the engine's own readers of engine keys.
#pragma once

#include <mutex>
#include <string>

#include <tessaron/config.hh>

#include "config/ini-document.hh"

namespace tessaron {

struct Config::Impl {
	std::string path;
	std::string factoryPath;
	IniDocument user;
	IniDocument factory;
	bool dirty = false;
	bool usable = true;
	std::string loadError;

	std::optional<std::string> lookup(const std::string &section, const std::string &key) const;
	bool locked(const std::string &section, const std::string &key) const;
	void set(const std::string &section, const std::string &key, const std::string &value);
	void remove(const std::string &section, const std::string &key);
	void removeSection(const std::string &section);
	void renameSection(const std::string &from, const std::string &to);

	// The engine's own readers: a "<key>/readonly" entry overrides the key.
	std::string engineString(const std::string &section, const std::string &key, const std::string &fallback) const;
	int engineInt(const std::string &section, const std::string &key, int fallback) const;
	bool engineBool(const std::string &section, const std::string &key, bool fallback) const;
	// The engine's own writers refuse a locked key (warning logged); true when written.
	bool engineSet(const std::string &section, const std::string &key, const std::string &value);

	static bool parseBool(const std::string &text, bool fallback);
	static int parseInt(const std::string &text, int fallback);

	void load();
	int write();
};

} // namespace tessaron
