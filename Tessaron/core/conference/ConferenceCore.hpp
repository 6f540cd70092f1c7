// One active conference as the interface shows it: subject and address, the number of devices, the active
// speaker, the local participant, the screen-sharing flags, recording and chat. Built in the engine thread by a
// call core whose call belongs to a conference, with a ConferenceModel of its own, then lives in the GUI thread
// and follows that model. Its requests, lToggleScreenSharing and lTerminate (which ends the calls of all its
// members), run in the engine thread.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class ConferenceModel;
class ParticipantCore;
class ParticipantDeviceCore;
class ParticipantDeviceGui;
class ParticipantGui;
namespace tessaron {
class Conference;
class ParticipantDevice;
} // namespace tessaron

class ConferenceCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/participant/ParticipantDeviceGui.hpp")
	Q_MOC_INCLUDE("core/participant/ParticipantGui.hpp")
	Q_PROPERTY(QDateTime startDate READ getStartDate CONSTANT)
	Q_PROPERTY(bool isChatEnabled READ isChatEnabled CONSTANT)
	// Mixed here from our calls to each member (not by a focus).
	Q_PROPERTY(bool isLocal READ isLocal CONSTANT)
	Q_PROPERTY(bool isReady MEMBER mIsReady WRITE setIsReady NOTIFY isReadyChanged)
	Q_PROPERTY(bool isRecording READ isRecording WRITE setRecording NOTIFY isRecordingChanged)
	Q_PROPERTY(QString subject READ getSubject WRITE setSubject NOTIFY subjectChanged)
	Q_PROPERTY(QString uri READ getUri WRITE setUri NOTIFY conferenceUriChanged)
	Q_PROPERTY(bool isLocalScreenSharing MEMBER mIsLocalScreenSharing WRITE setIsLocalScreenSharing NOTIFY
	               isLocalScreenSharingChanged)
	Q_PROPERTY(bool isScreenSharingEnabled MEMBER mIsScreenSharingEnabled WRITE setIsScreenSharingEnabled NOTIFY
	               isScreenSharingEnabledChanged)
	Q_PROPERTY(int participantDeviceCount READ getParticipantDeviceCount NOTIFY participantDeviceCountChanged)
	Q_PROPERTY(
	    ParticipantDeviceGui *activeSpeakerDevice READ getActiveSpeakerDeviceGui NOTIFY activeSpeakerDeviceChanged)
	Q_PROPERTY(ParticipantGui *me READ getMeGui CONSTANT)

public:
	// Engine thread; a null conference gives an empty core that touches no engine object.
	static QSharedPointer<ConferenceCore> create(const std::shared_ptr<tessaron::Conference> &conference);
	explicit ConferenceCore(const std::shared_ptr<tessaron::Conference> &conference);
	~ConferenceCore() override;
	void setSelf(QSharedPointer<ConferenceCore> me);

	std::shared_ptr<ConferenceModel> getModel() const;
	QDateTime getStartDate() const;
	bool isChatEnabled() const;
	bool isLocal() const;
	void setIsReady(bool ready);
	bool isRecording() const;
	void setRecording(bool recording);
	QString getSubject() const;
	void setSubject(const QString &subject);
	QString getUri() const;
	void setUri(const QString &uri);
	void setIsLocalScreenSharing(bool sharing);
	void setIsScreenSharingEnabled(bool enabled);
	int getParticipantDeviceCount() const;
	void setParticipantDeviceCount(int count);
	// Null when nobody speaks.
	ParticipantDeviceCore *getActiveSpeakerDevice() const;
	ParticipantDeviceGui *getActiveSpeakerDeviceGui() const;
	void setActiveSpeakerDevice(const QSharedPointer<ParticipantDeviceCore> &device);
	// A new handle on every read; its core is null without a local participant.
	ParticipantGui *getMeGui() const;
	Q_INVOKABLE qlonglong getElapsedSeconds() const;

	DECLARE_ABSTRACT_OBJECT(ConferenceCore)

signals:
	void isReadyChanged();
	void isLocalScreenSharingChanged();
	void isScreenSharingEnabledChanged();
	void participantDeviceCountChanged();
	void activeSpeakerDeviceChanged();
	void subjectChanged();
	void isRecordingChanged();
	void conferenceUriChanged();
	void lToggleScreenSharing();
	void lTerminate();

private:
	// Engine thread: a core for the conference's active speaker; else, with several devices, for the first
	// that is not ours; else null.
	QSharedPointer<ParticipantDeviceCore> speakerOrFirstOther(const std::shared_ptr<tessaron::Conference> &conference);

	QSharedPointer<SafeConnection<ConferenceCore, ConferenceModel>> mConferenceModelConnection;
	std::shared_ptr<ConferenceModel> mConferenceModel;
	QSharedPointer<ParticipantDeviceCore> mActiveSpeakerDevice;
	QSharedPointer<ParticipantCore> mMe;
	int mParticipantDeviceCount = 0;
	bool mIsReady = false;
	bool mIsRecording = false;
	bool mIsLocalScreenSharing = false;
	bool mIsScreenSharingEnabled = false;
	bool mIsChatEnabled = false;
	bool mIsLocal = false;
	QString mSubject;
	QString mConfUri;
	QDateTime mStartDate;
};
