/*
 * Holds the core's conferences: at most one local, made on request, and the remote ones joined
 * through a focus. callStateChanged() is where calls come in: it joins the focus that answered an
 * outgoing call, then passes running streams and the call's end to its conference. deleted() and
 * stop() let conferences go.
 */
#include "conference/conferences-service.hh"

#include <tessaron/address.hh>

#include "call/call-impl.hh"
#include "conference/conference-impl.hh"
#include "logging/log.hh"

namespace tessaron {

void ConferencesService::stop() {
	if (mLocal) mLocal->impl().end();
	mLocal.reset();
	// Loops over a copy because deleted() removes from mRemote: if ending a conference led there,
	// iterating the list itself would break.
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

void ConferencesService::callStateChanged(const std::shared_ptr<Call> &call, Call::State state) {
	const Call::Impl &impl = call->impl();
	// The expired() test keeps a call that already has a conference from joining again each time
	// its streams run.
	if (state == Call::State::StreamsRunning && impl.dir == Call::Dir::Outgoing && impl.conference.expired())
		if (const auto contact = impl.remoteContact.empty() ? nullptr : Address::parse(impl.remoteContact);
		    contact && contact->hasUriParam("isfocus"))
			joinFocus(call, contact);
	if (auto member = impl.conference.lock()) {
		if (state == Call::State::StreamsRunning) member->impl().callStreamsRunning(*call);
		if (impl.ended()) member->impl().callEnded(*call);
	}
}

void ConferencesService::deleted(const Conference &conference) {
	// Only the address is compared, as dropping mLocal may free the conference.
	if (mLocal.get() == &conference) mLocal.reset();
	mRemote.remove_if([&](const std::shared_ptr<Conference> &remote) { return remote.get() == &conference; });
}

} // namespace tessaron
