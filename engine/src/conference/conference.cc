/*
 * Runs a multi-party call from either side: as the host, mixing the calls of its members, or as a
 * guest, following the state that a remote focus publishes. Host events enter through add(),
 * callStreamsRunning() and callEnded(), which keep the members list, the mixer and the sound cards
 * in step. The guest side has no mixer: applyInfo() rebuilds the others list from conference-info
 * documents, and the focus call carries the audio. Both sides change their own state at once and
 * tell listeners through notify(), which queues the callbacks. Termination goes through end() or
 * endRemote(), and both finish in Deleted.
 */
#include "conference/conference-impl.hh"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/audio-device.hh>
#include <tessaron/call-params.hh>
#include <tessaron/call.hh>
#include <tessaron/factory.hh>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "account/account-impl.hh"
#include "call/call-impl.hh"
#include "call/call-log-impl.hh"
#include "call/calls-service.hh"
#include "conference/conferences-service.hh"
#include "logging/log.hh"
#include "media/audio-device-impl.hh"
#include "media/audio-devices.hh"
#include "sip/address-impl.hh"
#include "sip/event-subscription.hh"
#include "sip/sdp-session.hh"

namespace tessaron {

namespace {
using Capability = AudioDevice::Capabilities;
using Clock = std::chrono::steady_clock;
using DeviceState = ParticipantDevice::State;
// How often the voice activity of the mix is read, and how long the loudest speaker holds before it is the
// active speaker.
constexpr auto kSpeechPeriod = std::chrono::milliseconds(100);
// With a reading every 100 ms, a speaker must stay the loudest over ten further readings before
// becoming the active one.
constexpr auto kActiveSpeakerHold = std::chrono::seconds(1);

// States in which the call is established, on hold in either direction included. A call still
// ringing or already ending is refused by add().
bool canJoin(Call::State state) {
	return state == Call::State::StreamsRunning || state == Call::State::Paused ||
	       state == Call::State::PausedByRemote || state == Call::State::Resuming || state == Call::State::Pausing ||
	       state == Call::State::Updating || state == Call::State::UpdatedByRemote;
}

// A null on either side never matches, so two missing addresses are not taken for the same one.
bool sameAddress(const std::shared_ptr<const Address> &a, const std::shared_ptr<const Address> &b) {
	return a && b && a->weakEqual(b);
}

// A focus's endpoint status as a device state.
DeviceState deviceState(const std::string &status) {
	if (status == "connected") return DeviceState::Present;
	if (status == "on-hold") return DeviceState::OnHold;
	if (status == "alerting") return DeviceState::Alerting;
	if (status == "disconnecting") return DeviceState::Leaving;
	if (status == "disconnected") return DeviceState::Left;
	// Any other status, an empty or unknown one included, counts as a device that is still on its
	// way in.
	return DeviceState::Joining;
}
} // namespace

// ---- Impl

Conference::Impl::Impl(Core::Impl &c, const std::shared_ptr<ConferenceParams> &p) : core(c), params(p) {}

// The devices must let go of their calls first, since the application may hold them longer than
// the conference. The cards keep a raw pointer to the mixer, so detachLocal() has to run before
// the mixer is destroyed, and the timer is cancelled because its callback captures this object as
// a raw pointer.
Conference::Impl::~Impl() {
	for (const Member &member : members)
		setMemberCall(*member.device, nullptr);
	detachLocal();
	mixer.reset();
	if (speechTimer) core.timers.cancel(speechTimer);
}

// Builds a hosted conference that is ready for add() on return. The account's identity becomes the
// local participant, who is an administrator. Without an account or an identity address the result
// is null and nothing has been created.
std::shared_ptr<Conference> Conference::Impl::createLocal(Core::Impl &core,
                                                          const std::shared_ptr<ConferenceParams> &params) {
	const auto account = params->getAccount();
	const auto identity = account ? account->getParams()->getIdentityAddress() : nullptr;
	if (!identity) {
		log::error("conference", "no conference without an account to take part with");
		return nullptr;
	}
	auto impl = std::make_unique<Impl>(core, params);
	Impl *raw = impl.get();
	auto conference = std::make_shared<Conference>(std::move(impl));
	// Must come before the first setState(): notify() reaches the conference through this weak
	// pointer, and an event queued without it would be dropped.
	raw->self = conference;
	raw->startTime = time(nullptr);
	raw->startedAt = Clock::now();
	raw->me = std::make_shared<Participant>(identity, true, raw->startTime);
	raw->in = params->localParticipantEnabled();
	raw->localDevice = std::make_shared<ParticipantDevice>(identity, identity->getDisplayName(), raw->me);
	// A host who does not take part is shown as on hold, the same state that leave() gives later.
	raw->localDevice->mState = raw->in ? DeviceState::Present : DeviceState::OnHold;
	raw->localDevice->mAudioAvailable = true;
	raw->me->mDevices.push_back(raw->localDevice);
	raw->recorder = std::make_unique<media::CallRecorder>();
	raw->mixer = std::make_unique<media::ConferenceMixer>();
	raw->mixer->setLocalIn(raw->in);
	// Needs the mixer made above, as attachLocal() does nothing without one.
	raw->attachLocal();
	raw->setState(State::Instantiated);
	raw->setState(State::Created);
	// The raw pointer stays valid for the callback because both end() and the destructor cancel
	// the timer.
	raw->speechTimer = core.timers.start(kSpeechPeriod, [raw] { raw->readSpeech(); });
	log::message("conference", "a local conference is created");
	return conference;
}

// Builds the guest's view of a conference held elsewhere, reached through a call that already
// exists. It subscribes to the focus for the "conference" event, and each body received goes to
// applyInfo(). The participants are therefore unknown on return and arrive with the first
// document.
std::shared_ptr<Conference> Conference::Impl::createRemote(Core::Impl &core,
                                                           const std::shared_ptr<Call> &call,
                                                           const std::shared_ptr<const Address> &focus) {
	Call::Impl &c = call->impl();
	const auto identity = c.account ? c.account->getParams()->getIdentityAddress() : nullptr;
	if (!identity) return nullptr;
	auto params = std::make_shared<ConferenceParams>();
	params->setAccount(c.account);
	auto impl = std::make_unique<Impl>(core, params);
	Impl *raw = impl.get();
	auto conference = std::make_shared<Conference>(std::move(impl));
	raw->self = conference;
	raw->remote = true;
	raw->focusCall = call;
	raw->focusAddress = focus;
	raw->startTime = time(nullptr);
	raw->startedAt = Clock::now();
	raw->me = std::make_shared<Participant>(identity, false, raw->startTime);
	raw->localDevice = std::make_shared<ParticipantDevice>(identity, identity->getDisplayName(), raw->me);
	raw->localDevice->mState = DeviceState::Present;
	raw->localDevice->mAudioAvailable = true;
	raw->me->mDevices.push_back(raw->localDevice);
	// There is no mixer to feed it here, so startRecording() refuses, but isRecording() and
	// stopRecording() still need a recorder to ask.
	raw->recorder = std::make_unique<media::CallRecorder>();
	// The call refers to the conference weakly, so whoever receives the returned pointer has to
	// keep it.
	c.conference = conference;
	c.log->impl().wasConference = true;
	raw->setState(State::Instantiated);
	raw->setState(State::CreationPending);
	raw->setState(State::Created);

	EventSubscription::Target target;
	target.sender = c.account->impl().sender();
	target.uri = focus->asStringUriOnly();
	target.event = "conference";
	target.accept = "application/conference-info+xml";
	target.expires = 600;
	target.what = target.uri + " conference";
	// The conference owns the subscription and the subscription owns this callback, so a strong
	// pointer here would form a cycle that is never freed.
	std::weak_ptr<Conference> weak = conference;
	raw->subscription = std::make_shared<EventSubscription>(*core.sipStack, target, [weak](const std::string &body) {
		if (auto joined = weak.lock()) joined->impl().applyInfo(body);
	});
	raw->subscription->start();
	log::message("conference", "a call joins the conference of the focus " + target.uri);
	return conference;
}

// Brings a participant who is already known up to date. Listeners hear only of real differences,
// so a document that repeats the current state is silent.
void Conference::Impl::update(const std::shared_ptr<Participant> &participant,
                              const ConferenceInfoDocument::User &user) {
	if (participant->mAdmin != user.admin) {
		participant->mAdmin = user.admin;
		notify([participant](const std::shared_ptr<Conference> &conference) {
			conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
				listener->onParticipantAdminStatusChanged(conference, participant);
			});
		});
	}
	// An endpoint is matched to a device by address. One whose entity cannot be parsed changes
	// nothing.
	for (const auto &endpoint : user.endpoints) {
		const auto address = Address::parse(endpoint.entity);
		for (const auto &device : participant->getDevices())
			if (address && device->getAddress()->weakEqual(address) && device->mState != deviceState(endpoint.status))
				setDeviceState(device, deviceState(endpoint.status));
	}
}

