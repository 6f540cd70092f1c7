// One engine call as the interface sees it (QML: call.core): its state, direction, durations, media switches,
// ZRTP tokens, encryption, statistics, recording, screen-sharing source and the peer's name. Built in the
// engine thread from the engine call's values, with a CallModel of its own, then moved to the GUI thread.
// Requests (names beginning with "l") go to the engine thread; the engine's answers come back through the
// model's relays and change the properties. Writing speakerMuted, microphoneMuted, paused, cameraEnabled,
// conferenceVideoLayout or videoSourceDescriptor only asks: the value changes with the engine's answer.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <list>
#include <memory>

#include "CallStats.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

class CallModel;
class MagicSearchModel;
class ConferenceCore;
class ConferenceGui;
class VideoSourceDescriptorCore;
class VideoSourceDescriptorGui;
namespace tessaron {
class Call;
class CallStats;
class Conference;
class SearchResult;
} // namespace tessaron

class CallCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/videoSource/VideoSourceDescriptorGui.hpp")
	Q_MOC_INCLUDE("core/conference/ConferenceGui.hpp")
	Q_PROPERTY(TessaronEnums::CallStatus status READ getStatus NOTIFY statusChanged)
	Q_PROPERTY(TessaronEnums::CallDir dir READ getDir NOTIFY dirChanged)
	Q_PROPERTY(TessaronEnums::CallState state READ getState NOTIFY stateChanged)
	Q_PROPERTY(QString lastErrorMessage READ getLastErrorMessage NOTIFY lastErrorMessageChanged)
	Q_PROPERTY(int duration READ getDuration NOTIFY durationChanged)
	Q_PROPERTY(int quality READ getCurrentQuality NOTIFY qualityChanged)
	Q_PROPERTY(bool speakerMuted READ getSpeakerMuted WRITE lSetSpeakerMuted NOTIFY speakerMutedChanged)
	Q_PROPERTY(bool microphoneMuted READ getMicrophoneMuted WRITE lSetMicrophoneMuted NOTIFY microphoneMutedChanged)
	Q_PROPERTY(bool paused READ getPaused WRITE lSetPaused NOTIFY pausedChanged)
	Q_PROPERTY(QString remoteName MEMBER mRemoteName NOTIFY remoteNameChanged)
	Q_PROPERTY(QString remoteAddress READ getRemoteAddress CONSTANT)
	Q_PROPERTY(QString localAddress READ getLocalAddress CONSTANT)
	Q_PROPERTY(bool tokenVerified READ getTokenVerified WRITE setTokenVerified NOTIFY securityUpdated)
	Q_PROPERTY(bool isMismatch READ isMismatch WRITE setIsMismatch NOTIFY securityUpdated)
	Q_PROPERTY(TessaronEnums::MediaEncryption encryption READ getEncryption NOTIFY securityUpdated)
	Q_PROPERTY(TessaronEnums::ConferenceSecurityLevel conferenceSecurityLevel READ getConferenceSecurityLevel NOTIFY
	               conferenceSecurityLevelChanged)
	Q_PROPERTY(QString encryptionString READ getEncryptionString NOTIFY securityUpdated)
	Q_PROPERTY(bool keysSentInClear READ getKeysSentInClear NOTIFY securityUpdated)
	Q_PROPERTY(QString localToken READ getLocalToken WRITE setLocalToken NOTIFY localTokenChanged)
	Q_PROPERTY(QStringList remoteTokens READ getRemoteTokens WRITE setRemoteTokens NOTIFY remoteTokensChanged)
	Q_PROPERTY(
	    bool remoteVideoEnabled READ getRemoteVideoEnabled WRITE setRemoteVideoEnabled NOTIFY remoteVideoEnabledChanged)
	Q_PROPERTY(bool localVideoEnabled READ getLocalVideoEnabled NOTIFY localVideoEnabledChanged)
	Q_PROPERTY(bool cameraEnabled READ getCameraEnabled WRITE lSetCameraEnabled NOTIFY cameraEnabledChanged)
	Q_PROPERTY(bool recording READ getRecording WRITE setRecording NOTIFY recordingChanged)
	Q_PROPERTY(bool remoteRecording READ getRemoteRecording WRITE setRemoteRecording NOTIFY remoteRecordingChanged)
	Q_PROPERTY(bool recordable READ getRecordable WRITE setRecordable NOTIFY recordableChanged)
	Q_PROPERTY(float microVolume READ getMicrophoneVolume WRITE setMicrophoneVolume NOTIFY microphoneVolumeChanged)
	Q_PROPERTY(TessaronEnums::CallState transferState READ getTransferState NOTIFY transferStateChanged)
	Q_PROPERTY(bool isConference READ isConference NOTIFY isConferenceChanged)
	Q_PROPERTY(ConferenceGui *conference READ getConferenceGui NOTIFY conferenceChanged)
	Q_PROPERTY(TessaronEnums::ConferenceLayout conferenceVideoLayout READ getConferenceVideoLayout WRITE
	               lSetConferenceVideoLayout NOTIFY conferenceVideoLayoutChanged)
	Q_PROPERTY(VideoSourceDescriptorGui *videoSourceDescriptor READ getVideoSourceDescriptorGui WRITE
	               lSetVideoSourceDescriptor NOTIFY videoSourceDescriptorChanged)
	Q_PROPERTY(ZrtpStats zrtpStats READ getZrtpStats WRITE setZrtpStats NOTIFY zrtpStatsChanged)
	Q_PROPERTY(AudioStats audioStats READ getAudioStats WRITE setAudioStats NOTIFY audioStatsChanged)
	Q_PROPERTY(VideoStats videoStats READ getVideoStats WRITE setVideoStats NOTIFY videoStatsChanged)
	Q_PROPERTY(bool isStarted READ getIsStarted WRITE setIsStarted NOTIFY isStartedChanged)

