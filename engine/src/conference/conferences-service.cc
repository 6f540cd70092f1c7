#include "conference/conferences-service.hh"

#include "conference/conference-impl.hh"
#include "logging/log.hh"

namespace tessaron {

void ConferencesService::stop() {
	if (mLocal) mLocal->impl().end();
	mLocal.reset();
	const auto remote = mRemote;
	for (const auto &conference : remote)
		conference->impl().endRemote();
	mRemote.clear();
}

std::shared_ptr<Conference> ConferencesService::joinFocus(const std::shared_ptr<Call> &call,
                                                          const std::shared_ptr<const Address> &focus) {
	auto conference = Conference::Impl::createRemote(mCore, call, focus);
	if (!conference) {
		log::warning("conference", "no conference of the focus without an account to take part with");
		return nullptr;
	}
	mRemote.push_back(conference);
	return conference;
}

std::shared_ptr<Conference> ConferencesService::createLocal(const std::shared_ptr<ConferenceParams> &params) {
	if (mLocal) {
		log::warning("conference", "a local conference is already going on");
		return nullptr;
	}
	mLocal = Conference::Impl::createLocal(mCore, params);
	return mLocal;
}

void ConferencesService::deleted(const Conference &conference) {
	if (mLocal.get() == &conference) mLocal.reset();
	mRemote.remove_if([&](const std::shared_ptr<Conference> &remote) { return remote.get() == &conference; });
}

} // namespace tessaron
