// The core's local conference (one at a time: it owns the sound devices' mix) and the conferences of the calls
// focuses answered, ended when the core stops.
#pragma once

#include <list>
#include <memory>

#include <tessaron/call.hh>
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
	// The call reached a focus at this address: its conference, or null (logged) without an identity.
	std::shared_ptr<Conference> joinFocus(const std::shared_ptr<Call> &call,
	                                      const std::shared_ptr<const Address> &focus);
	// A call's state changed: a call a focus answered is the way into the focus's conference; the conference a
	// call belongs to follows its streams and its end.
	void callStateChanged(const std::shared_ptr<Call> &call, Call::State state);
	// The conference reached Deleted.
	void deleted(const Conference &conference);

private:
	Core::Impl &mCore;
	std::shared_ptr<Conference> mLocal;
	std::list<std::shared_ptr<Conference>> mRemote;
};

} // namespace tessaron
