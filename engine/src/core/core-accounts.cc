// Core: accounts and credentials, kept by the AccountService.
#include "core/core-impl.hh"

#include <tessaron/account.hh>
#include <tessaron/auth-info.hh>

#include "account/account-service.hh"

namespace tessaron {

std::list<std::shared_ptr<Account>> Core::getAccountList() const {
	mImpl->checkThread("Core::getAccountList");
	return mImpl->accounts->accounts();
}

std::shared_ptr<Account> Core::getDefaultAccount() const {
	return mImpl->accounts->defaultAccount();
}

void Core::setDefaultAccount(const std::shared_ptr<Account> &account) {
	mImpl->checkThread("Core::setDefaultAccount");
	mImpl->accounts->setDefault(account);
}

// Walks the accounts in the service's order and returns the first whose current params carry the
// key; nullptr when none does.
std::shared_ptr<Account> Core::getAccountByIdkey(const std::string &idkey) const {
	// An empty key is refused before the search, as it would otherwise match the first account
	// whose own idkey is empty.
	if (idkey.empty()) return nullptr;
	for (const auto &account : mImpl->accounts->accounts())
		if (account->getParams()->getIdkey() == idkey) return account;
	return nullptr;
}

std::shared_ptr<AccountParams> Core::createAccountParams() {
	mImpl->checkThread("Core::createAccountParams");
	return mImpl->accounts->createParams();
}

std::shared_ptr<Account> Core::createAccount(const std::shared_ptr<AccountParams> &params) {
	mImpl->checkThread("Core::createAccount");
	return mImpl->accounts->create(params);
}

int Core::addAccount(const std::shared_ptr<Account> &account) {
	mImpl->checkThread("Core::addAccount");
	return mImpl->accounts->add(account);
}

void Core::removeAccount(const std::shared_ptr<Account> &account) {
	mImpl->checkThread("Core::removeAccount");
	// The flag is the sole difference from removeAccountWithData(), which passes true to the same
	// service call; both variants therefore share one removal path.
	mImpl->accounts->remove(account, false);
}

void Core::removeAccountWithData(const std::shared_ptr<Account> &account) {
	mImpl->checkThread("Core::removeAccountWithData");
	mImpl->accounts->remove(account, true);
}

void Core::clearAccounts() {
	mImpl->checkThread("Core::clearAccounts");
	mImpl->accounts->clear();
}

// Looks up by realm, username and domain. The overload below takes a kind and a server instead;
// both search the same collection, the one addAuthInfo() fills.
std::shared_ptr<const AuthInfo>
Core::findAuthInfo(const std::string &realm, const std::string &username, const std::string &domain) const {
	return mImpl->accounts->authInfos().find(realm, username, domain);
}

std::shared_ptr<const AuthInfo>
Core::findAuthInfo(AuthInfo::Kind kind, const std::string &server, const std::string &username) const {
	return mImpl->accounts->authInfos().find(kind, server, username);
}

void Core::addAuthInfo(const std::shared_ptr<const AuthInfo> &info) {
	mImpl->checkThread("Core::addAuthInfo");
	// A null info is ignored. The object is handed over by reference, not as the caller's pointer,
	// whereas removeAuthInfo() passes the pointer itself.
	if (info) mImpl->accounts->authInfos().add(*info);
}

void Core::removeAuthInfo(const std::shared_ptr<const AuthInfo> &info) {
	mImpl->checkThread("Core::removeAuthInfo");
	mImpl->accounts->authInfos().remove(info);
}

std::list<std::shared_ptr<const AuthInfo>> Core::getAuthInfoList() const {
	return mImpl->accounts->authInfos().list();
}

void Core::clearAllAuthInfo() {
	mImpl->checkThread("Core::clearAllAuthInfo");
	mImpl->accounts->authInfos().clear();
}

void Core::abortAuthentication(const std::shared_ptr<const AuthInfo> &info) {
	mImpl->checkThread("Core::abortAuthentication");
	// Goes to forget() with the object's contents and not to remove(), so aborting an
	// authentication and removing an auth info stay two separate operations of the collection. A
	// null info does nothing.
	if (info) mImpl->accounts->authInfos().forget(*info);
}

std::string Core::getKeyringError() const {
	mImpl->checkThread("Core::getKeyringError");
	// Keyring state belongs to the auth info collection; this and isKeyringLocked() just report
	// it, so a caller can tell an error text from a locked keyring.
	return mImpl->accounts->authInfos().keyringError();
}

bool Core::isKeyringLocked() const {
	mImpl->checkThread("Core::isKeyringLocked");
	return mImpl->accounts->authInfos().keyringLocked();
}

void Core::refreshRegisters() {
	mImpl->checkThread("Core::refreshRegisters");
	mImpl->accounts->refreshAll();
}

std::shared_ptr<NatPolicy> Core::createNatPolicy() {
	// The policy comes from the account service and is not built here, as with
	// createAccountParams(), so the service decides how a new one is set up.
	return mImpl->accounts->createNatPolicy();
}

} // namespace tessaron
