// The engine's configuration: the user file ("tessaronrc", read and written) over a read-only factory file
// whose values are defaults. Setters change memory at once; the file is written atomically by sync().
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "object.hh"

namespace tessaron {

class Config : public Object {
public:
	~Config() override;

	std::string getString(const std::string &section, const std::string &key, const std::string &defaultValue) const;
	int getInt(const std::string &section, const std::string &key, int defaultValue) const;
	int64_t getInt64(const std::string &section, const std::string &key, int64_t defaultValue) const;
	float getFloat(const std::string &section, const std::string &key, float defaultValue) const;
	bool getBool(const std::string &section, const std::string &key, bool defaultValue) const;
	std::list<std::string>
	getStringList(const std::string &section, const std::string &key, const std::list<std::string> &defaultValue) const;
	void setString(const std::string &section, const std::string &key, const std::string &value);
	void setInt(const std::string &section, const std::string &key, int value);
	void setInt64(const std::string &section, const std::string &key, int64_t value);
	void setFloat(const std::string &section, const std::string &key, float value);
	void setBool(const std::string &section, const std::string &key, bool value);
	void setStringList(const std::string &section, const std::string &key, const std::list<std::string> &value);
	bool hasEntry(const std::string &section, const std::string &key) const;
	bool hasSection(const std::string &section) const;
	void cleanEntry(const std::string &section, const std::string &key);
	void cleanSection(const std::string &section);
	std::list<std::string> getSectionsNamesList() const;
	std::list<std::string> getKeysNamesList(const std::string &section) const;
	// True when "<key>/readonly" exists in the same section (user or factory file).
	bool isLocked(const std::string &section, const std::string &key) const;
	// Writes the user file when changed: 0, or -1 when it could not be written (memory stays authoritative)
	// or when it could not be read at load (such a file is never written).
	int sync();
	int loadFromXmlFile(const std::string &path);
	int loadFromXmlString(const std::string &xml);
	std::string dumpAsXml() const;
	std::string getPath() const;

	// Whether the user file could be read and created; a Core over an unusable file refuses to start, and the
	// file is left as it was.
	bool isUsable() const;
	std::string getLoadError() const;

	struct Impl;
	explicit Config(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

} // namespace tessaron
