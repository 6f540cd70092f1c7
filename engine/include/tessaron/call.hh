// A call: one SIP INVITE dialog with its state, its parameters (asked, negotiated, offered by the peer) and
// its log. Made by Core::inviteAddressWithParams or by an incoming INVITE; the core keeps it until Released.
// This engine version carries calls at signalling level: the offer/answer is negotiated, no audio flows yet.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

class Address;
class AudioDevice;
class CallListener;
class CallLog;
class CallParams;
class CallStats;
class Conference;
class Core;
class ErrorInfo;
class Headers;
class InfoMessage;
class VideoSourceDescriptor;

class Call : public Object, public Listenable<CallListener> {
public:
	enum class State {
		Idle = 0,
		IncomingReceived = 1,
		PushIncomingReceived = 2,
		OutgoingInit = 3,
		OutgoingProgress = 4,
		OutgoingRinging = 5,
		OutgoingEarlyMedia = 6,
		Connected = 7,
		StreamsRunning = 8,
		Pausing = 9,
		Paused = 10,
		Resuming = 11,
		Referred = 12,
		Error = 13,
		End = 14,
		PausedByRemote = 15,
		UpdatedByRemote = 16,
		IncomingEarlyMedia = 17,
		Updating = 18,
		Released = 19,
		EarlyUpdatedByRemote = 20,
		EarlyUpdating = 21
	};
	enum class Status {
		Success = 0,
		Aborted = 1,
		Missed = 2,
		Declined = 3,
		EarlyAborted = 4,
		AcceptedElsewhere = 5,
		DeclinedElsewhere = 6
	};
	enum class Dir { Outgoing = 0, Incoming = 1 };

	~Call() override;

	// ---- reads: safe in every state, also after Released (last known values)
	// Null after Released.
	std::shared_ptr<Core> getCore() const;
	Dir getDir() const;
	State getState() const;
	// The state of a transfer this call asked for; Idle: this engine version makes no transfer.
	State getTransferState() const;
	// Seconds since Connected (0 before); frozen at End.
	int getDuration() const;
	// 0.0 to 5.0 from the losses and the jitter of the last seconds; -1 while no media flows.
	float getCurrentQuality() const;
	// What this side asked for; null only for an incoming call released without being accepted.
	std::shared_ptr<const CallParams> getParams() const;
	// What was negotiated; never null.
	std::shared_ptr<const CallParams> getCurrentParams() const;
	// What the peer's last SDP offered or answered; null until the peer sent SDP.
	std::shared_ptr<const CallParams> getRemoteParams() const;
	// The same object for the life of the call.
	std::shared_ptr<CallLog> getCallLog() const;
	// To of the INVITE.
	std::shared_ptr<const Address> getToAddress() const;
	// The peer: From of an incoming call, To of an outgoing one; a P-Asserted-Identity wins.
	std::shared_ptr<const Address> getRemoteAddress() const;
	// The peer's Contact, once known.
	std::string getRemoteContact() const;
	// The peer's User-Agent (or Server) header, once known.
	std::string getRemoteUserAgent() const;
	// The conference this call belongs to; null: no conference in this engine version.
	std::shared_ptr<Conference> getConference() const;
	// Why the call ended or failed; None while it is fine.
	Reason getReason() const;
	// The SIP code and phrase behind getReason().
	std::shared_ptr<const ErrorInfo> getErrorInfo() const;
	// Statistics of the streams; null while no stream runs (no media flows in this engine version), and always
	// for video and text.
	std::shared_ptr<const CallStats> getAudioStats() const;
	std::shared_ptr<const CallStats> getVideoStats() const;
	std::shared_ptr<const CallStats> getTextStats() const;
	std::shared_ptr<const CallStats> getStats(StreamType type) const;
	// The mute switches of the call, read back at once; they apply to its media streams.
	bool getSpeakerMuted() const;
	void setSpeakerMuted(bool muted);
	bool getMicrophoneMuted() const;
	void setMicrophoneMuted(bool muted);
	// dB power of the captured signal over the last 20 ms; -120 when silent, muted or without media.
	float getRecordVolume() const;
	// The devices of the call: the core's until one is set; setting one notifies onAudioDeviceChanged.
	std::shared_ptr<AudioDevice> getInputAudioDevice() const;
	void setInputAudioDevice(const std::shared_ptr<AudioDevice> &device);
	std::shared_ptr<AudioDevice> getOutputAudioDevice() const;
	void setOutputAudioDevice(const std::shared_ptr<AudioDevice> &device);
	// The video source last set (stored: this engine has no video); null when none.
	std::shared_ptr<const VideoSourceDescriptor> getVideoSource() const;
	void setVideoSource(const std::shared_ptr<const VideoSourceDescriptor> &descriptor);
	// ZRTP: none in this engine version, so no token, never verified, no cache mismatch.
	std::string getLocalAuthenticationToken() const;
	std::list<std::string> getRemoteAuthenticationTokens() const;
	bool getAuthenticationTokenVerified() const;
	bool getZrtpCacheMismatchFlag() const;
	// No video: null, and a window id given is kept but shows nothing.
	void *createNativeVideoWindowId() const;
	void setNativeVideoWindowId(void *windowId);
	void *getNativeVideoWindowId() const;

