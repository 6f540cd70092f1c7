// Core methods of the account-manager service.
#include "core/core-impl.hh"

#include <tessaron/account-manager-services.hh>

namespace tessaron {

void Core::setAccountCreatorUrl(const std::string &url) {
	mImpl->checkThread("Core::setAccountCreatorUrl");
	// The result of engineSet() decides whether the configuration is marked as changed, so a call
	// it answers with false leaves no change to save.
	if (mImpl->cfg().engineSet("account_creator", "url", url)) mImpl->markConfigChanged();
}

std::string Core::getAccountCreatorUrl() const {
	return mImpl->cfg().engineString("account_creator", "url", "");
}

std::shared_ptr<AccountManagerServices> Core::createAccountManagerServices() {
	mImpl->checkThread("Core::createAccountManagerServices");
	// The services object gets a shared pointer to this core, obtained from the reference the core
	// keeps to itself.
	return std::make_shared<AccountManagerServices>(mImpl->self.lock());
}

} // namespace tessaron
