// One device of a conference participant as the interface shows it: names and addresses, whether it is one of
// the user's own, whether it shows video, is paused, speaks or is muted, and its state in the conference. Built
// in the engine thread from the engine device (or from none: an empty device), with the device's
// ParticipantDeviceModel, then lives in the GUI thread and follows that model.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

class ParticipantDeviceModel;
namespace tessaron {
class ParticipantDevice;
} // namespace tessaron

class ParticipantDeviceCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QString displayName READ getDisplayName CONSTANT)
	Q_PROPERTY(QString name READ getName CONSTANT)
	Q_PROPERTY(QString address READ getAddress CONSTANT)
	Q_PROPERTY(QString uniqueAddress READ getUniqueAddress CONSTANT)
	Q_PROPERTY(int securityLevel READ getSecurityLevel NOTIFY securityLevelChanged)
	Q_PROPERTY(qint64 timeOfJoining READ getTimeOfJoining CONSTANT)
	Q_PROPERTY(bool videoEnabled READ isVideoEnabled NOTIFY videoEnabledChanged)
	Q_PROPERTY(bool isMe READ isMe CONSTANT)
	Q_PROPERTY(bool isLocal READ isLocal WRITE setIsLocal NOTIFY isLocalChanged)
	Q_PROPERTY(bool isPaused READ getPaused WRITE setPaused NOTIFY isPausedChanged)
	Q_PROPERTY(bool isSpeaking READ getIsSpeaking WRITE setIsSpeaking NOTIFY isSpeakingChanged)
	Q_PROPERTY(bool isMuted READ getIsMuted NOTIFY isMutedChanged)
	Q_PROPERTY(TessaronEnums::ParticipantDeviceState state READ getState WRITE setState NOTIFY stateChanged)

public:
	// Engine thread; the device may be null.
	static QSharedPointer<ParticipantDeviceCore>
	create(const std::shared_ptr<tessaron::ParticipantDevice> &device, const bool &isMe, QObject *parent = nullptr);
	ParticipantDeviceCore(const std::shared_ptr<tessaron::ParticipantDevice> &device,
	                      const bool &isMe,
	                      QObject *parent);
	~ParticipantDeviceCore() override;
	void setSelf(QSharedPointer<ParticipantDeviceCore> me);

	QString getDisplayName() const;
	QString getName() const;
	QString getAddress() const;
	// The full address of the device, parameters included: what tells two devices apart.
	QString getUniqueAddress() const;
	// Read when the core was built.
	int getSecurityLevel() const;
	qint64 getTimeOfJoining() const;
	bool isVideoEnabled() const;
	void setIsVideoEnabled(bool enabled);
	bool isMe() const;
	bool isLocal() const;
	void setIsLocal(bool local);
	bool getPaused() const;
	void setPaused(bool paused);
	bool getIsSpeaking() const;
	void setIsSpeaking(bool speaking);
	bool getIsMuted() const;
	void setIsMuted(bool muted);
	TessaronEnums::ParticipantDeviceState getState() const;
	void setState(TessaronEnums::ParticipantDeviceState state);
	// Null for an empty device.
	std::shared_ptr<ParticipantDeviceModel> getModel() const;

	// Present ends a pause, OnHold starts one; then the state itself.
	void onStateChanged(TessaronEnums::ParticipantDeviceState state);

	DECLARE_ABSTRACT_OBJECT(ParticipantDeviceCore)

signals:
	void securityLevelChanged();
	void videoEnabledChanged();
	void isPausedChanged();
	void isSpeakingChanged();
	void isMutedChanged();
	void isLocalChanged();
	void stateChanged();

private:
	QString mName;
	QString mDisplayName;
	QString mUniqueAddress;
	QString mAddress;
	bool mIsMe = false;
	bool mIsLocal = false;
	bool mIsVideoEnabled = false;
	bool mIsMuted = false;
	bool mIsPaused = false;
	bool mIsSpeaking = false;
	int mSecurityLevel = 0;
	qint64 mTimeOfJoining = 0;
	TessaronEnums::ParticipantDeviceState mState = TessaronEnums::ParticipantDeviceState::Joining;
	std::shared_ptr<ParticipantDeviceModel> mParticipantDeviceModel;
	QSharedPointer<SafeConnection<ParticipantDeviceCore, ParticipantDeviceModel>> mParticipantDeviceModelConnection;
};