public:
	// Engine thread: the object paired with its model, already moved to the GUI thread.
	static QSharedPointer<CallCore> create(const std::shared_ptr<tessaron::Call> &call);
	explicit CallCore(const std::shared_ptr<tessaron::Call> &call);
	~CallCore() override;
	// Pairs the object with its model; a peer that no contact knows is then looked up in the remote directories.
	void setSelf(QSharedPointer<CallCore> me);
	// Engine thread: asks the remote directories for the peer, by its user name for the kinds of directory the
	// settings say so, else by its address; the first name found becomes remoteName.
	void findRemoteFriend(QSharedPointer<CallCore> me);

	std::shared_ptr<CallModel> getModel() const;
	QString getCallId() const;

	TessaronEnums::CallStatus getStatus() const;
	void setStatus(TessaronEnums::CallStatus status);
	TessaronEnums::CallDir getDir() const;
	void setDir(TessaronEnums::CallDir dir);
	TessaronEnums::CallState getState() const;
	void setState(TessaronEnums::CallState state);
	QString getLastErrorMessage() const;
	void setLastErrorMessage(const QString &message);
	int getDuration() const;
	void setDuration(int duration);
	// Truncated toward zero.
	int getCurrentQuality() const;
	void setCurrentQuality(float quality);
	bool getSpeakerMuted() const;
	void setSpeakerMuted(bool muted);
	bool getMicrophoneMuted() const;
	void setMicrophoneMuted(bool muted);
	bool getPaused() const;
	void setPaused(bool paused);
	QString getRemoteName() const;
	void setRemoteName(const QString &name);
	QString getRemoteAddress() const;
	QString getLocalAddress() const;
	bool getTokenVerified() const;
	void setTokenVerified(bool verified);
	bool isMismatch() const;
	void setIsMismatch(bool mismatch);
	TessaronEnums::MediaEncryption getEncryption() const;
	void setEncryption(TessaronEnums::MediaEncryption encryption);
	// The encryption as the interface names it; "Post quantum ZRTP" only when the key agreement is post-quantum.
	QString getEncryptionString() const;
	// SRTP whose keys went over signalling in the clear (CallModel::keysSentInClear).
	bool getKeysSentInClear() const;
	void setKeysSentInClear(bool inClear);
	TessaronEnums::ConferenceSecurityLevel getConferenceSecurityLevel() const;
	void setConferenceSecurityLevel(TessaronEnums::ConferenceSecurityLevel level);
	QString getLocalToken() const;
	void setLocalToken(const QString &token);
	QStringList getRemoteTokens() const;
	void setRemoteTokens(const QStringList &tokens);
	bool getRemoteVideoEnabled() const;
	void setRemoteVideoEnabled(bool enabled);
	bool getLocalVideoEnabled() const;
	void setLocalVideoEnabled(bool enabled);
	bool getCameraEnabled() const;
	void setCameraEnabled(bool enabled);
	bool getRecording() const;
	void setRecording(bool recording);
	bool getRemoteRecording() const;
	void setRemoteRecording(bool recording);
	bool getRecordable() const;
	void setRecordable(bool recordable);
	float getMicrophoneVolume() const;
	void setMicrophoneVolume(float volume);
	TessaronEnums::CallState getTransferState() const;
	void setTransferState(TessaronEnums::CallState state);
	bool isConference() const;
	void setIsConference(bool isConference);
	// Empty while the call belongs to no conference.
	QSharedPointer<ConferenceCore> getConferenceCore() const;
	// A new handle on every read; null without a conference.
	ConferenceGui *getConferenceGui() const;
	void setConference(const QSharedPointer<ConferenceCore> &conference);
	TessaronEnums::ConferenceLayout getConferenceVideoLayout() const;
	void setConferenceVideoLayout(TessaronEnums::ConferenceLayout layout);
	// A new handle on every read, never null.
	VideoSourceDescriptorGui *getVideoSourceDescriptorGui() const;
	void setVideoSourceDescriptor(QSharedPointer<VideoSourceDescriptorCore> core);
	ZrtpStats getZrtpStats() const;
	void setZrtpStats(const ZrtpStats &stats);
	AudioStats getAudioStats() const;
	void setAudioStats(const AudioStats &stats);
	VideoStats getVideoStats() const;
	void setVideoStats(const VideoStats &stats);
	bool getIsStarted() const;
	void setIsStarted(const bool &started);

	// The display texts of one statistics report of the engine call (its stream type chooses audio or video);
	// engine thread.
	static AudioStats audioStatsOf(const std::shared_ptr<tessaron::Call> &call);
	static VideoStats videoStatsOf(const std::shared_ptr<tessaron::Call> &call);
	// The ZRTP algorithms of the call's audio stream; empty without statistics. Engine thread.
	static ZrtpStats zrtpStatsOf(const std::shared_ptr<const tessaron::CallStats> &audioStats);
	// The peer's name after a directory search: its contact's (the results' first when no list knows it), else the
	// first result's display name or user name; empty when nothing names it. Engine thread.
	static QString remoteNameFound(const QString &remoteAddress,
	                               const std::list<std::shared_ptr<tessaron::SearchResult>> &results);

	DECLARE_ABSTRACT_OBJECT(CallCore)

