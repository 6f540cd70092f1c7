// Implementation side of Call: the state machine of one call in the engine thread. It applies what its
// INVITE session reports and what the application asks, keeps the parameters and the log, and queues the
// notifications: the call's listeners, then the core's; Released in a later iterate() than End or Error.
#pragma once

#include <chrono>
#include <list>
#include <memory>
#include <string>

#include <tessaron/call-params.hh>
#include <tessaron/call.hh>
#include <tessaron/misc.hh>

#include "call/call-media.hh"
#include "call/call-video.hh"
#include "core/timers.hh"
#include "sip/call-session.hh"

namespace tessaron {

class Account;
class CallsService;
class VideoSourceDescriptor;

struct Call::Impl {
	// Whether parameters let pictures leave: the camera on, or a screen shared.
	static bool picturesLeave(const CallParams &params) {
		return params.cameraEnabled() || params.screenSharingEnabled();
	}
	// What our SDP asks for with these parameters: their audio and its direction, their video in the direction they
	// ask, sending only while pictures may leave. An invalid direction asks for the default, SendRecv.
	static CallSession::Wanted wantedOf(const CallParams &params) {
		auto asked = [](MediaDirection direction) {
			return direction == MediaDirection::Invalid ? MediaDirection::SendRecv : direction;
		};
		CallSession::Wanted wanted;
		wanted.audio = params.audioEnabled();
		wanted.audioDirection = asked(params.getAudioDirection());
		wanted.video = params.videoEnabled();
		wanted.videoDirection = bothAllow(asked(params.getVideoDirection()),
		                                  picturesLeave(params) ? MediaDirection::SendRecv : MediaDirection::RecvOnly);
		return wanted;
	}

	std::weak_ptr<Call> self;
	std::weak_ptr<Core> core; // reset at Released
	CallsService *service = nullptr;
	Dir dir = Dir::Outgoing;
	State state = State::Idle;
	std::shared_ptr<Account> account;
	std::shared_ptr<CallParams> params;
	std::shared_ptr<CallParams> currentParams = std::make_shared<CallParams>();
	std::shared_ptr<CallParams> remoteParams;
	// The audio line as agreed with the peer: what the media streams use.
	AudioNegotiation media;
	VideoNegotiation videoMedia; // likewise the video line
	bool peerOffersVideo = false;
	bool videoLine = false;      // our SDP has a video line
	CallSession::Wanted wanted;  // what our SDP asks for
	bool encrypted = false;      // as last told to the listeners
	bool peerRecording = false;  // likewise
	bool toldInTheClear = false; // the encryption asked for was not agreed, and the listeners were told
	std::shared_ptr<CallLog> log;
	std::shared_ptr<const Address> to;
	std::shared_ptr<const Address> remote;
	std::string remoteContact;
	TransportType signalingTransport = TransportType::Udp;
	std::string remoteUserAgent;
	Reason reason = Reason::None;
	std::shared_ptr<ErrorInfo> errorInfo = std::make_shared<ErrorInfo>();
	std::shared_ptr<CallSession> session;
	bool provisionalReceived = false; // outgoing: the peer answered something
	bool accepting = false;           // incoming: our 200 is on its way
	bool peerOffered = false;         // incoming: the INVITE carried an SDP offer
	bool connected = false;
	std::chrono::steady_clock::time_point connectedAt;
	int finalDuration = 0;
	Timers::Id incomingTimer = 0;
	std::unique_ptr<CallMedia> audio;
	std::unique_ptr<CallVideo> video;
	// The local conference the call is a member of.
	std::weak_ptr<Conference> conference;
	std::shared_ptr<const VideoSourceDescriptor> videoSource;
	// Our re-INVITE under way (hold or resume): the state it leads to, and the state to go back to when refused.
	State modifyTarget = State::Idle;
	State beforeModify = State::Idle;
	// Transfers: the state of ours (the transferor's side), the target the peer referred us to, the call made
	// for it, and on that call, the call whose peer asked for it.
	State transferState = State::Idle;
	std::shared_ptr<const Address> referTo;
	std::weak_ptr<Call> transferTarget;
	std::weak_ptr<Call> transferer;
	// The call made for the peer's transfer connected: this one ends as Transferred.
	bool handedOver = false;
	// Attended transfers: on the call handed over, the consultation call whose peer takes it over; on that
	// one, the call handed over.
	std::weak_ptr<Call> consultation;
	std::weak_ptr<Call> consultationFor;
	// The dialog's tags, once established (what a Replaces header names).
	std::string localTag;
	std::string remoteTag;
	// ZRTP: what the exchange gave once it keyed the audio, the halves of the SAS the users read to each other
	// (ours, and the peer's among decoys), and the verdict.
	struct Zrtp {
		bool secure = false;
		zrtp::Result result;
		std::string localToken;
		std::list<std::string> remoteTokens;
		std::string remoteToken; // the right one of remoteTokens
		bool verified = false;
		bool mismatch = false;
	} zrtp;
	// DTLS-SRTP: the suite the audio line's handshake keyed it with.
	struct Dtls {
		bool secure = false;
		std::string suite;
	} dtls;