	// ---- requests: the outcome arrives as callbacks
	// acceptWithParams(createCallParams(call)).
	int accept();
	// IncomingReceived only: 200 with the SDP answer -> Connected -> StreamsRunning (once the ACK came);
	// -1 in other states.
	int acceptWithParams(const std::shared_ptr<const CallParams> &params);
	// An incoming call not yet accepted: final response by reason (Declined 603, Busy 486, DoNotDisturb 600,
	// TemporarilyUnavailable 480, NotAnswered 408, Forbidden 403, NotFound 404, NotAcceptable 488, Gone 410,
	// others 603) -> End (status Declined) -> Released; -1 otherwise.
	int decline(Reason reason);
	// The same with the code and phrase of the error info.
	int declineWithErrorInfo(const std::shared_ptr<const ErrorInfo> &errorInfo);
	// Any state: CANCEL (outgoing, not answered), 603 (incoming, not answered), BYE (established) -> End ->
	// Released; -1 once the call ended.
	int terminate();
	// As terminate; an unanswered incoming call gets the code and phrase of the error info, an established call
	// a BYE with "Reason: SIP;cause=<code>;text="<phrase>"".
	int terminateWithErrorInfo(const std::shared_ptr<const ErrorInfo> &errorInfo);
	// Hold: StreamsRunning or PausedByRemote only, a re-INVITE stating sendonly (inactive when held by the peer)
	// -> Pausing -> Paused; refused by the peer, the call goes back to its state. -1 in other states.
	int pause();
	// Paused only: a re-INVITE stating sendrecv -> Resuming -> StreamsRunning (PausedByRemote when the peer
	// holds us); refused, the call stays Paused. -1 in other states.
	int resume();
	// New media parameters (re-INVITE): -1 in this engine version.
	int update(const std::shared_ptr<const CallParams> &params);
	// Blind and attended transfers (REFER): -1 in this engine version.
	int transferTo(const std::shared_ptr<const Address> &referTo);
	int transferToAnother(const std::shared_ptr<Call> &dest);
	// A DTMF key to the peer: -1 while no media flows (keys go with the media streams).
	int sendDtmf(char dtmf);
	// Recording needs the media streams: without them nothing is recorded and the parameters keep saying
	// isRecording() false.
	void startRecording();
	void stopRecording();
	// No ZRTP: the verdict notified (onAuthenticationTokenVerified) is always false.
	void checkAuthenticationTokenSelected(const std::string &token);
	void skipZrtpAuthentication();

	struct Impl;
	explicit Call(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

// Callbacks of one call, delivered from Core::iterate(). This engine version fires onStateChanged; the others
// belong to media, transfers and devices.
class CallListener : public Listener {
public:
	virtual void onDtmfReceived(const std::shared_ptr<Call> &call, int dtmf) {}
	virtual void onGoclearAckSent(const std::shared_ptr<Call> &call) {}
	virtual void onSecurityLevelDowngraded(const std::shared_ptr<Call> &call) {}
	virtual void
	onEncryptionChanged(const std::shared_ptr<Call> &call, bool on, const std::string &authenticationToken) {}
	virtual void onAuthenticationTokenVerified(const std::shared_ptr<Call> &call, bool verified) {}
	virtual void onSendMasterKeyChanged(const std::shared_ptr<Call> &call, const std::string &sendMasterKey) {}
	virtual void onReceiveMasterKeyChanged(const std::shared_ptr<Call> &call, const std::string &receiveMasterKey) {}
	virtual void onInfoMessageReceived(const std::shared_ptr<Call> &call,
	                                   const std::shared_ptr<const InfoMessage> &message) {}
	virtual void onStateChanged(const std::shared_ptr<Call> &call, Call::State state, const std::string &message) {}
	virtual void onStatsUpdated(const std::shared_ptr<Call> &call, const std::shared_ptr<const CallStats> &stats) {}
	virtual void onTransferStateChanged(const std::shared_ptr<Call> &call, Call::State state) {}
	virtual void onReferRequested(const std::shared_ptr<Call> &call, const std::shared_ptr<const Address> &referTo) {}
	virtual void
	onAckProcessing(const std::shared_ptr<Call> &call, const std::shared_ptr<Headers> &ack, bool isReceived) {}
	virtual void onTmmbrReceived(const std::shared_ptr<Call> &call, int streamIndex, int tmmbr) {}
	virtual void onSnapshotTaken(const std::shared_ptr<Call> &call, const std::string &filePath) {}
	virtual void onNextVideoFrameDecoded(const std::shared_ptr<Call> &call) {}
	virtual void onCameraNotWorking(const std::shared_ptr<Call> &call, const std::string &cameraName) {}
	virtual void onVideoDisplayErrorOccurred(const std::shared_ptr<Call> &call, int errorCode) {}
	virtual void onAudioDeviceChanged(const std::shared_ptr<Call> &call,
	                                  const std::shared_ptr<AudioDevice> &audioDevice) {}
	virtual void onRemoteRecording(const std::shared_ptr<Call> &call, bool recording) {}
	virtual void onBaudotDetected(const std::shared_ptr<Call> &call, BaudotStandard standard) {}
	virtual void onHeadsetAnswerCallRequested(const std::shared_ptr<Call> &call) {}
	virtual void onHeadsetEndCallRequested(const std::shared_ptr<Call> &call) {}
	virtual void onHeadsetHoldCallRequested(const std::shared_ptr<Call> &call) {}
	virtual void onHeadsetMicrophoneMuteToggled(const std::shared_ptr<Call> &call, bool mute) {}
	virtual void onHeadsetRejectCallRequested(const std::shared_ptr<Call> &call) {}
	virtual void onHeadsetResumeCallRequested(const std::shared_ptr<Call> &call) {}
};

} // namespace tessaron
