// Conferences (local mixing or a remote focus), their parameters and the chat part of them, and their
// participants.
#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>

#include "chat.hh"
#include "enums.hh"
#include "object.hh"

namespace tessaron {

class Account;
class Address;
class ChatParams;

class AudioDevice;
class Call;
class CallParams;
class ChatRoom;
class ConferenceListener;
class ConferenceParams;
class Core;
class Participant;
class ParticipantDevice;
class ParticipantDeviceListener;

// A local conference mixes the audio of its member calls and of the local user here; a remote one is a focus
// on a server.
class Conference : public Object, public Listenable<ConferenceListener> {
public:
	enum class State {
		None = 0,
		Instantiated = 1,
		CreationPending = 2,
		Created = 3,
		CreationFailed = 4,
		TerminationPending = 5,
		Terminated = 6,
		TerminationFailed = 7,
		Deleted = 8
	};
	enum class Layout { Grid = 0, ActiveSpeaker = 1 };
	enum class SecurityLevel { None = 0, PointToPoint = 1, EndToEnd = 2 };

	struct Impl;
	explicit Conference(std::unique_ptr<Impl> impl);
	~Conference() override;
	Impl &impl() const;

	std::shared_ptr<Core> getCore() const;
	State getState() const;
	bool isLocal() const;
	// Null after Deleted.
	std::shared_ptr<const ConferenceParams> getCurrentParams() const;
	// The local participant (admin of a local conference); null only after Deleted.
	std::shared_ptr<Participant> getMe() const;
	// The others, in joining order.
	std::list<std::shared_ptr<Participant>> getParticipantList() const;
	// The local device first, then the others' devices in joining order.
	std::list<std::shared_ptr<ParticipantDevice>> getParticipantDeviceList() const;
	std::shared_ptr<Participant> findParticipant(const std::shared_ptr<const Address> &address) const;
	// Null when nobody speaks.
	std::shared_ptr<ParticipantDevice> getActiveSpeakerParticipantDevice() const;
	// Null: nobody shares a screen through a conference of this engine.
	std::shared_ptr<Participant> getScreenSharingParticipant() const;
	std::shared_ptr<ParticipantDevice> getScreenSharingParticipantDevice() const;
	// Local conference: null.
	std::shared_ptr<Call> getCall() const;
	std::shared_ptr<const Address> getConferenceAddress() const;
	std::string getSubject() const;
	int setSubject(const std::string &subject);
	time_t getStartTime() const;
	// Seconds since the start.
	int getDuration() const;
	// The local user is in the mix (a remote conference: its focus call is not on hold).
	bool isIn() const;
	// The local user joins the mix again (the local device Present); a remote conference takes its focus call off
	// hold. 0 or -1.
	int enter();
	// The local user leaves the mix; the others keep hearing each other (the local device OnHold). A remote
	// conference puts its focus call on hold. 0 or -1.
	int leave();
	// The local source: muted in the mix, or on the focus call of a remote conference.
	bool getMicrophoneMuted() const;
	void setMicrophoneMuted(bool muted);
	std::shared_ptr<const AudioDevice> getInputAudioDevice() const;
	std::shared_ptr<const AudioDevice> getOutputAudioDevice() const;
	void setInputAudioDevice(const std::shared_ptr<AudioDevice> &device);
	void setOutputAudioDevice(const std::shared_ptr<AudioDevice> &device);
	// Invites the address (as inviteParticipants).
	int addParticipant(const std::shared_ptr<const Address> &address);
	// Merges one established call; a paused one is resumed first. 0 or -1.
	int addParticipant(const std::shared_ptr<Call> &call);
	int addParticipants(const std::list<std::shared_ptr<Call>> &calls);
	// One outgoing call per address without a call yet; each joins when its media runs. 0 or -1.
	int inviteParticipants(const std::list<std::shared_ptr<Address>> &addresses,
	                       const std::shared_ptr<const CallParams> &params);
	// Ends that member's call; -1 when unknown.
	int removeParticipant(const std::shared_ptr<const Participant> &participant);
	void setParticipantAdminStatus(const std::shared_ptr<Participant> &participant, bool isAdmin);
	// Ends every member call.
	int terminate();
	bool isRecording() const;
	// Records the local output mix and microphone (".wav"); 0 or -1.
	int startRecording(const std::string &path);
	int stopRecording();
	// Null: no conference chat.
	std::shared_ptr<ChatRoom> getChatRoom() const;

private:
	std::unique_ptr<Impl> mImpl;
};

// What the application asks of a conference or a chat room before creating it: stored values.
class ConferenceParams : public Object {
public:
	ConferenceParams();
	// A deep copy (the chat part included).
	std::shared_ptr<ConferenceParams> clone() const;
	bool audioEnabled() const;
	void enableAudio(bool enable);
	// Stored only: conference media stays audio.
	bool videoEnabled() const;
	void enableVideo(bool enable);
	bool chatEnabled() const;
	void enableChat(bool enable);
	// Chat: a group (true) or one-to-one.
	bool groupEnabled() const;
	void enableGroup(bool enable);
	// True by default.
	bool localParticipantEnabled() const;
	void enableLocalParticipant(bool enable);
	std::shared_ptr<Account> getAccount() const;
	void setAccount(const std::shared_ptr<Account> &account);
	std::string getSubject() const;
	void setSubject(const std::string &subject);
	std::string getDescription() const;
	void setDescription(const std::string &description);
	Conference::SecurityLevel getSecurityLevel() const;
	void setSecurityLevel(Conference::SecurityLevel level);
	// Never null.
	std::shared_ptr<ChatParams> getChatParams() const;
	std::shared_ptr<const Address> getConferenceFactoryAddress() const;
	void setConferenceFactoryAddress(const std::shared_ptr<const Address> &address);

private:
	bool mAudio = true;
	bool mVideo = false;
	bool mChat = false;
	bool mGroup = false;
	bool mLocalParticipant = true;
	std::shared_ptr<Account> mAccount;
	std::string mSubject;
	std::string mDescription;
	Conference::SecurityLevel mSecurityLevel = Conference::SecurityLevel::None;
	std::shared_ptr<ChatParams> mChatParams;
	std::shared_ptr<const Address> mFactoryAddress;
};

class ChatParams : public Object {
public:
	ChatParams();
	// Basic by default.
	ChatRoom::Backend getBackend() const;
	void setBackend(ChatRoom::Backend backend);
	bool ephemeralEnabled() const;
	void deactivateEphemeral();
	// Enables ephemeral messages with this lifetime in seconds.
	void activateEphemeral(int lifetime);
	int getEphemeralLifetime() const;
	// True for the ServerBased backend with end-to-end security.
	bool isEncrypted() const;

private:
	ChatRoom::Backend mBackend = ChatRoom::Backend::Basic;
	bool mEphemeral = false;
	int mEphemeralLifetime = 86400;
	// Kept equal to the security level of the conference parameters it belongs to.
	Conference::SecurityLevel mSecurityLevel = Conference::SecurityLevel::None;
	friend class ConferenceParams;
};

// A member of a conference or chat room.
class Participant : public Object {
public:
	enum class Role { Speaker = 0, Listener = 1, Unknown = 2 };
	Participant(const std::shared_ptr<const Address> &address, bool admin, time_t creationTime);
	std::shared_ptr<const Address> getAddress() const;
	bool isAdmin() const;
	bool isFocus() const;
	time_t getCreationTime() const;
	Role getRole() const;
	// None: no call of the participant is known here.
	tessaron::SecurityLevel getSecurityLevel() const;
	std::list<std::shared_ptr<ParticipantDevice>> getDevices() const;
	std::shared_ptr<ParticipantDevice> findDevice(const std::shared_ptr<const Address> &address) const;

private:
	std::shared_ptr<const Address> mAddress;
	bool mAdmin;
	time_t mCreationTime;
	tessaron::SecurityLevel mSecurityLevel = tessaron::SecurityLevel::None;
	std::list<std::shared_ptr<ParticipantDevice>> mDevices;
	friend class Conference;
	friend struct Conference::Impl;
};

// One device of a participant in a conference.
class ParticipantDevice : public Object, public Listenable<ParticipantDeviceListener> {
public:
	enum class State {
		Joining = 0,
		Present = 1,
		Leaving = 2,
		Left = 3,
		ScheduledForJoining = 4,
		ScheduledForLeaving = 5,
		OnHold = 6,
		Alerting = 7,
		MutedByFocus = 8,
		RequestingToJoin = 9
	};
	ParticipantDevice(const std::shared_ptr<const Address> &address,
	                  const std::string &name,
	                  const std::shared_ptr<Participant> &participant);
	// The device's contact: unique per device.
	std::shared_ptr<const Address> getAddress() const;
	// The user agent, or the display name.
	std::string getName() const;
	// May be null after the removal.
	std::shared_ptr<Participant> getParticipant() const;
	// The local device: our mute; a member of a local conference: false (its mute is not known here).
	bool getIsMuted() const;
	bool getIsSpeaking() const;
	State getState() const;
	bool isInConference() const;
	// Audio: media flowing; video: a local conference's member sends pictures on its call; text: false.
	bool getStreamAvailability(StreamType type) const;
	MediaDirection getStreamCapability(StreamType type) const;
	bool getThumbnailStreamAvailability() const;
	MediaDirection getThumbnailStreamCapability() const;
	bool screenSharingEnabled() const;
	tessaron::SecurityLevel getSecurityLevel() const;
	time_t getTimeOfJoining() const;
	// The id set last (a VideoSink*): a local conference's member call draws its pictures there; a remote
	// conference's devices get no pictures of their own.
	void *createNativeVideoWindowId() const;
	void setNativeVideoWindowId(void *windowId);
	void *getNativeVideoWindowId() const;

private:
	std::shared_ptr<const Address> mAddress;
	std::string mName;
	std::weak_ptr<Participant> mParticipant;
	bool mMuted = false;
	bool mSpeaking = false;
	State mState = State::Joining;
	bool mInConference = true;
	bool mAudioAvailable = false;
	time_t mTimeOfJoining;
	tessaron::SecurityLevel mSecurityLevel = tessaron::SecurityLevel::None;
	void *mWindowId = nullptr;
	friend class Conference;
	friend struct Conference::Impl;
};

class ParticipantDeviceListener : public Listener {
public:
	virtual void onIsSpeakingChanged(const std::shared_ptr<ParticipantDevice> &device, bool isSpeaking) {}
	virtual void onIsMuted(const std::shared_ptr<ParticipantDevice> &device, bool isMuted) {}
	virtual void onScreenSharingChanged(const std::shared_ptr<ParticipantDevice> &device, bool enabled) {}
	virtual void onStateChanged(const std::shared_ptr<ParticipantDevice> &device, ParticipantDevice::State state) {}
	virtual void onStreamCapabilityChanged(const std::shared_ptr<ParticipantDevice> &device,
	                                       MediaDirection direction,
	                                       StreamType streamType) {}
	virtual void onThumbnailStreamCapabilityChanged(const std::shared_ptr<ParticipantDevice> &device,
	                                                MediaDirection direction) {}
	virtual void onStreamAvailabilityChanged(const std::shared_ptr<ParticipantDevice> &device,
	                                         bool available,
	                                         StreamType streamType) {}
	virtual void onThumbnailStreamAvailabilityChanged(const std::shared_ptr<ParticipantDevice> &device,
	                                                  bool available) {}
	virtual void onVideoDisplayErrorOccurred(const std::shared_ptr<ParticipantDevice> &device, int errorCode) {}
};

// Device callbacks come before the matching conference callback. When a member joins: onParticipantAdded,
// onParticipantDeviceAdded, the device Joining, then (media up) Present with its audio available. When it
// leaves: the device Leaving, onParticipantDeviceRemoved, onParticipantRemoved.
class ConferenceListener : public Listener {
public:
	virtual void onAllowedParticipantListChanged(const std::shared_ptr<Conference> &conference) {}
	virtual void onParticipantAdded(const std::shared_ptr<Conference> &conference,
	                                const std::shared_ptr<Participant> &participant) {}
	virtual void onParticipantRemoved(const std::shared_ptr<Conference> &conference,
	                                  const std::shared_ptr<const Participant> &participant) {}
	virtual void onParticipantDeviceAdded(const std::shared_ptr<Conference> &conference,
	                                      const std::shared_ptr<ParticipantDevice> &participantDevice) {}
	virtual void onParticipantDeviceRemoved(const std::shared_ptr<Conference> &conference,
	                                        const std::shared_ptr<const ParticipantDevice> &participantDevice) {}
	virtual void onParticipantDeviceJoiningRequest(const std::shared_ptr<Conference> &conference,
	                                               const std::shared_ptr<ParticipantDevice> &participantDevice) {}
	virtual void onParticipantRoleChanged(const std::shared_ptr<Conference> &conference,
	                                      const std::shared_ptr<const Participant> &participant) {}
	virtual void onParticipantAdminStatusChanged(const std::shared_ptr<Conference> &conference,
	                                             const std::shared_ptr<const Participant> &participant) {}
	virtual void onParticipantDeviceStateChanged(const std::shared_ptr<Conference> &conference,
	                                             const std::shared_ptr<const ParticipantDevice> &device,
	                                             ParticipantDevice::State state) {}
	virtual void onParticipantDeviceScreenSharingChanged(const std::shared_ptr<Conference> &conference,
	                                                     const std::shared_ptr<const ParticipantDevice> &device,
	                                                     bool enabled) {}
	virtual void onParticipantDeviceMediaAvailabilityChanged(const std::shared_ptr<Conference> &conference,
	                                                         const std::shared_ptr<const ParticipantDevice> &device) {}
	virtual void onParticipantDeviceMediaCapabilityChanged(const std::shared_ptr<Conference> &conference,
	                                                       const std::shared_ptr<const ParticipantDevice> &device) {}
	virtual void onOperationFailed(const std::shared_ptr<Conference> &conference) {}
	virtual void onStateChanged(const std::shared_ptr<Conference> &conference, Conference::State newState) {}
	virtual void onAvailableMediaChanged(const std::shared_ptr<Conference> &conference) {}
	virtual void onSubjectChanged(const std::shared_ptr<Conference> &conference, const std::string &subject) {}
	virtual void onParticipantDeviceIsSpeakingChanged(const std::shared_ptr<Conference> &conference,
	                                                  const std::shared_ptr<const ParticipantDevice> &device,
	                                                  bool isSpeaking) {}
	virtual void onParticipantDeviceIsMuted(const std::shared_ptr<Conference> &conference,
	                                        const std::shared_ptr<const ParticipantDevice> &device,
	                                        bool isMuted) {}
	virtual void onAudioDeviceChanged(const std::shared_ptr<Conference> &conference,
	                                  const std::shared_ptr<const AudioDevice> &audioDevice) {}
	// The device may be null: nobody speaks.
	virtual void onActiveSpeakerParticipantDevice(const std::shared_ptr<Conference> &conference,
	                                              const std::shared_ptr<ParticipantDevice> &participantDevice) {}
	virtual void onFullStateReceived(const std::shared_ptr<Conference> &conference) {}
};

} // namespace tessaron
