// Core members for presence values.
#include "core/core-impl.hh"

#include <tessaron/account.hh>
#include <tessaron/presence.hh>

namespace tessaron {

std::shared_ptr<PresenceModel> Core::createPresenceModel() const {
	mImpl->checkThread("Core::createPresenceModel");
	return std::make_shared<PresenceModel>();
}

std::shared_ptr<PresenceNote> Core::createPresenceNote(const std::string &content, const std::string &lang) const {
	mImpl->checkThread("Core::createPresenceNote");
	return std::make_shared<PresenceNote>(content, lang);
}

// The default account's presence comes first. Without an account, or when it has no presence, the
// answer is an Open status.
std::shared_ptr<const PresenceModel> Core::getPresenceModel() const {
	mImpl->checkThread("Core::getPresenceModel");
	if (const auto account = getDefaultAccount())
		if (auto presence = account->getPresenceModel()) return presence;
	// Built anew at each call, so two calls give different objects: compare their contents, not
	// the pointers.
	auto online = std::make_shared<PresenceModel>();
	online->setBasicStatus(PresenceBasicStatus::Open);
	return online;
}

} // namespace tessaron
