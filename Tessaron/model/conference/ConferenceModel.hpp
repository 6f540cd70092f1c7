// The engine-thread side of one conference: listens to the engine conference and turns its callbacks into
// signals (the contract of the conference core and of the participant and device lists), carries out their
// requests (participants, admin rights, screen sharing, microphone, audio devices, the end), and keeps the
// conference's call on the active-speaker layout while a screen is shared over video. Each ConferenceCore owns
// one; several may listen to the same conference. Engine thread only.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include <tessaron/conference.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"

// Qt's meta-object compiler needs the QObject base first in the list. The listener template takes
// the QObject parent, so it has to stay ahead of the other two bases.
class ConferenceModel : public ::Listener<tessaron::Conference, tessaron::ConferenceListener>,
                        public tessaron::ConferenceListener,
                        public AbstractObject {
	Q_OBJECT
public:
	// The model, registered as the conference's listener.
	static std::shared_ptr<ConferenceModel> create(const std::shared_ptr<tessaron::Conference> &conference);
	// Prefer create(), whose result is already registered as a listener. A model built directly
	// through this constructor comes without that promise.
	ConferenceModel(const std::shared_ptr<tessaron::Conference> &conference, QObject *parent = nullptr);
	~ConferenceModel() override;

	// Counts devices, not people: one participant may be present with several devices, so the
	// figure can exceed the number of participants.
	int getParticipantDeviceCount() const;
	// Somebody shares a screen.
	bool isScreenSharingEnabled() const;
	// The sharing device is ours; without one, whether we asked to share.
	bool isLocalScreenSharing() const;
	// Takes no target state. A caller that wants sharing definitely on or off has to compare with
	// isLocalScreenSharing() first, because a second call asks for the opposite of the first.
	void toggleScreenSharing();
	// Puts the call on the active-speaker layout when it shows the grid with video; sends nothing otherwise.
	void onIsScreenSharingEnabledChanged();

	void addParticipant(const std::shared_ptr<tessaron::Address> &address);
	// Every participant of that address (URI only).
	void removeParticipant(const std::shared_ptr<tessaron::Address> &address);
	// Removes this one participant, whereas the overload above works by address and may match
	// several.
	void removeParticipant(const std::shared_ptr<tessaron::Participant> &participant);
	// True grants the rights and false withdraws them. The signal participantAdminStatusChanged
	// carries the participant without the new status, so a receiver reads that from the
	// participant.
	void setParticipantAdminStatus(const std::shared_ptr<tessaron::Participant> &participant, bool status);
	void setMicrophoneMuted(bool isMuted);
	void setInputAudioDevice(const std::shared_ptr<tessaron::AudioDevice> &device);
	void setOutputAudioDevice(const std::shared_ptr<tessaron::AudioDevice> &device);
	// The device comes back as pointer to const, which does not convert to the non-const pointer
	// that setInputAudioDevice() takes. To select a device again, look it up in a list of
	// non-const devices.
	std::shared_ptr<const tessaron::AudioDevice> getInputAudioDevice() const;
	std::shared_ptr<const tessaron::AudioDevice> getOutputAudioDevice() const;
	void terminate();
	// Records the local mix into this file (".wav").
	void startRecording(const std::string &path);
	void stopRecording();
	std::shared_ptr<tessaron::ChatRoom> getChatRoom() const;

	// The device is the local user's (the contact address of the account of the conference's own participant).
	static bool isLocal(const std::shared_ptr<tessaron::Conference> &conference,
	                    const std::shared_ptr<const tessaron::ParticipantDevice> &device);

	void onActiveSpeakerParticipantDevice(const std::shared_ptr<tessaron::Conference> &conference,
	                                      const std::shared_ptr<tessaron::ParticipantDevice> &device) override;
	void onParticipantAdded(const std::shared_ptr<tessaron::Conference> &conference,
	                        const std::shared_ptr<tessaron::Participant> &participant) override;
	void onParticipantRemoved(const std::shared_ptr<tessaron::Conference> &conference,
	                          const std::shared_ptr<const tessaron::Participant> &participant) override;
	// The new status is not an argument here, nor in the matching signal; the participant has to
	// be asked for it.
	void onParticipantAdminStatusChanged(const std::shared_ptr<tessaron::Conference> &conference,
	                                     const std::shared_ptr<const tessaron::Participant> &participant) override;
	void onParticipantDeviceAdded(const std::shared_ptr<tessaron::Conference> &conference,
	                              const std::shared_ptr<tessaron::ParticipantDevice> &device) override;
	void onParticipantDeviceRemoved(const std::shared_ptr<tessaron::Conference> &conference,
	                                const std::shared_ptr<const tessaron::ParticipantDevice> &device) override;
	// The state travels as an argument, so a receiver reached through a queued connection still
	// sees the state of this change, even if the device has moved on since.
	void onParticipantDeviceStateChanged(const std::shared_ptr<tessaron::Conference> &conference,
	                                     const std::shared_ptr<const tessaron::ParticipantDevice> &device,
	                                     tessaron::ParticipantDevice::State state) override;
	// This callback and the next one say neither which stream changed nor its new value. Receivers
	// of their signals must read both from the device again.
	void onParticipantDeviceMediaCapabilityChanged(
	    const std::shared_ptr<tessaron::Conference> &conference,
	    const std::shared_ptr<const tessaron::ParticipantDevice> &device) override;
	void onParticipantDeviceMediaAvailabilityChanged(
	    const std::shared_ptr<tessaron::Conference> &conference,
	    const std::shared_ptr<const tessaron::ParticipantDevice> &device) override;
	void onParticipantDeviceIsSpeakingChanged(const std::shared_ptr<tessaron::Conference> &conference,
	                                          const std::shared_ptr<const tessaron::ParticipantDevice> &device,
	                                          bool isSpeaking) override;
	void onParticipantDeviceScreenSharingChanged(const std::shared_ptr<tessaron::Conference> &conference,
	                                             const std::shared_ptr<const tessaron::ParticipantDevice> &device,
	                                             bool enabled) override;
	void onStateChanged(const std::shared_ptr<tessaron::Conference> &conference,
	                    tessaron::Conference::State newState) override;
	void onSubjectChanged(const std::shared_ptr<tessaron::Conference> &conference, const std::string &subject) override;
	// One callback reports the device without a direction, while the model's signals are split
	// into inputAudioDeviceChanged and outputAudioDeviceChanged.
	void onAudioDeviceChanged(const std::shared_ptr<tessaron::Conference> &conference,
	                          const std::shared_ptr<const tessaron::AudioDevice> &device) override;
	void onParticipantDeviceIsMuted(const std::shared_ptr<tessaron::Conference> &conference,
	                                const std::shared_ptr<const tessaron::ParticipantDevice> &device,
	                                bool isMuted) override;

	DECLARE_ABSTRACT_OBJECT(ConferenceModel)

signals:
	void activeSpeakerParticipantDevice(const std::shared_ptr<tessaron::Conference> &conference,
	                                    const std::shared_ptr<tessaron::ParticipantDevice> &device);
	// Carries no conference, unlike activeSpeakerParticipantDevice. A slot that needs the
	// conference has to know it already. Through a queued connection Qt copies the shared pointer,
	// which keeps the participant alive until the slot has run.
	void participantAdded(const std::shared_ptr<tessaron::Participant> &participant);
	void participantRemoved(const std::shared_ptr<const tessaron::Participant> &participant);
	void participantAdminStatusChanged(const std::shared_ptr<const tessaron::Participant> &participant);
	void participantDeviceAdded(const std::shared_ptr<tessaron::ParticipantDevice> &device);
	void participantDeviceRemoved(const std::shared_ptr<tessaron::Conference> &conference,
	                              const std::shared_ptr<const tessaron::ParticipantDevice> &device);
	// Has no engine callback of its own among the overrides above. It gives the count as a plain
	// number, so a receiver in another thread need not ask the engine for it.
	void participantDeviceCountChanged(const std::shared_ptr<tessaron::Conference> &conference, int count);
	void participantDeviceStateChanged(const std::shared_ptr<tessaron::Conference> &conference,
	                                   const std::shared_ptr<const tessaron::ParticipantDevice> &device,
	                                   tessaron::ParticipantDevice::State state);
	void participantDeviceMediaCapabilityChanged(const std::shared_ptr<const tessaron::ParticipantDevice> &device);
	void participantDeviceMediaAvailabilityChanged(const std::shared_ptr<const tessaron::ParticipantDevice> &device);
	void participantDeviceIsSpeakingChanged(const std::shared_ptr<const tessaron::ParticipantDevice> &device,
	                                        bool isSpeaking);
	void participantDeviceScreenSharingChanged(const std::shared_ptr<const tessaron::ParticipantDevice> &device,
	                                           bool enabled);
	void participantDeviceIsMuted(const std::shared_ptr<tessaron::Conference> &conference,
	                              const std::shared_ptr<const tessaron::ParticipantDevice> &device,
	                              bool isMuted);
	void conferenceStateChanged(const std::shared_ptr<tessaron::Conference> &conference,
	                            tessaron::Conference::State newState);
	void subjectChanged(const std::string &subject);
	// Concerns our own sharing, whereas the next signal tells whether somebody shares. When a
	// remote participant starts sharing, the second value changes and this one does not.
	void isLocalScreenSharingChanged(bool enabled);
	void isScreenSharingEnabledChanged(bool enabled);
	void microphoneMutedChanged(bool isMuted);
	// Gives the device's id instead of the device, so a receiver outside the engine thread can
	// compare or store it without touching an engine object.
	void inputAudioDeviceChanged(const std::string &id);
	void outputAudioDeviceChanged(const std::string &id);

private:
	// What we asked for, as opposed to what the conference shows. It matters while no device is
	// sharing: after a request, isLocalScreenSharing() can answer true before a sharing device is
	// known. It starts false because nothing has been asked yet.
	bool mLocalScreenSharingEnabled = false;
};