// Applies one document of the focus to the others list: users not seen before are added, known
// ones are updated, and those who left are removed in a last pass. Documents that arrive outside
// the Created state are dropped, so nothing is added while the conference is ending.
void Conference::Impl::applyInfo(const std::string &body) {
	if (state != State::Created) return;
	const auto info = ConferenceInfoDocument::parse(body);
	if (!info) {
		log::warning("conference", "the focus sent a conference state that cannot be read");
		return;
	}
	// Anything not marked "partial" counts as full and is accepted whatever its version. After
	// version 4, for example, a partial 5 is applied, while a partial 6 means that 5 was lost and
	// restarts the subscription.
	const bool full = info->state != "partial";
	// A partial state applies only on top of the one before it.
	if (!full && info->version != infoVersion + 1) {
		log::warning("conference", "a conference state is missing: the subscription starts again");
		subscription->start();
		return;
	}
	infoVersion = info->version;
	if (info->subject && *info->subject != params->getSubject()) {
		params->setSubject(*info->subject);
		const std::string subject = *info->subject;
		notify([subject](const std::shared_ptr<Conference> &conference) {
			conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
				listener->onSubjectChanged(conference, subject);
			});
		});
	}
	const auto identity = me->getAddress();
	// The participants by weak key (in list order) and the users who left: a state of many users is matched without
	// walking every participant for each user, nor every user for each participant.
	std::unordered_map<std::string, std::vector<std::shared_ptr<Participant>>> byKey;
	for (const auto &participant : others)
		byKey[weakKey(*participant->getAddress())].push_back(participant);
	// Several addresses may share one weak key, hence a multimap here and a vector above. The key
	// only narrows the search and weakEqual() decides, which works as long as weakly equal
	// addresses give equal keys.
	std::unordered_multimap<std::string, std::shared_ptr<const Address>> deleted;
	std::unordered_set<const Participant *> reported;
	for (const auto &user : info->users) {
		const auto address = Address::parse(user.entity);
		if (!address) continue;
		const std::string key = weakKey(*address);
		if (user.state == "deleted") deleted.emplace(key, address);
		// The focus lists the local user too. Only the administrator flag is taken over, and the
		// entry is kept out of the others list.
		if (address->weakEqual(identity)) {
			me->mAdmin = user.admin;
			continue;
		}
		// Noted above for the last pass. Going on would create a participant for somebody who has
		// just left.
		if (user.state == "deleted") continue;
		// For a new key this creates an empty vector. The participant created below is added to
		// it, so a second entry for the same user in the same document updates that participant
		// and makes no duplicate.
		auto &sameKey = byKey[key];
		auto known = std::find_if(sameKey.begin(), sameKey.end(), [&](const std::shared_ptr<Participant> &participant) {
			return participant->getAddress()->weakEqual(address);
		});
		if (known != sameKey.end()) {
			update(*known, user);
			reported.insert(known->get());
			continue;
		}
		// Set before the participant is made, while the address can still be changed through this
		// pointer.
		if (!user.displayText.empty()) address->setDisplayName(user.displayText);
		auto participant =
		    std::make_shared<Participant>(std::shared_ptr<const Address>(address), user.admin, time(nullptr));
		for (const auto &endpoint : user.endpoints) {
			const auto deviceAddress = Address::parse(endpoint.entity);
			auto device = std::make_shared<ParticipantDevice>(
			    deviceAddress ? std::shared_ptr<const Address>(deviceAddress) : participant->getAddress(),
			    user.displayText, participant);
			device->mState = deviceState(endpoint.status);
			device->mAudioAvailable = endpoint.audio;
			participant->mDevices.push_back(device);
		}
		// Without this mark the last pass of a full state would remove the participant just added.
		reported.insert(participant.get());
		others.push_back(participant);
		sameKey.push_back(participant);
		notify([participant](const std::shared_ptr<Conference> &conference) {
			conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
				listener->onParticipantAdded(conference, participant);
				for (const auto &device : participant->getDevices())
					listener->onParticipantDeviceAdded(conference, device);
			});
		});
	}
	// A full state lists everybody; a partial one those it changes, "deleted" for those who left.
	for (auto it = others.begin(); it != others.end();) {
		const auto address = (*it)->getAddress();
		const auto left = deleted.equal_range(weakKey(*address));
		const bool gone =
		    std::any_of(left.first, left.second, [&](const auto &entry) { return address->weakEqual(entry.second); });
		// With A and B known, a full state listing only A removes B, while a partial state listing
		// only A keeps B. A partial state removes B only when it marks B as "deleted".
		if (gone || (full && !reported.count(it->get()))) {
			// Copied before the erase, which destroys the list's own pointer while otherLeft()
			// still needs the participant.
			const auto participant = *it;
			it = others.erase(it);
			otherLeft(participant);
		} else {
			++it;
		}
	}
	if (full && !fullStateReceived) {
		// Announced once in the life of the conference. Later full states, such as those after a
		// restarted subscription, only bring their differences.
		fullStateReceived = true;
		notify([](const std::shared_ptr<Conference> &conference) {
			conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
				listener->onFullStateReceived(conference);
			});
		});
	}
}

