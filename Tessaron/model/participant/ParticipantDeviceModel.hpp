// The engine-thread side of one device of a conference participant: listens to the engine device, turns its
// speaking, mute, state and stream callbacks into signals and reads its values on demand. Owned by the
// ParticipantDeviceCore that shows the device. Engine thread only.
#pragma once

#include <QObject>
#include <QString>
#include <ctime>
#include <memory>

#include <tessaron/conference.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

class ParticipantDeviceModel : public ::Listener<tessaron::ParticipantDevice, tessaron::ParticipantDeviceListener>,
                               public tessaron::ParticipantDeviceListener,
                               public AbstractObject {
	Q_OBJECT
public:
	explicit ParticipantDeviceModel(const std::shared_ptr<tessaron::ParticipantDevice> &device,
	                                QObject *parent = nullptr);
	~ParticipantDeviceModel() override;

	QString getName() const;
	QString getDisplayName() const;
	QString getAddress() const;
	int getSecurityLevel() const;
	time_t getTimeOfJoining() const;
	// Out of the conference or on hold.
	bool getPaused() const;
	bool getIsSpeaking() const;
	bool getIsMuted() const;
	TessaronEnums::ParticipantDeviceState getState() const;
	// In the conference, its video available and sent (SendOnly or SendRecv).
	bool isVideoEnabled() const;

	void onIsSpeakingChanged(const std::shared_ptr<tessaron::ParticipantDevice> &device, bool isSpeaking) override;
	void onIsMuted(const std::shared_ptr<tessaron::ParticipantDevice> &device, bool isMuted) override;
	void onStateChanged(const std::shared_ptr<tessaron::ParticipantDevice> &device,
	                    tessaron::ParticipantDevice::State state) override;
	void onStreamCapabilityChanged(const std::shared_ptr<tessaron::ParticipantDevice> &device,
	                               tessaron::MediaDirection direction,
	                               tessaron::StreamType streamType) override;
	void onStreamAvailabilityChanged(const std::shared_ptr<tessaron::ParticipantDevice> &device,
	                                 bool available,
	                                 tessaron::StreamType streamType) override;

	DECLARE_ABSTRACT_OBJECT(ParticipantDeviceModel)

signals:
	void isSpeakingChanged(bool speaking);
	void isMutedChanged(bool muted);
	void stateChanged(TessaronEnums::ParticipantDeviceState state);
	void streamCapabilityChanged(tessaron::StreamType streamType);
	void streamAvailabilityChanged(tessaron::StreamType streamType);

private:
	// The device's address without parameters, for the log lines.
	QString uriOf(const std::shared_ptr<tessaron::ParticipantDevice> &device) const;
};
