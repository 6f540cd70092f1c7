// Implementation side of Conference, in the engine thread. A local conference: its member calls leave the sound
// devices for the mixer; their participants and devices follow the calls (joining, leaving, ending); the local
// user enters, leaves and mutes; voice activity is read from the mixer and the active speaker chosen. With one
// member left, that call goes back to the devices as an ordinary call and the conference ends. A remote one: the
// call to a focus, whose participants, devices and subject come from its conference-info NOTIFYs.
#pragma once

#include <chrono>
#include <list>
#include <memory>
#include <string>

#include <tessaron/audio-device.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>

#include "conference/conference-info.hh"
#include "core/timers.hh"
#include "media/call-recorder.hh"
#include "media/conference-mixer.hh"

namespace tessaron {

class EventSubscription;

// The member call that a device of a local conference stands for (null: none): the device's video is the one that
// call receives, and a window id given to the device goes to that call. Engine thread.
void setMemberCall(const ParticipantDevice &device, const std::shared_ptr<Call> &call);
std::shared_ptr<Call> memberCallOf(const ParticipantDevice &device);
// The direction in which the peer of a member call sends video (Inactive without video).
MediaDirection memberVideoDirection(const Call &call);

struct Conference::Impl {
	struct Member {
		std::shared_ptr<Call> call;
		std::shared_ptr<Participant> participant;
		std::shared_ptr<ParticipantDevice> device;
		int slot = -1;
		MediaDirection video = MediaDirection::Inactive; // as last told to the listeners
	};

	// A local conference of the core, Created at once (its notifications queued); null with the reason logged
	// when the local user has no identity.
	static std::shared_ptr<Conference> createLocal(Core::Impl &core, const std::shared_ptr<ConferenceParams> &params);
	// The conference of a call a focus answered (its Contact at `focus`): Created, subscribed to its state.
	static std::shared_ptr<Conference>
	createRemote(Core::Impl &core, const std::shared_ptr<Call> &call, const std::shared_ptr<const Address> &focus);
	~Impl();

	std::weak_ptr<Conference> self;
	Core::Impl &core;
	std::shared_ptr<ConferenceParams> params;
	State state = State::None;
	time_t startTime = 0;
	std::chrono::steady_clock::time_point startedAt;
	std::shared_ptr<Participant> me;
	std::shared_ptr<ParticipantDevice> localDevice;
	std::list<Member> members;
	bool in = true;
	bool microphoneMuted = false;
	std::shared_ptr<AudioDevice> input;
	std::shared_ptr<AudioDevice> output;
	std::unique_ptr<media::CallRecorder> recorder;
	std::unique_ptr<media::ConferenceMixer> mixer;
	std::shared_ptr<media::AudioCard> inputCard;
	std::shared_ptr<media::AudioCard> outputCard;
	Timers::Id speechTimer = 0;
	std::shared_ptr<ParticipantDevice> activeSpeaker;
	std::shared_ptr<ParticipantDevice> loudest; // the candidate, and since when it is the loudest
	std::chrono::steady_clock::time_point loudestSince;
	// A remote conference: the call to the focus, its address, the others as it reports them.
	bool remote = false;
	std::shared_ptr<Call> focusCall;
	std::shared_ptr<const Address> focusAddress;
	std::list<std::shared_ptr<Participant>> others;
	std::shared_ptr<EventSubscription> subscription;
	int infoVersion = 0;
	bool fullStateReceived = false;

	Impl(Core::Impl &core, const std::shared_ptr<ConferenceParams> &params);
	int add(const std::shared_ptr<Call> &call);
	// What the member calls report.
	void callStreamsRunning(Call &call);
	void callEnded(Call &call);
	// A call invited into this local conference is still on its way.
	bool invitationPending() const;
	// The security the conference's calls have: PointToPoint when every call of it (a remote conference: the call
	// to the focus) is encrypted, else None. A mix made here is decrypted here: a local conference is never end to
	// end.
	Conference::SecurityLevel securityLevel() const;
	// Ends the conference now (its member calls, when any, keep running as ordinary calls).
	void end();
	// A remote conference: a NOTIFY of the focus applied; the end of the focus call.
	void applyInfo(const std::string &body);
	// A known participant as the focus reports it again: its admin role, its devices' states.
	void update(const std::shared_ptr<Participant> &participant, const ConferenceInfoDocument::User &user);
	void endRemote();
	// A participant the focus no longer lists: its devices out of the conference, the listeners told.
	void otherLeft(const std::shared_ptr<Participant> &participant);

	// The mixer's microphone and speaker on the local devices (or off them while out).
	void attachLocal();
	void detachLocal();
	void switchDevice(const std::shared_ptr<AudioDevice> &device, AudioDevice::Capabilities direction);
	void setState(State newState);
	void setDeviceState(const std::shared_ptr<ParticipantDevice> &device, ParticipantDevice::State newState);
	// Joins the member's media to the mix: the device Present with its audio.
	void joinMedia(Member &member);
	// Tells the listeners when the video the member's call receives came or went.
	void updateVideo(Member &member);
	void removeMember(std::list<Member>::iterator member);
	void readSpeech();
	std::shared_ptr<ParticipantDevice> deviceOfSlot(size_t slot) const;
	std::list<Member>::iterator find(const Call &call);
	// Queues a notification of the conference listeners.
	template <class Fn> void notify(Fn fn);
};

} // namespace tessaron