// Expects a participant who is already out of the others list. The devices are marked as gone at
// once, and listeners then hear of each device before the participant itself.
void Conference::Impl::otherLeft(const std::shared_ptr<Participant> &participant) {
	for (const auto &device : participant->getDevices())
		device->mInConference = false;
	notify([participant](const std::shared_ptr<Conference> &conference) {
		conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
			for (const auto &device : participant->getDevices())
				listener->onParticipantDeviceRemoved(conference, device);
			listener->onParticipantRemoved(conference, participant);
		});
	});
}

// Ends the guest's view once the focus call is over. Calling it again after Deleted does nothing,
// and TerminationPending is not announced twice when terminate() has already set it.
void Conference::Impl::endRemote() {
	if (state == State::Deleted) return;
	// Goes first, so that no further document reaches a conference that is being taken down.
	subscription.reset();
	if (state != State::TerminationPending) setState(State::TerminationPending);
	// The list is emptied before the departures are announced, so a listener asking for the
	// participants no longer finds them.
	const auto left = others;
	others.clear();
	for (const auto &participant : left)
		otherLeft(participant);
	localDevice->mInConference = false;
	// The link from the call is cut before the pointer to the call is dropped, after which there
	// would be no way to reach it.
	if (focusCall) focusCall->impl().conference.reset();
	focusCall.reset();
	setState(State::Terminated);
	setState(State::Deleted);
	log::message("conference", "the conference of the focus ended");
	// The locked pointer keeps the conference alive during the call, even if the service drops its
	// own reference.
	if (auto conference = self.lock(); conference && core.conferences) core.conferences->deleted(*conference);
}

// Queues fn to run later with the conference, or not at all if it is gone by then. Since the
// caller has returned when fn runs, fn must capture by value: a reference to a local variable
// would dangle.
template <class Fn> void Conference::Impl::notify(Fn fn) {
	std::weak_ptr<Conference> weak = self;
	core.events.push([weak, fn] {
		if (auto conference = weak.lock()) fn(conference);
	});
}

// The field changes at once and listeners are told later. When createLocal() sets Instantiated and
// then Created, two callbacks are queued, and getState() can already answer Created during the
// first. That is why newState travels with the event. The conference's own listeners come before
// those of the core.
void Conference::Impl::setState(State newState) {
	state = newState;
	Core::Impl *c = &core;
	notify([newState, c](const std::shared_ptr<Conference> &conference) {
		conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
			listener->onStateChanged(conference, newState);
		});
		c->notifyNow([&](const auto &listener, const auto &core) {
			listener->onConferenceStateChanged(core, conference, newState);
		});
	});
}

