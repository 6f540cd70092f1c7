// Core members for conferences.
#include "core/core-impl.hh"

#include <tessaron/account.hh>
#include <tessaron/conference.hh>

#include "account/account-service.hh"
#include "conference/conferences-service.hh"
#include "logging/log.hh"

namespace tessaron {

std::shared_ptr<Conference> Core::createConferenceWithParams(const std::shared_ptr<ConferenceParams> &params) {
	mImpl->checkThread("Core::createConferenceWithParams");
	if (!mImpl->conferences) return nullptr;
	// Works on a clone, because the account may be filled in below and the caller's object must
	// stay as it was.
	const auto chosen = params ? params->clone() : std::make_shared<ConferenceParams>();
	auto account = mImpl->accounts ? mImpl->accounts->accountFor(chosen->getAccount()) : nullptr;
	// A factory address from either the params or the account is enough to refuse the creation,
	// even if the caller set none.
	const bool factory = chosen->getConferenceFactoryAddress() ||
	                     (account && account->getParams()->getAudioVideoConferenceFactoryAddress());
	if (factory) {
		log::error("conference", "conferences on a server are not supported: no conference is created");
		return nullptr;
	}
	// An account chosen by the caller is kept; only a missing one is replaced by what accountFor()
	// returned.
	if (!chosen->getAccount()) chosen->setAccount(account);
	return mImpl->conferences->createLocal(chosen);
}

std::shared_ptr<Conference> Core::getConference() const {
	return mImpl->conferences ? mImpl->conferences->local() : nullptr;
}

} // namespace tessaron