	static std::shared_ptr<Call> create(CallsService &service, Dir dir);

	bool ended() const {
		return state == State::End || state == State::Error || state == State::Released;
	}
	// Incoming and neither answered nor being answered (ringing, perhaps with early media).
	bool unanswered() const;
	// The parameters an answer (early or final) is made with, when given: kept, the microphone as they say, and
	// what our SDP asks.
	void answerWith(const std::shared_ptr<const CallParams> &asked);
	int duration() const;
	// Applies the state now and queues its notification.
	void setState(State state, const std::string &message);
	// Ends the call in End or Error: reason, log (stored, status final) and the notifications.
	void finish(State state,
	            Status status,
	            Reason reason,
	            int code,
	            const std::string &phrase,
	            const std::string &message,
	            const std::string &warnings = "");
	// What the session reports.
	void sessionEvent(const CallSession::Event &event);
	// The peer's Contact, agent and identity from a message of the dialog.
	void readPeer(const SipMessage &message);
	// What the session's event says was agreed becomes the call's media and current parameters.
	void mediaAgreed(const CallSession::Event &event);
	// Starts or updates the streams for what was agreed. Before the call is answered (early), our media leaves only
	// when the parameters ask to send early media.
	void startMedia(bool early = false);
	// The ZRTP exchange keyed the audio (the SAS is ready), or failed: in the clear from now on, or the call
	// ends when encryption is required.
	void zrtpDone(const media::ZrtpChannel::Outcome &outcome);
	// The DTLS handshake of a line keyed it, or failed: as with ZRTP.
	void dtlsDone(const media::DtlsChannel::Outcome &outcome, bool video);
	void relayLost(bool reallocated);
	// The exchange that was to key the media (what: "ZRTP", "DTLS") failed: the call ends when encryption is
	// required or the exchange began with the peer (a sign of an attack), else the line goes on in the clear,
	// and the call says so when it is the audio line.
	void keyingFailed(const std::string &what, const std::string &why, bool video, bool begun);
	// The user's verdict on the SAS, kept in the ZRTP cache for the peer and notified
	// (onAuthenticationTokenVerified).
	void setSasVerified(bool verified);
	// onEncryptionChanged, then the core's onCallEncryptionChanged (queued).
	void notifyEncryption(bool on, const std::string &authenticationToken);
	// The CNAME of the call's RTCP reports.
	std::string rtcpName() const;
	// Moves the call's stream to the device; notifies onAudioDeviceChanged.
	void setDevice(AudioDevice::Capabilities direction, const std::shared_ptr<AudioDevice> &device);
	// ---- what the media reports
	void statsUpdated(const std::shared_ptr<const CallStats> &stats);
	// The peer sent no RTP for "rtp"/"nortp_timeout" seconds: BYE, and the call ends in error.
	void noRtp();
	void dtmfReceived(char key);
	// The camera the call should send cannot be read: onCameraNotWorking (queued).
	void cameraNotWorking(const std::string &camera);
	void infoReceived(const SipMessage &message);
	// Takes the held call up again (re-INVITE sendrecv); -1 unless it is Paused with no re-INVITE under way. The
	// user's resume holds the other calls first (`holdingOthers`); a local conference taking a member in, or back
	// from a hold that crossed its merge, leaves them as they are.
	int resume(bool holdingOthers);
	// Releases the call (later iterate than its End).
	void release();
	// Applies and notifies the state of our transfer.
	void setTransferState(State state);
	// Ended by the peer now, the call ends as Transferred: a transfer took it over.
	bool endsTransferred() const;
	// The established call an INVITE's Replaces header names ("<call-id>;to-tag=<ours>;from-tag=<the peer's>").
	static std::shared_ptr<Call> replacedBy(const std::list<std::shared_ptr<Call>> &calls, const std::string &replaces);
	// Ends the call as Transferred (BYE).
	void endTransferred();

private:
	void closed(const CallSession::Event &event);
	void updatedByPeer(const CallSession::Event &event);
	void modified(const CallSession::Event &event);
	void progress(const CallSession::Event &event);
	void referred(const CallSession::Event &event);
	void transferProgress(const CallSession::Event &event);
	// This call was made for a transfer: the transferer's peer hears how it goes; connected, it replaces the
	// transferer's call.
	void tellTransferer(State state);
};

} // namespace tessaron