// Announces every call, even when the state stays the same. Callers that want silence on repeats
// compare first, as update() and joinMedia() do.
void Conference::Impl::setDeviceState(const std::shared_ptr<ParticipantDevice> &device, DeviceState newState) {
	device->mState = newState;
	notify([device, newState](const std::shared_ptr<Conference> &conference) {
		device->notifyListeners([&](const std::shared_ptr<ParticipantDeviceListener> &listener) {
			listener->onStateChanged(device, newState);
		});
		conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
			listener->onParticipantDeviceStateChanged(conference, device, newState);
		});
	});
}

// Connects the mixer to a capture and a playback card, each being the device chosen for the
// conference or else the one the core has in use. A direction that already has a card is left
// alone, so the method can be called again to fill in just the missing one.
void Conference::Impl::attachLocal() {
	if (!mixer) return;
	auto &devices = *core.audio;
	const auto in = input ? input : devices.inUse(Capability::CapabilityRecord);
	const auto out = output ? output : devices.inUse(Capability::CapabilityPlay);
	if (in && !inputCard) {
		// The card itself is kept, not looked up again later, so that detachLocal() removes the
		// mixer from the very card it was added to even if the device in use has changed.
		inputCard = in->impl().card;
		if (!inputCard->addCaptureSink(mixer.get())) {
			log::warning("conference", "the conference cannot capture from " + in->getId());
			// An empty pointer marks the direction as unattached: detachLocal() skips it and a
			// later attachLocal() tries again.
			inputCard.reset();
		}
	}
	if (out && !outputCard) {
		outputCard = out->impl().card;
		if (!outputCard->addPlaybackSource(mixer.get())) {
			log::warning("conference", "the conference cannot play on " + out->getId());
			outputCard.reset();
		}
	}
}

// Must run while the mixer still exists, because the cards find the entry to remove by its
// address. Running it twice is harmless, as the card pointers are cleared.
void Conference::Impl::detachLocal() {
	if (inputCard) inputCard->removeCaptureSink(mixer.get());
	if (outputCard) outputCard->removePlaybackSource(mixer.get());
	inputCard.reset();
	outputCard.reset();
}

// Compares the call object and not its address, so two calls from the same party remain two
// members.
std::list<Conference::Impl::Member>::iterator Conference::Impl::find(const Call &call) {
	return std::find_if(members.begin(), members.end(), [&](const Member &m) { return m.call.get() == &call; });
}

// A guest can judge only its own leg to the focus. A host needs every member encrypted: two
// encrypted calls and a plain one give None. The empty check is needed because all_of() is true
// for an empty list, which would report an empty conference as encrypted.
Conference::SecurityLevel Conference::Impl::securityLevel() const {
	const auto encrypted = [](const std::shared_ptr<Call> &call) {
		const auto current = call ? call->getCurrentParams() : nullptr;
		return current && current->getMediaEncryption() != MediaEncryption::None;
	};
	const bool allEncrypted =
	    remote ? encrypted(focusCall)
	           : !members.empty() &&
	                 std::all_of(members.begin(), members.end(), [&](const Member &m) { return encrypted(m.call); });
	return allEncrypted ? Conference::SecurityLevel::PointToPoint : Conference::SecurityLevel::None;
}

// Makes an established call a member of a hosted conference. The member is listed at once with its
// device in Joining, and its audio enters the mix only when its streams run: here if they already
// do, otherwise through callStreamsRunning(). Each refusal comes before the member is created.
int Conference::Impl::add(const std::shared_ptr<Call> &call) {
	if (state != State::Created || !call || remote) return -1;
	Call::Impl &c = call->impl();
	// Adding a call twice is a success without effect. A call in another conference has to leave
	// it first.
	if (c.conference.lock()) return c.conference.lock() == self.lock() ? 0 : -1;
	if (!canJoin(c.state)) {
		log::warning("conference", "only an established call joins a conference");
		return -1;
	}
	if (members.size() >= media::ConferenceMixer::kMaxMembers) {
		log::warning("conference", "the conference is full");
		return -1;
	}
	// A call on hold has no media to mix, so it is resumed. It becomes a member right away, and
	// its audio follows once the streams run again.
	if (c.state == Call::State::Paused && c.resume(false) != 0) return -1;

	Member member;
	member.call = call;
	member.participant = std::make_shared<Participant>(call->getRemoteAddress(), false, time(nullptr));
	// The contact names the device rather than the user, so it is preferred for the device's
	// address. The remote address stands in when there is no contact or it cannot be parsed.
	const auto contact = c.remoteContact.empty() ? nullptr : Address::parse(c.remoteContact);
	const auto address = contact ? std::shared_ptr<const Address>(contact) : call->getRemoteAddress();
	const std::string name = c.remoteUserAgent.empty() ? call->getRemoteAddress()->getDisplayName() : c.remoteUserAgent;
	member.device = std::make_shared<ParticipantDevice>(address, name, member.participant);
	const bool encrypted = call->getCurrentParams()->getMediaEncryption() != MediaEncryption::None;
	const auto level = encrypted ? tessaron::SecurityLevel::PointToPointEncrypted : tessaron::SecurityLevel::None;
	member.participant->mSecurityLevel = member.device->mSecurityLevel = level;
	member.participant->mDevices.push_back(member.device);
	// From here on callEnded() and invitationPending() can tell that the call belongs to this
	// conference.
	c.conference = self;
	members.push_back(member);
	// Undone with nullptr in removeMember() and in the destructor.
	setMemberCall(*member.device, call);

	const auto participant = member.participant;
	const auto device = member.device;
	notify([participant, device](const std::shared_ptr<Conference> &conference) {
		conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
			listener->onParticipantAdded(conference, participant);
			listener->onParticipantDeviceAdded(conference, device);
		});
	});
	setDeviceState(device, DeviceState::Joining);
	log::message("conference", "a call joins the conference: " + call->getRemoteAddress()->asStringUriOnly());
	if (c.state == Call::State::StreamsRunning) {
		joinMedia(members.back());
		updateVideo(members.back());
	}
	return 0;
}

