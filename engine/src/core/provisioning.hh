// Remote provisioning: when the core starts with "misc"/"config-uri" set (http(s)://, file:// or an absolute
// path), fetches that configuration and merges it into the user configuration before the core's services
// read it. Owned by Core::Impl; Core::start() drives it.
#pragma once

#include <functional>
#include <string>

#include <tessaron/core.hh>

#include "net/http-worker.hh"

namespace tessaron {

class Provisioning {
public:
	explicit Provisioning(Core::Impl &core) : mCore(core) {}

	static bool isAcceptedUri(const std::string &uri);
	// Merges XML (text starting with "<") or INI text into the user configuration, overwriting key by key.
	// Nothing is applied when the text cannot be parsed (error says why).
	static bool apply(Config &config, const std::string &content, std::string &error);

	// Fetches and applies the configuration; done runs from iterate() (message empty on success) unless
	// cancel() comes first.
	void fetch(const std::string &uri, std::function<void(bool ok, const std::string &message)> done);
	void cancel();

private:
	void complete(const std::string &uri,
	              const std::string &content,
	              const std::string &error,
	              const std::function<void(bool, const std::string &)> &done);

	Core::Impl &mCore;
	HttpWorker::Id mRequest = 0;
	unsigned mAttempt = 0;
};

} // namespace tessaron
