// A call: one SIP INVITE dialog with its state, its parameters (asked, negotiated, offered by the peer), its
// log and its audio: a stream between the call's devices and the peer, with its controls (mute, gains, devices,
// keys) and statistics. Made by Core::inviteAddressWithParams or by an incoming INVITE; the core keeps it until
// Released.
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
	// (ours) The transport our side of the call's signalling runs over: the one the peer's messages came by (the
	// INVITE received, or the answers to ours); Udp until one came. SRTP keys (SDES) travel in this signalling.
	TransportType getSignalingTransport() const;
	// The local conference this call is a member of, or null.
	std::shared_ptr<Conference> getConference() const;
	// Why the call ended or failed; None while it is fine.
	Reason getReason() const;
	// The SIP code and phrase behind getReason().
	std::shared_ptr<const ErrorInfo> getErrorInfo() const;
	// 0 to 5, from the loss, jitter and round trip of the last 5 s; -1 without media yet.
	float getCurrentQuality() const;
	// The same over the whole call.
	float getAverageQuality() const;

	// ---- audio controls: read back at once, applied to the stream within a frame
	bool getMicrophoneMuted() const;
	void setMicrophoneMuted(bool muted);
	bool getSpeakerMuted() const;
	void setSpeakerMuted(bool muted);
	// Linear factors, 1.0 = unchanged (on top of the core's device gains).
	float getMicrophoneVolumeGain() const;
	void setMicrophoneVolumeGain(float gain);
	float getSpeakerVolumeGain() const;
	void setSpeakerVolumeGain(float gain);
	// dB power of the captured signal over the last 20 ms (after gain and mute); -120 when silent, muted or
	// without media.
	float getRecordVolume() const;
	// The same for the played signal.
	float getPlayVolume() const;
	// The call's devices: the core's input and output devices until set. Setting one moves the stream to it at
	// once and notifies onAudioDeviceChanged; a device of the wrong direction is refused.
	std::shared_ptr<AudioDevice> getInputAudioDevice() const;
	void setInputAudioDevice(const std::shared_ptr<AudioDevice> &device);
	std::shared_ptr<AudioDevice> getOutputAudioDevice() const;
	void setOutputAudioDevice(const std::shared_ptr<AudioDevice> &device);

	// Statistics of the streams: the latest audio or video report (every second while that stream runs), null
	// before; always null for text.
	std::shared_ptr<const CallStats> getAudioStats() const;
	std::shared_ptr<const CallStats> getVideoStats() const;
	std::shared_ptr<const CallStats> getTextStats() const;
	std::shared_ptr<const CallStats> getStats(StreamType type) const;
	// The video source last set; null when none. A screen or window is shared while the call's parameters enable
	// screen sharing; otherwise the call sends the camera.
	std::shared_ptr<const VideoSourceDescriptor> getVideoSource() const;
	void setVideoSource(const std::shared_ptr<const VideoSourceDescriptor> &descriptor);
	// ZRTP, once the exchange keyed the audio (onEncryptionChanged(true, the whole SAS)): the half of the SAS the
	// user reads to the peer, and the choice of four among which the user picks the half the peer reads (""
	// and empty before); whether the SAS is verified (by the user, now or in an earlier call with the same
	// peer whose retained secret matched); and whether the ZRTP cache held secrets for this peer (or another
	// device at its address) that did not match: the SAS must be compared again.
	std::string getLocalAuthenticationToken() const;
	std::list<std::string> getRemoteAuthenticationTokens() const;
	bool getAuthenticationTokenVerified() const;
	bool getZrtpCacheMismatchFlag() const;
	// The window id is a VideoSink* (<tessaron/video-frame.hh>) that receives the decoded pictures; the engine
	// makes no renderer, so create returns the id set last.
	void *createNativeVideoWindowId() const;
	void setNativeVideoWindowId(void *windowId);
	void *getNativeVideoWindowId() const;

	// ---- requests: the outcome arrives as callbacks
	// acceptWithParams(createCallParams(call)).
	int accept();
	// IncomingReceived or IncomingEarlyMedia only: 200 with the SDP answer -> Connected -> StreamsRunning (once the
	// ACK came); -1 in other states, or with parameters of neither audio nor video. The SDP states the audio and
	// video the parameters ask for, and their directions.
	int acceptWithParams(const std::shared_ptr<const CallParams> &params);
	// acceptEarlyMediaWithParams with the call's parameters, sending early media.
	int acceptEarlyMedia();
	// IncomingReceived, with an SDP offer in the INVITE, only: 183 Session Progress with the SDP answer ->
	// IncomingEarlyMedia; the media of both sides may flow before the call is answered, ours only when the
	// parameters enable early media sending. The call still rings; accept, decline or terminate it as before. -1
	// otherwise.
	int acceptEarlyMediaWithParams(const std::shared_ptr<const CallParams> &params);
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
	// A key (0-9 * # A-D) to the peer: an RFC 4733 event when the peer takes them ("sip"/"use_rfc2833", unless
	// "sip"/"use_info"), else an INFO request (application/dtmf-relay). -1 when the call's media is not running
	// or the key is not one of those.
	int sendDtmf(char dtmf);
	// Several keys, one every 200 ms; -1 as above (for any of them, and then none is sent).
	int sendDtmfs(const std::string &dtmfs);
	// Keys not sent yet are dropped.
	void cancelDtmfs();
	// Hold: StreamsRunning or PausedByRemote only, a re-INVITE stating sendonly (inactive when held by the peer)
	// -> Pausing -> Paused; refused by the peer, the call goes back to its state. -1 in other states.
	int pause();
	// Paused only: a re-INVITE stating sendrecv -> Resuming -> StreamsRunning (PausedByRemote when the peer
	// holds us); refused, the call stays Paused. -1 in other states. The other calls going on are held first, and a
	// conference we are in is left (not the call's own), as when a call is placed or answered.
	int resume();
	// New media parameters (re-INVITE): -1 in this engine version.
	int update(const std::shared_ptr<const CallParams> &params);
	// Transfers by REFER (onTransferStateChanged): blind to an address, attended to dest's peer (Replaces); -1 refused.
	int transferTo(const std::shared_ptr<const Address> &referTo);
	int transferToAnother(const std::shared_ptr<Call> &dest);
	// Records both directions, mixed, into the record file of the call's parameters (16 kHz mono: WAV for a name
	// ending in ".wav", Matroska for ".mkv" or ".mka"); the current parameters say isRecording() while it runs.
	// Nothing is recorded (a warning logged) without media streams, without a file, for another name, or when the
	// file cannot be written. The peer hears a=record.
	void startRecording();
	// Completes the file.
	void stopRecording();
	// The half the user picked among getRemoteAuthenticationTokens(): the SAS is verified when it is the peer's
	// (any other text, " " for none of them, is a failed check). The verdict is kept in the ZRTP cache for the
	// peer and notified (onAuthenticationTokenVerified); false without a SAS.
	void checkAuthenticationTokenSelected(const std::string &token);
	// The verdict given directly, kept and notified as above.
	void setAuthenticationTokenVerified(bool verified);
	// The user leaves the check for later: nothing is kept, the SAS stays unverified.
	void skipZrtpAuthentication();

	struct Impl;
	explicit Call(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

// Callbacks of one call, delivered from Core::iterate(). This engine version fires onStateChanged, onDtmfReceived
// (each key once, in order), onStatsUpdated (every second while media runs), onAudioDeviceChanged, onEncryptionChanged,
// onAuthenticationTokenVerified, onTransferStateChanged, onReferRequested, onRemoteRecording and onRelayLost; the
// others belong to headsets and video.
class CallListener : public Listener {
public:
	// The TURN relay a stream of the call went through was lost mid-call: another one took its place
	// (reallocated), or the stream goes on from its own address (its NAT's or its local one), which a re-INVITE tells
	// the peer; with ICE the pair stays, and the call ends once the peer's consent lapses.
	virtual void onRelayLost(const std::shared_ptr<Call> &call, bool reallocated) {}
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