signals:
	void statusChanged(TessaronEnums::CallStatus status);
	void dirChanged(TessaronEnums::CallDir dir);
	void stateChanged(TessaronEnums::CallState state);
	void lastErrorMessageChanged();
	void durationChanged(int duration);
	void qualityChanged(float quality);
	void speakerMutedChanged();
	void microphoneMutedChanged();
	void pausedChanged();
	void remoteNameChanged();
	void securityUpdated();
	void conferenceSecurityLevelChanged();
	void localTokenChanged();
	void remoteTokensChanged();
	void remoteVideoEnabledChanged(bool remoteVideoEnabled);
	void localVideoEnabledChanged();
	void cameraEnabledChanged();
	void recordingChanged();
	void remoteRecordingChanged();
	void recordableChanged();
	void microphoneVolumeChanged();
	void transferStateChanged();
	void isConferenceChanged();
	void conferenceChanged();
	void conferenceVideoLayoutChanged();
	void videoSourceDescriptorChanged();
	void zrtpStatsChanged();
	void audioStatsChanged();
	void videoStatsChanged();
	void isStartedChanged();
	void tokenVerified();

	// Requests to the engine.
	void lAccept(bool withVideo);
	void lDecline();
	void lTerminate();
	void lTerminateAllCalls();
	void lSetSpeakerMuted(bool muted);
	void lSetMicrophoneMuted(bool isMuted);
	void lSetCameraEnabled(bool enabled);
	void lSetVideoEnabled(bool enabled);
	void lSetPaused(bool paused);
	void lTransferCall(QString address);
	void lTransferCallToAnother(QString uri);
	void lStartRecording();
	void lStopRecording();
	void lCheckAuthenticationTokenSelected(QString token);
	void lSkipZrtpAuthentication();
	void lSetInputAudioDevice(QString id);
	void lSetOutputAudioDevice(QString id);
	void lSetConferenceVideoLayout(TessaronEnums::ConferenceLayout layout);
	void lSetVideoSourceDescriptor(VideoSourceDescriptorGui *gui);
	void lSendDtmf(QString dtmf);