// Runs each time the call's streams start, not just the first time. The audio is connected to the
// mixer on every run, while the announcements below are made only when the device was not yet
// Present.
void Conference::Impl::joinMedia(Member &member) {
	member.call->impl().audio->joinMixer(mixer.get());
	if (member.device->mState == DeviceState::Present) return;
	member.device->mAudioAvailable = true;
	setDeviceState(member.device, DeviceState::Present);
	const auto device = member.device;
	notify([device](const std::shared_ptr<Conference> &conference) {
		device->notifyListeners([&](const std::shared_ptr<ParticipantDeviceListener> &listener) {
			listener->onStreamAvailabilityChanged(device, true, StreamType::Audio);
			listener->onStreamCapabilityChanged(device, MediaDirection::SendRecv, StreamType::Audio);
		});
		conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
			listener->onParticipantDeviceMediaAvailabilityChanged(conference, device);
		});
	});
}

// The member remembers the last direction announced, so streams that restart with the same video
// direction cause no event.
void Conference::Impl::updateVideo(Member &member) {
	const MediaDirection direction = memberVideoDirection(*member.call);
	if (direction == member.video) return;
	member.video = direction;
	const auto device = member.device;
	notify([device, direction](const std::shared_ptr<Conference> &conference) {
		device->notifyListeners([&](const std::shared_ptr<ParticipantDeviceListener> &listener) {
			listener->onStreamAvailabilityChanged(device, sends(direction), StreamType::Video);
			listener->onStreamCapabilityChanged(device, direction, StreamType::Video);
		});
		conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
			listener->onParticipantDeviceMediaAvailabilityChanged(conference, device);
		});
	});
}

// Takes a call whose media has just started. A member is connected to the mixer, and a call placed
// by inviteParticipants() becomes a member at this point. A guest has nothing to mix.
void Conference::Impl::callStreamsRunning(Call &call) {
	if (remote) return;
	const auto member = find(call);
	if (member != members.end()) {
		joinMedia(*member);
		updateVideo(*member);
		return;
	}
	// A call placed for the conference.
	call.impl().conference.reset();
	// The link is cleared just before because add() would otherwise take the call for one that has
	// already joined and return 0 without making it a member.
	add(call.impl().self.lock());
}

// Takes a call out of the mix and out of the list without ending it. The iterator is invalid
// afterwards.
void Conference::Impl::removeMember(std::list<Member>::iterator member) {
	Call::Impl &c = member->call->impl();
	// A call still running goes back to the sound devices.
	c.audio->leaveMixer();
	c.conference.reset();
	// Copied because the erase below destroys the member, while the queued event still has to name
	// both.
	const auto participant = member->participant;
	const auto device = member->device;
	// The device's window goes with it: the call, going on alone, no longer draws there.
	if (device->mWindowId && member->call->getNativeVideoWindowId() == device->mWindowId)
		member->call->setNativeVideoWindowId(nullptr);
	setMemberCall(*device, nullptr);
	device->mAudioAvailable = false;
	device->mSpeaking = false;
	setDeviceState(device, DeviceState::Leaving);
	device->mInConference = false;
	// Otherwise getActiveSpeakerParticipantDevice() could go on returning a device that has left.
	if (activeSpeaker == device) activeSpeaker.reset();
	if (loudest == device) loudest.reset();
	members.erase(member);
	notify([participant, device](const std::shared_ptr<Conference> &conference) {
		conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
			listener->onParticipantDeviceRemoved(conference, device);
			listener->onParticipantRemoved(conference, participant);
		});
	});
}

// Handles the end of any call linked to this conference: the focus call of a guest, an invitation
// that never joined, or a member.
void Conference::Impl::callEnded(Call &call) {
	if (remote) {
		if (focusCall.get() == &call) endRemote();
		return;
	}
	const auto member = find(call);
	if (member == members.end()) {
		// An invited call that ended before it joined: without members and without another invitation on its way,
		// the conference has nobody to mix (and would keep the next one from being made).
		call.impl().conference.reset();
		if (state == State::Created && members.empty() && !invitationPending()) end();
		return;
	}
	removeMember(member);
	if (state != State::Created && state != State::TerminationPending) return;
	// Alone with one member, the conference has no purpose: that call goes on as an ordinary call.
	if (members.size() <= 1 || state == State::TerminationPending) {
		// During terminate() the calls end one after another, and only the last one finishes the
		// conference. The others must still end as calls, so they are not released here.
		if (state == State::TerminationPending && !members.empty()) return;
		end();
	}
}

// An invited call carries the link to the conference before it is a member, and that link is what
// is looked for. Members carry it too, so the answer is only meaningful while the members list is
// empty.
bool Conference::Impl::invitationPending() const {
	const auto conference = self.lock();
	if (!conference || !core.calls) return false;
	for (const auto &call : core.calls->calls())
		if (!call->impl().ended() && call->impl().conference.lock() == conference) return true;
	return false;
}

