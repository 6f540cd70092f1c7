// The core's local conference (one at a time: it owns the sound devices' mix), ended when the core stops.
#pragma once

#include <memory>

#include <tessaron/conference.hh>

#include "core/core-impl.hh"

namespace tessaron {

class ConferencesService : public CoreService {
public:
	explicit ConferencesService(Core::Impl &core) : mCore(core) {}

	bool start(std::string &) override {
		return true;
	}
	void stop() override;

	// A new local conference, or null (logged) while one exists or without an identity.
	std::shared_ptr<Conference> createLocal(const std::shared_ptr<ConferenceParams> &params);
	std::shared_ptr<Conference> local() const {
		return mLocal;
	}
	// The conference reached Deleted.
	void deleted(const Conference &conference);

private:
	Core::Impl &mCore;
	std::shared_ptr<Conference> mLocal;
};

} // namespace tessaron
