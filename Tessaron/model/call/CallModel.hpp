// The engine-thread side of one call: listens to the engine call, turns each of its callbacks into a signal,
// publishes its duration and quality every second while the media runs and the microphone level every 50 ms,
// names the reason of a failed or ended call, and carries out the requests of its CallCore. Every CallCore
// owns one; several may listen to the same engine call, but the effects that concern the call itself (the
// local tone of a received key, the headset keys) come from one of them only.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include <tessaron/call.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

class VideoSourceDescriptorModel;
namespace tessaron {
class AudioDevice;
class CallParams;
class CallStats;
class Conference;
class Headers;
class InfoMessage;
class VideoSourceDescriptor;
} // namespace tessaron

class CallModel : public ::Listener<tessaron::Call, tessaron::CallListener>,
                  public tessaron::CallListener,
                  public AbstractObject {
	Q_OBJECT
public:
	// The length of the local tone of a sent or received key.
	static constexpr int gDtmfSoundDelay = 200;

	CallModel(const std::shared_ptr<tessaron::Call> &call, QObject *parent = nullptr);
	~CallModel() override;

	void setConference(const std::shared_ptr<tessaron::Conference> &conference);
	void updateConferenceVideoLayout();
	// phrase: the engine's own words for the failure (its error info), which say more for some reasons.
	void updateCallErrorFromReason(tessaron::Reason reason, const std::string &phrase = "", int code = 0);
	void setVideoSource(std::shared_ptr<tessaron::VideoSourceDescriptor> descriptor);
	// The translated text the interface shows for a call that ended for this reason (code and phrase: the
	// answer that ended it, when one did); empty only for a call that ended without a fault (Reason::None).
	static QString errorText(tessaron::Reason reason, const std::string &phrase = "", int code = 0);
	// The media encryption the interface shows: the one the call's current parameters report.
	static TessaronEnums::MediaEncryption shownEncryption(const std::shared_ptr<tessaron::Call> &call);
	// SRTP keyed in the SIP body (SDES) while the signalling does not run over TLS: the keys were readable on
	// their way.
	static bool keysSentInClear(const std::shared_ptr<tessaron::Call> &call);
	// The subject of the stored meeting whose address is the other end of the call (a call to or from a meeting);
	// empty when the call belongs to no meeting or its meeting has no subject.
	static QString meetingSubject(const std::shared_ptr<tessaron::Call> &call);
	// The call is held, or it belongs to a conference mixed here that the local user has left.
	static bool isPaused(const std::shared_ptr<tessaron::Call> &call);
	// The microphone of the call's conference when it has one, else the call's own.
	static bool isMicrophoneMuted(const std::shared_ptr<tessaron::Call> &call);

	// ---- answering and ending
	void accept(bool withVideo);
	void decline();
	void terminate();
	void terminateAllCalls();
	// ---- hold and transfer
	void setPaused(bool paused);
	void transferTo(const std::shared_ptr<tessaron::Address> &address);
	void transferToAnother(const std::shared_ptr<tessaron::Call> &call);
	// ---- audio
	void setMicrophoneMuted(bool isMuted);
	// The microphone level is sampled (microphoneVolumeChanged every 50 ms) only while something shows it, and
	// never once the call has ended.
	void setMicrophoneLevelWatched(bool watched);
	bool samplesMicrophoneLevel() const;
	void setSpeakerMuted(bool isMuted);
	void setInputAudioDevice(const std::shared_ptr<tessaron::AudioDevice> &device);
	void setOutputAudioDevice(const std::shared_ptr<tessaron::AudioDevice> &device);
	// The engine's record volume in dB.
	float getMicrophoneVolume() const;
	std::shared_ptr<const tessaron::AudioDevice> getInputAudioDevice() const;
	std::shared_ptr<const tessaron::AudioDevice> getOutputAudioDevice() const;
	// ---- video and layout
	static void activateLocalVideo(std::shared_ptr<tessaron::CallParams> &params, bool enable);
	// These parameters (of one side of a call) carry video that this side sends: video on, in a sending direction.
	static bool sendsVideo(const std::shared_ptr<const tessaron::CallParams> &params);
	void setCameraEnabled(bool enabled);
	void setLocalVideoEnabled(bool enabled);
	void enableVideo(bool enable);
	bool videoEnabled() const;
	void changeConferenceVideoLayout(TessaronEnums::ConferenceLayout layout);
	TessaronEnums::ConferenceLayout getConferenceVideoLayout() const;
	// ---- recording
	// Into a new file (ToolModel::recordFileFor), else recordingFailed.
	void startRecording();
	void stopRecording();
	// False when the call does not take new parameters now (not running, or being updated).
	bool setRecordFile(const std::string &path);
	std::string getRecordFile() const;
	// ---- keys and ZRTP
	void sendDtmf(const QString &dtmf);
	void checkAuthenticationToken(const QString &token);
	void skipZrtpAuthentication();
	std::string getLocalAtuhenticationToken() const;
	QStringList getRemoteAtuhenticationTokens() const;
	bool getAuthenticationTokenVerified() const;
	bool getZrtpCaseMismatch() const;
	// ---- screen sharing
	void setVideoSourceDescriptorModel(std::shared_ptr<VideoSourceDescriptorModel> model);
	TessaronEnums::VideoSourceScreenSharingType getVideoSourceType() const;
	int getScreenSharingIndex() const;
	// ---- reads
	std::shared_ptr<const tessaron::Address> getRemoteAddress();
	std::shared_ptr<tessaron::Conference> getConference() const;
	std::shared_ptr<const tessaron::CallStats> getAudioStats() const;
	std::shared_ptr<const tessaron::CallStats> getVideoStats() const;
	std::shared_ptr<const tessaron::CallStats> getTextStats() const;

	void onStatusChanged(const std::shared_ptr<tessaron::Call> &call, tessaron::Call::Status status);
	void onDirChanged(const std::shared_ptr<tessaron::Call> &call, tessaron::Call::Dir dir);

	DECLARE_ABSTRACT_OBJECT(CallModel)

signals:
	void durationChanged(int duration);
	void qualityUpdated(float quality);
	void microphoneVolumeChanged(float volume);
	void
	stateChanged(const std::shared_ptr<tessaron::Call> &call, tessaron::Call::State state, const std::string &message);
	void conferenceChanged(const std::shared_ptr<tessaron::Conference> &conference);
	void localVideoEnabledChanged(bool enabled);
	void cameraEnabledChanged(bool enabled);
	void remoteVideoEnabledChanged(bool remoteVideoEnabled);
	void conferenceVideoLayoutChanged(TessaronEnums::ConferenceLayout layout);
	void errorMessageChanged(const QString &error);
	void videoDescriptorChanged();
	void statusChanged(tessaron::Call::Status status);
	void dirChanged(tessaron::Call::Dir dir);
	void microphoneMutedChanged(bool isMuted);
	// The local user left or entered the mix of the call's conference.
	void pausedChanged(bool paused);
	void speakerMutedChanged(bool isMuted);
	void inputAudioDeviceChanged(const std::string &name);
	void outputAudioDeviceChanged(const std::string &name);
	void recordingChanged(const std::shared_ptr<tessaron::Call> &call, bool recording);
	// The recording asked for did not start (the engine logged why): `file` could not be written, or no sound flows.
	void recordingFailed(const QString &file);

	void dtmfReceived(const std::shared_ptr<tessaron::Call> &call, int dtmf);
	void goclearAckSent(const std::shared_ptr<tessaron::Call> &call);
	void
	encryptionChanged(const std::shared_ptr<tessaron::Call> &call, bool on, const std::string &authenticationToken);
	void authenticationTokenVerified(const std::shared_ptr<tessaron::Call> &call, bool verified);
	void sendMasterKeyChanged(const std::shared_ptr<tessaron::Call> &call, const std::string &sendMasterKey);
	void receiveMasterKeyChanged(const std::shared_ptr<tessaron::Call> &call, const std::string &receiveMasterKey);
	void infoMessageReceived(const std::shared_ptr<tessaron::Call> &call,
	                         const std::shared_ptr<const tessaron::InfoMessage> &message);
	void statsUpdated(const std::shared_ptr<tessaron::Call> &call,
	                  const std::shared_ptr<const tessaron::CallStats> &stats);
	void transferStateChanged(const std::shared_ptr<tessaron::Call> &call, tessaron::Call::State state);
	void ackProcessing(const std::shared_ptr<tessaron::Call> &call,
	                   const std::shared_ptr<tessaron::Headers> &ack,
	                   bool isReceived);
	void tmmbrReceived(const std::shared_ptr<tessaron::Call> &call, int streamIndex, int tmmbr);
	void snapshotTaken(const std::shared_ptr<tessaron::Call> &call, const std::string &filePath);
	void nextVideoFrameDecoded(const std::shared_ptr<tessaron::Call> &call);
	void cameraNotWorking(const std::shared_ptr<tessaron::Call> &call, const std::string &cameraName);
	void videoDisplayErrorOccurred(const std::shared_ptr<tessaron::Call> &call, int errorCode);
	void audioDeviceChanged(const std::shared_ptr<tessaron::Call> &call,
	                        const std::shared_ptr<tessaron::AudioDevice> &audioDevice);
	void remoteRecording(const std::shared_ptr<tessaron::Call> &call, bool recording);
	void headsetAnswerCallRequested();
	void headsetEndCallRequested();
	void headsetHoldCallRequested();
	void headsetMicrophoneMuteToggled(bool mute);
	void headsetRejectCallRequested();
	void headsetResumeCallRequested();

private:
	// tessaron::CallListener
	void onDtmfReceived(const std::shared_ptr<tessaron::Call> &call, int dtmf) override;
	void onGoclearAckSent(const std::shared_ptr<tessaron::Call> &call) override;
	void onEncryptionChanged(const std::shared_ptr<tessaron::Call> &call,
	                         bool on,
	                         const std::string &authenticationToken) override;
	void onSendMasterKeyChanged(const std::shared_ptr<tessaron::Call> &call, const std::string &sendMasterKey) override;
	void onReceiveMasterKeyChanged(const std::shared_ptr<tessaron::Call> &call,
	                               const std::string &receiveMasterKey) override;
	void onInfoMessageReceived(const std::shared_ptr<tessaron::Call> &call,
	                           const std::shared_ptr<const tessaron::InfoMessage> &message) override;
	void onStateChanged(const std::shared_ptr<tessaron::Call> &call,
	                    tessaron::Call::State state,
	                    const std::string &message) override;
	void onStatsUpdated(const std::shared_ptr<tessaron::Call> &call,
	                    const std::shared_ptr<const tessaron::CallStats> &stats) override;
	void onTransferStateChanged(const std::shared_ptr<tessaron::Call> &call, tessaron::Call::State state) override;
	void onAckProcessing(const std::shared_ptr<tessaron::Call> &call,
	                     const std::shared_ptr<tessaron::Headers> &ack,
	                     bool isReceived) override;
	void onTmmbrReceived(const std::shared_ptr<tessaron::Call> &call, int streamIndex, int tmmbr) override;
	void onSnapshotTaken(const std::shared_ptr<tessaron::Call> &call, const std::string &filePath) override;
	void onNextVideoFrameDecoded(const std::shared_ptr<tessaron::Call> &call) override;
	void onCameraNotWorking(const std::shared_ptr<tessaron::Call> &call, const std::string &cameraName) override;
	void onVideoDisplayErrorOccurred(const std::shared_ptr<tessaron::Call> &call, int errorCode) override;
	void onAudioDeviceChanged(const std::shared_ptr<tessaron::Call> &call,
	                          const std::shared_ptr<tessaron::AudioDevice> &audioDevice) override;
	void onRemoteRecording(const std::shared_ptr<tessaron::Call> &call, bool recording) override;
	void onAuthenticationTokenVerified(const std::shared_ptr<tessaron::Call> &call, bool verified) override;
	void onHeadsetAnswerCallRequested(const std::shared_ptr<tessaron::Call> &call) override;
	void onHeadsetEndCallRequested(const std::shared_ptr<tessaron::Call> &call) override;
	void onHeadsetHoldCallRequested(const std::shared_ptr<tessaron::Call> &call) override;
	void onHeadsetMicrophoneMuteToggled(const std::shared_ptr<tessaron::Call> &call, bool mute) override;
	void onHeadsetRejectCallRequested(const std::shared_ptr<tessaron::Call> &call) override;
	void onHeadsetResumeCallRequested(const std::shared_ptr<tessaron::Call> &call) override;

	// Whether this model is the one that acts for its engine call as a whole (the oldest of its models).
	bool actsForTheCall() const;
	// The models of the calls that belong to the conference.
	static std::vector<CallModel *> modelsIn(const std::shared_ptr<tessaron::Conference> &conference);
	void onStreamsRunning(const std::shared_ptr<tessaron::Call> &call);

	QTimer mDurationTimer;
	QTimer mMicroVolumeTimer;
	std::shared_ptr<tessaron::Conference> mConference;
	TessaronEnums::ConferenceLayout mConferenceVideoLayout = TessaronEnums::ConferenceLayout::Grid;
	bool mLayoutAnnounced = false;
	std::shared_ptr<tessaron::VideoSourceDescriptor> mPendingScreenShareDesc;
	// The engine call this model was made for, as the key of the models of one call.
	const tessaron::Call *mCallKey;
};