// Shuts down a hosted conference. Remaining members are released with their calls still running,
// then the recorder, the cards and the timer are stopped before Terminated is announced. A second
// call after Deleted returns at once.
void Conference::Impl::end() {
	if (state == State::Deleted) return;
	if (state != State::TerminationPending) setState(State::TerminationPending);
	while (!members.empty())
		removeMember(members.begin());
	recorder->close();
	mixer->setRecorder(nullptr);
	detachLocal();
	if (speechTimer) core.timers.cancel(speechTimer);
	// Zero means no timer, which keeps the destructor from cancelling it again.
	speechTimer = 0;
	localDevice->mInConference = false;
	setState(State::Terminated);
	setState(State::Deleted);
	log::message("conference", "the local conference ended");
	if (auto conference = self.lock(); conference && core.conferences) core.conferences->deleted(*conference);
}

// Finds who occupies a place in the mixer. A place that belongs to no current member gives null.
std::shared_ptr<ParticipantDevice> Conference::Impl::deviceOfSlot(size_t slot) const {
	if (slot == media::ConferenceMixer::kLocal) return localDevice;
	for (const auto &member : members)
		if (member.call->impl().audio->mixerSlot() == static_cast<int>(slot)) return member.device;
	return nullptr;
}

// One reading of the mixer's voice activity: it updates the speaking flag of each device, picks
// the loudest speaker and decides whether the active speaker changes.
void Conference::Impl::readSpeech() {
	// Each timer serves one reading, so the next is started here. Storing its id first means that
	// end() can cancel it at any moment.
	speechTimer = core.timers.start(kSpeechPeriod, [this] { readSpeech(); });
	std::shared_ptr<ParticipantDevice> louder;
	// Only a speaking device above the silence level can win, and the comparison is strict. With
	// the local device at -30 dB and a member at -20 dB the member wins. At equal levels the one
	// read first stays, the local device being read before the members.
	float loudestDb = media::kSilenceDb;
	auto read = [&](const std::shared_ptr<ParticipantDevice> &device, int slot) {
		// A negative slot means that the call is not in the mixer, as for a member still joining.
		if (slot < 0) return;
		const bool speaking = mixer->speaking(static_cast<size_t>(slot));
		if (speaking && mixer->levelDb(static_cast<size_t>(slot)) > loudestDb) {
			louder = device;
			loudestDb = mixer->levelDb(static_cast<size_t>(slot));
		}
		if (speaking == device->mSpeaking) return;
		device->mSpeaking = speaking;
		notify([device, speaking](const std::shared_ptr<Conference> &conference) {
			device->notifyListeners([&](const std::shared_ptr<ParticipantDeviceListener> &listener) {
				listener->onIsSpeakingChanged(device, speaking);
			});
			conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
				listener->onParticipantDeviceIsSpeakingChanged(conference, device, speaking);
			});
		});
	};
	read(localDevice, static_cast<int>(media::ConferenceMixer::kLocal));
	for (const auto &member : members)
		read(member.device, member.call->impl().audio->mixerSlot());

	const auto now = Clock::now();
	// A change of the loudest restarts the hold. If A is active and B is the loudest from 2.0 s to
	// 2.6 s, B never reaches one second and A stays active. Had B lasted until the reading at 3.0
	// s, it would have taken over.
	if (louder != loudest) {
		loudest = louder;
		loudestSince = now;
	}
	// Nobody speaking ends the active speaker at once; a new one holds for a second first.
	const bool held = !loudest || now - loudestSince >= kActiveSpeakerHold;
	// When nobody speaks, the new active speaker is null, and listeners receive that null as the
	// end of the previous one.
	if (!held || loudest == activeSpeaker) return;
	activeSpeaker = loudest;
	const auto speaker = activeSpeaker;
	notify([speaker](const std::shared_ptr<Conference> &conference) {
		conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
			listener->onActiveSpeakerParticipantDevice(conference, speaker);
		});
	});
}

// ---- Conference

