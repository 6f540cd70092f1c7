#include "conference/conferences-service.hh"

#include "conference/conference-impl.hh"
#include "logging/log.hh"

namespace tessaron {

void ConferencesService::stop() {
	if (mLocal) mLocal->impl().end();
	mLocal.reset();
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
}

} // namespace tessaron
