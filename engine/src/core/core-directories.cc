// Core members for remote contact directories (LDAP, CardDAV server-side search).
#include "core/core-impl.hh"

#include <tessaron/ldap.hh>

#include "ldap/remote-directories.hh"

namespace tessaron {

std::shared_ptr<LdapParams> Core::createLdapParams() {
	mImpl->checkThread("Core::createLdapParams");
	return std::make_shared<LdapParams>();
}

// Creating a directory does not register it. A search can reach it only after
// addRemoteContactDirectory() has put it into mImpl->directories.
std::shared_ptr<RemoteContactDirectory>
Core::createLdapRemoteContactDirectory(const std::shared_ptr<LdapParams> &params) {
	mImpl->checkThread("Core::createLdapRemoteContactDirectory");
	return std::make_shared<RemoteContactDirectory>(params);
}

std::shared_ptr<RemoteContactDirectory> Core::createCardDavRemoteContactDirectory(const std::string &serverUrl) {
	mImpl->checkThread("Core::createCardDavRemoteContactDirectory");
	return std::make_shared<RemoteContactDirectory>(serverUrl);
}

void Core::addRemoteContactDirectory(const std::shared_ptr<RemoteContactDirectory> &directory) {
	mImpl->checkThread("Core::addRemoteContactDirectory");
	mImpl->directories->add(directory);
}

// Credentials are not touched here. forgetAddressBookCredentials() reads this same registry to
// decide whether a host is still in use, so a directory has to be out of it before that check
// runs.
void Core::removeRemoteContactDirectory(const std::shared_ptr<RemoteContactDirectory> &directory) {
	mImpl->checkThread("Core::removeRemoteContactDirectory");
	mImpl->directories->remove(directory);
}

// The caller gets its own list of shared pointers: adding to or erasing from it registers and
// removes nothing.
std::list<std::shared_ptr<RemoteContactDirectory>> Core::getRemoteContactDirectories() const {
	mImpl->checkThread("Core::getRemoteContactDirectories");
	return mImpl->directories->list();
}

} // namespace tessaron
