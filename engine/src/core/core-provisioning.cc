// Core methods of remote provisioning and of the version check.
#include "core/core-impl.hh"

#include "core/provisioning.hh"
#include "core/version-check.hh"
#include "logging/log.hh"

namespace tessaron {

// Returns -1, changing nothing, for a URI that is not accepted or a locked key. The new value is
// read by the next start().
int Core::setProvisioningUri(const std::string &uri) {
	mImpl->checkThread("Core::setProvisioningUri");
	if (!uri.empty() && !Provisioning::isAcceptedUri(uri)) {
		log::warning("core", "refusing provisioning URI " + log::redactUrl(uri));
		return -1;
	}
	// Tested by hand because the writes below do not go through engineSet(), whose result would
	// report a lock.
	if (mImpl->cfg().locked("misc", "config-uri")) {
		log::warning("core", "refusing to change locked key misc/config-uri");
		return -1;
	}
	// Removing the entry makes start() read an empty URI and skip provisioning.
	if (uri.empty())
		mImpl->config->cleanEntry("misc", "config-uri");
	else
		mImpl->cfg().set("misc", "config-uri", uri);
	mImpl->markConfigChanged();
	return 0;
}

std::string Core::getProvisioningUri() const {
	return mImpl->cfg().engineString("misc", "config-uri", "");
}

void Core::checkForUpdate(const std::string &currentVersion) {
	mImpl->checkThread("Core::checkForUpdate");
	VersionCheck::run(*mImpl, currentVersion);
}

} // namespace tessaron
