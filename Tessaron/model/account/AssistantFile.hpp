// One assistant configuration file (":/data/assistant/<name>") applied to the engine configuration for a login
// attempt: every entry it writes is remembered with the value it replaced, so that an attempt that does not end
// in a registered account leaves the configuration as it found it. Used by AccountManager; engine thread.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaron {
class Config;
}

class AssistantFile {
public:
	// The value of one entry of the file; empty when the file has no such entry.
	static std::string value(const QString &name, const std::string &section, const std::string &key);

	// Writes the file's entries into `config`; false (nothing written) when the resource cannot be read or parsed.
	bool apply(const std::shared_ptr<tessaron::Config> &config, const QString &name);
	// Puts back what the entries replaced, removing those that did not exist before. Once only.
	void restore();

private:
	struct Replaced {
		std::string section, key;
		std::optional<std::string> previous;
	};
	std::shared_ptr<tessaron::Config> mConfig;
	std::vector<Replaced> mReplaced;
};