Conference::Conference(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

Conference::~Conference() = default;

Conference::Impl &Conference::impl() const {
	return *mImpl;
}

std::shared_ptr<Core> Conference::getCore() const {
	return mImpl->core.core();
}

Conference::State Conference::getState() const {
	return mImpl->state;
}

bool Conference::isLocal() const {
	return !mImpl->remote;
}

// Its security level is the one the media really have, whatever was asked at creation (see Impl::securityLevel).
std::shared_ptr<const ConferenceParams> Conference::getCurrentParams() const {
	if (mImpl->state == State::Deleted) return nullptr;
	// The measured level is written into a copy, so the stored parameters keep what was asked for.
	auto current = mImpl->params->clone();
	current->setSecurityLevel(mImpl->securityLevel());
	return current;
}

std::shared_ptr<Participant> Conference::getMe() const {
	return mImpl->state == State::Deleted ? nullptr : mImpl->me;
}

// The local participant is not part of this list and is found through getMe().
std::list<std::shared_ptr<Participant>> Conference::getParticipantList() const {
	if (mImpl->remote) return mImpl->others;
	std::list<std::shared_ptr<Participant>> participants;
	for (const auto &member : mImpl->members)
		participants.push_back(member.participant);
	return participants;
}

// Unlike the participant list, this one includes the local device, in first place. Only one of the
// two loops finds anything: members are filled on the host's side and others on the guest's.
std::list<std::shared_ptr<ParticipantDevice>> Conference::getParticipantDeviceList() const {
	std::list<std::shared_ptr<ParticipantDevice>> devices;
	if (mImpl->state == State::Deleted) return devices;
	devices.push_back(mImpl->localDevice);
	for (const auto &member : mImpl->members)
		devices.push_back(member.device);
	for (const auto &participant : mImpl->others)
		for (const auto &device : participant->getDevices())
			devices.push_back(device);
	return devices;
}

// The local participant is tried first. A null address finds nobody, as sameAddress() rejects it.
std::shared_ptr<Participant> Conference::findParticipant(const std::shared_ptr<const Address> &address) const {
	if (mImpl->me && sameAddress(mImpl->me->getAddress(), address)) return mImpl->me;
	for (const auto &member : mImpl->members)
		if (sameAddress(member.participant->getAddress(), address)) return member.participant;
	for (const auto &participant : mImpl->others)
		if (sameAddress(participant->getAddress(), address)) return participant;
	return nullptr;
}

std::shared_ptr<ParticipantDevice> Conference::getActiveSpeakerParticipantDevice() const {
	return mImpl->activeSpeaker;
}

std::shared_ptr<Participant> Conference::getScreenSharingParticipant() const {
	return nullptr;
}

std::shared_ptr<ParticipantDevice> Conference::getScreenSharingParticipantDevice() const {
	return nullptr;
}

// Null for a hosted conference, which has no focus call, and for a guest's once that call has
// ended.
std::shared_ptr<Call> Conference::getCall() const {
	return mImpl->focusCall;
}

std::shared_ptr<const Address> Conference::getConferenceAddress() const {
	return mImpl->focusAddress;
}

std::string Conference::getSubject() const {
	return mImpl->params->getSubject();
}

// Setting the subject it already has succeeds without an event.
int Conference::setSubject(const std::string &subject) {
	if (mImpl->state != State::Created) return -1;
	if (subject == mImpl->params->getSubject()) return 0;
	mImpl->params->setSubject(subject);
	mImpl->notify([subject](const std::shared_ptr<Conference> &conference) {
		conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
			listener->onSubjectChanged(conference, subject);
		});
	});
	return 0;
}

time_t Conference::getStartTime() const {
	return mImpl->startTime;
}

// Measured on the steady clock, so a change of the system time does not alter it. Fractions are
// cut off: 59.9 seconds give 59.
int Conference::getDuration() const {
	return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - mImpl->startedAt).count());
}

// A hold counts from the moment it is requested, so Pausing already means out. A call held by the
// focus still counts as in.
bool Conference::isIn() const {
	if (mImpl->state != State::Created) return false;
	if (!mImpl->remote) return mImpl->in;
	// A remote conference: while its focus call is not on hold.
	const auto &call = mImpl->focusCall;
	return call && call->getState() != Call::State::Pausing && call->getState() != Call::State::Paused;
}

// For a host this opens the local side of the mix at once. For a guest the result is that of
// resuming the focus call, and isIn() follows the state of that call.
int Conference::enter() {
	if (mImpl->state != State::Created) return -1;
	if (isIn()) return 0;
	// A remote conference: the focus call is taken off hold.
	if (mImpl->remote) return mImpl->focusCall ? mImpl->focusCall->resume() : -1;
	if (!mImpl->mixer) return -1;
	mImpl->in = true;
	mImpl->mixer->setLocalIn(true);
	mImpl->setDeviceState(mImpl->localDevice, DeviceState::Present);
	return 0;
}

// The conference goes on without the local participant: a host keeps mixing the members among
// themselves.
int Conference::leave() {
	if (mImpl->state != State::Created) return -1;
	if (!isIn()) return 0;
	// A remote conference: the focus call is put on hold.
	if (mImpl->remote) return mImpl->focusCall->pause();
	if (!mImpl->mixer) return -1;
	mImpl->in = false;
	mImpl->mixer->setLocalIn(false);
	mImpl->setDeviceState(mImpl->localDevice, DeviceState::OnHold);
	return 0;
}

bool Conference::getMicrophoneMuted() const {
	return mImpl->microphoneMuted;
}

void Conference::setMicrophoneMuted(bool muted) {
	if (muted == mImpl->microphoneMuted) return;
	// The local source: the microphone in the mix here, or the one the focus call sends.
	if (mImpl->remote) {
		if (!mImpl->focusCall) return;
		mImpl->focusCall->setMicrophoneMuted(muted);
	} else {
		if (!mImpl->mixer) return;
		mImpl->mixer->setLocalMuted(muted);
	}
	// Recorded only once the source has been told. If an early return above had already changed
	// it, the next identical request would be taken as done.
	mImpl->microphoneMuted = muted;
	const auto device = mImpl->localDevice;
	device->mMuted = muted;
	mImpl->notify([device, muted](const std::shared_ptr<Conference> &conference) {
		device->notifyListeners(
		    [&](const std::shared_ptr<ParticipantDeviceListener> &listener) { listener->onIsMuted(device, muted); });
		conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
			listener->onParticipantDeviceIsMuted(conference, device, muted);
		});
	});
}

std::shared_ptr<const AudioDevice> Conference::getInputAudioDevice() const {
	return mImpl->input ? mImpl->input : mImpl->core.audio->inUse(Capability::CapabilityRecord);
}

std::shared_ptr<const AudioDevice> Conference::getOutputAudioDevice() const {
	return mImpl->output ? mImpl->output : mImpl->core.audio->inUse(Capability::CapabilityPlay);
}