protected:
	// The microphone level is sampled only while something listens to microVolume.
	void connectNotify(const QMetaMethod &signal) override;
	void disconnectNotify(const QMetaMethod &signal) override;

private:
	void makeRequestRelays();
	void followMicrophoneLevelWatch();
	void makeModelRelays();
	// The first call of the call list waiting for an answer (the headset's answer and reject keys).
	static QSharedPointer<CallCore> firstPendingCall();
	// The level the engine measures for the conference's media. Engine thread.
	static TessaronEnums::ConferenceSecurityLevel
	conferenceSecurityLevelOf(const std::shared_ptr<tessaron::Conference> &conference);

	bool mIsStarted = false;
	std::shared_ptr<CallModel> mCallModel;
	QSharedPointer<ConferenceCore> mConferenceCore;
	QSharedPointer<VideoSourceDescriptorCore> mVideoSourceDescriptor;
	TessaronEnums::CallStatus mStatus = TessaronEnums::CallStatus::Success;
	TessaronEnums::CallState mState = TessaronEnums::CallState::Idle;
	TessaronEnums::CallState mTransferState = TessaronEnums::CallState::Idle;
	TessaronEnums::CallDir mDir = TessaronEnums::CallDir::Outgoing;
	TessaronEnums::ConferenceLayout mConferenceVideoLayout = TessaronEnums::ConferenceLayout::ActiveSpeaker;
	TessaronEnums::MediaEncryption mEncryption = TessaronEnums::MediaEncryption::None;
	bool mKeysSentInClear = false;
	TessaronEnums::ConferenceSecurityLevel mConferenceSecurityLevel = TessaronEnums::ConferenceSecurityLevel::None;
	QString mLastErrorMessage;
	QString mRemoteName;
	QString mRemoteUsername;
	QString mRemoteAddress;
	QString mLocalAddress;
	QString mCallId;
	bool mTokenVerified = false;
	bool mIsMismatch = false;
	int mDuration = 0;
	float mQuality = 0;
	bool mSpeakerMuted = false;
	bool mMicrophoneMuted = false;
	bool mLocalVideoEnabled = false;
	bool mCameraEnabled = false;
	bool mPaused = false;
	bool mRemoteVideoEnabled = false;
	bool mRecording = false;
	bool mRemoteRecording = false;
	bool mRecordable = false;
	bool mIsConference = false;
	QString mLocalToken;
	QStringList mRemoteTokens;
	float mMicrophoneVolume = 0;
	int mMicrophoneLevelListeners = 0;
	bool mMicrophoneLevelWatched = false;
	QSharedPointer<SafeConnection<CallCore, CallModel>> mCallModelConnection;
	ZrtpStats mZrtpStats;
	AudioStats mAudioStats;
	VideoStats mVideoStats;
	std::shared_ptr<MagicSearchModel> mRemoteMagicSearchModel;
	bool mShouldFindRemoteFriend = false;
	QSharedPointer<SafeConnection<CallCore, MagicSearchModel>> mRemoteMagicSearchModelConnection;
};