// Moves one direction of a hosted conference to another device. A null device, one that lacks the
// capability, or the one already chosen changes nothing and causes no event.
void Conference::Impl::switchDevice(const std::shared_ptr<AudioDevice> &device, Capability direction) {
	const bool capture = direction == Capability::CapabilityRecord;
	auto &chosen = capture ? input : output;
	auto &card = capture ? inputCard : outputCard;
	if (!device || !device->hasCapability(direction) || chosen == device) return;
	chosen = device;
	// The old card has to be released and its pointer cleared, because attachLocal() skips a
	// direction that still has a card.
	if (mixer && card) {
		if (capture)
			card->removeCaptureSink(mixer.get());
		else
			card->removePlaybackSource(mixer.get());
		card.reset();
	}
	// In any other state the choice is only remembered.
	if (state == State::Created) attachLocal();
	notify([device](const std::shared_ptr<Conference> &conference) {
		conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
			listener->onAudioDeviceChanged(conference, device);
		});
	});
}

void Conference::setInputAudioDevice(const std::shared_ptr<AudioDevice> &device) {
	mImpl->switchDevice(device, Capability::CapabilityRecord);
}

void Conference::setOutputAudioDevice(const std::shared_ptr<AudioDevice> &device) {
	mImpl->switchDevice(device, Capability::CapabilityPlay);
}

// Cloned because the invitation takes addresses it may modify, while this one is const.
int Conference::addParticipant(const std::shared_ptr<const Address> &address) {
	if (!address) return -1;
	return inviteParticipants({address->clone()}, nullptr);
}

int Conference::addParticipant(const std::shared_ptr<Call> &call) {
	return mImpl->add(call);
}

// A call that is refused does not stop the others. The result is -1 if at least one failed, even
// though the rest have joined.
int Conference::addParticipants(const std::list<std::shared_ptr<Call>> &calls) {
	int result = 0;
	for (const auto &call : calls)
		if (mImpl->add(call) != 0) result = -1;
	return result;
}

// Places a call to each address on behalf of a hosted conference. A return of 0 means the calls
// were started, not that anybody has joined: that happens in callStreamsRunning(). Null addresses
// are skipped, and one failure does not stop the rest.
int Conference::inviteParticipants(const std::list<std::shared_ptr<Address>> &addresses,
                                   const std::shared_ptr<const CallParams> &params) {
	auto core = mImpl->core.core();
	if (!core || mImpl->state != State::Created || mImpl->remote) return -1;
	int result = 0;
	for (const auto &address : addresses) {
		if (!address) continue;
		bool known = false;
		// Looks at all calls of the core, not just the members, so a party already in a separate
		// call is not called a second time. This does not count as a failure.
		for (const auto &call : core->getCalls())
			known = known || sameAddress(call->getRemoteAddress(), address);
		if (known) continue;
		// Each call gets its own copy, so filling in the conference's account does not touch the
		// caller's parameters.
		auto callParams = params ? params->copy() : core->createCallParams(nullptr);
		if (!callParams->getAccount()) callParams->setAccount(mImpl->params->getAccount());
		// It joins once its media runs.
		if (!mImpl->core.calls->invite(address, callParams, mImpl->self.lock())) result = -1;
	}
	return result;
}

// Ends the participant's call and leaves the member in the list, which callEnded() cleans up.
// Participants of a remote conference are not members here, so the answer for them is -1.
int Conference::removeParticipant(const std::shared_ptr<const Participant> &participant) {
	for (const auto &member : mImpl->members)
		if (member.participant == participant) return member.call->terminate();
	return -1;
}

void Conference::setParticipantAdminStatus(const std::shared_ptr<Participant> &participant, bool isAdmin) {
	if (!participant || participant->mAdmin == isAdmin) return;
	// The role can be changed for the local participant and for members. Participants reported by
	// a focus are left alone, since their role comes from its documents.
	const bool ours = participant == mImpl->me ||
	                  std::any_of(mImpl->members.begin(), mImpl->members.end(),
	                              [&](const Impl::Member &member) { return member.participant == participant; });
	if (!ours) return;
	participant->mAdmin = isAdmin;
	mImpl->notify([participant](const std::shared_ptr<Conference> &conference) {
		conference->notifyListeners([&](const std::shared_ptr<ConferenceListener> &listener) {
			listener->onParticipantAdminStatusChanged(conference, participant);
		});
	});
}

// Only starts the termination when there are calls to end: the final states follow from
// callEnded(), once the focus call or the last member's call is over. A second request in the
// meantime returns -1, as the state is no longer Created.
int Conference::terminate() {
	if (mImpl->state != State::Created) return -1;
	if (mImpl->remote) {
		mImpl->setState(State::TerminationPending);
		return mImpl->focusCall->terminate();
	}
	if (mImpl->members.empty()) {
		mImpl->end();
		return 0;
	}
	mImpl->setState(State::TerminationPending);
	// A copy is walked because ending a call can remove its member from the real list, which would
	// invalidate the iteration.
	const auto members = mImpl->members;
	for (const auto &member : members)
		member.call->terminate();
	return 0;
}

bool Conference::isRecording() const {
	return mImpl->recorder->isOpen();
}

// Works only for a host, since what is recorded is the mix.
int Conference::startRecording(const std::string &path) {
	if (mImpl->state != State::Created || !mImpl->mixer) return -1;
	std::string error;
	if (!mImpl->recorder->open(path, error)) {
		log::error("conference", "the conference is not recorded: " + error);
		return -1;
	}
	// Handed over only after the file has opened, so a failure leaves the mixer as it was.
	mImpl->mixer->setRecorder(mImpl->recorder.get());
	return 0;
}

int Conference::stopRecording() {
	if (!mImpl->recorder->isOpen()) return -1;
	mImpl->recorder->close();
	return 0;
}

std::shared_ptr<ChatRoom> Conference::getChatRoom() const {
	return nullptr;
}

} // namespace tessaron
