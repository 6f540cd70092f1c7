// One INVITE dialog of a call over libre's sipsess, with the SDP offer/answer and the network side of the
// call's audio stream (its RTP port is reserved with the SDP, the stream starts when the engine says). The
// engine thread holds a CallSession and gives it orders (accept, reject, terminate, start the media, send keys
// and INFO requests); the network side reports what happens as Events, delivered to the handler from
// iterate(). Outgoing sessions answer a challenge libre cannot answer (credentials held as an
// ha1, SHA-256) by sending the INVITE again with the engine's own answer, and give up when nothing at all
// answers the INVITE within the sessions' time-out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/dtls-channel.hh"
#include "media/rtp-stream.hh"
#include "media/zrtp-channel.hh"
#include "sip/request-channel.hh"
#include "sip/sdp-session.hh"
#include "sip/sip-message.hh"
#include "video/video-rtp-stream.hh"

struct sip_msg;

namespace tessaron {

class CallSessions;

class CallSession : public std::enable_shared_from_this<CallSession> {
public:
	struct Event {
		enum class Kind {
			Sent,             // the INVITE left (again, after a challenge): callId
			Progress,         // a provisional response: code, reason, message, earlyMedia
			Accepted,         // our 200 left
			EarlyAnswered,    // our 183 with the SDP answer left (early media)
			Established,      // the 2xx came and the ACK left (outgoing), the ACK came (incoming): message
			Updated,          // the peer's re-INVITE or UPDATE offer was answered
			Modified,         // our re-INVITE was answered with 2xx: media
			ModifyFailed,     // our re-INVITE was refused or not answered in time: code, reason
			Closed,           // the dialog ended or failed: see below
			Dtmf,             // an RFC 4733 key came: dtmf
			Info,             // an INFO request came (answered 200): message
			Referred,         // the peer's REFER was taken (202): referTo, message
			TransferProgress, // of our REFER: the status of a NOTIFY's sipfrag, or the REFER's failure (code
			                  // >= 300, or 0 with error when no answer came)
			Zrtp,             // the ZRTP exchange keyed the audio, or failed: zrtp
			Dtls,             // the DTLS handshake of a line keyed it, or failed: dtls, dtlsVideo
			RelayLost         // a stream's TURN relay was lost mid-call: relayReallocated
		};
		Kind kind = Kind::Sent;
		std::string callId;
		int code = 0; // the response's status
		std::string reason;
		std::optional<SipMessage> message; // the message behind the event, when one came
		bool earlyMedia = false;           // a provisional response carried an SDP answer
		bool offered = false;              // incoming: the INVITE carried an SDP offer
		AudioNegotiation media;            // the agreement as it stands
		VideoNegotiation video;            // likewise for the video line
		bool peerOffersVideo = false;      // the peer's last SDP has a video line
		bool videoLine = false;            // our SDP has a video line (video may be added in a re-INVITE)
		bool mediaRefused = false;         // the peer's SDP agreed on no codec, or not on the keys required
		bool mediaUnkeyed = false;         // refused for want of the keys
		// Closed: the errno of a failure without response (ECONNRESET: ended by the peer's BYE or CANCEL),
		// or nothing answered the INVITE in time, or a challenge was left for want of credentials.
		int error = 0;
		bool timedOut = false;
		bool answerFailed = false;   // our 200 could not be sent (the INVITE got a 500 instead)
		std::string redirectRefused; // a 3xx that was not followed although redirects are: why
		int cancelCause = 0;     // the SIP cause in the Reason of the CANCEL that ended it (200: answered elsewhere)
		int byeCause = 0;        // likewise of the peer's BYE that ended it
		std::string pathFailure; // ended by us: the audio has no way to the peer (ICE found none, consent lapsed)
		std::optional<AuthRequest> authRequest;
		char dtmf = 0;
		std::string referTo; // the Refer-To header's value
		std::optional<media::ZrtpChannel::Outcome> zrtp;
		std::optional<media::DtlsChannel::Outcome> dtls;
		bool dtlsVideo = false;        // of the video line, not the audio one
		bool relayReallocated = false; // another relay took its place (else the stream goes on its own address)
	};
	using Handler = std::function<void(const Event &event)>;

	// What our SDP asks for: the audio line used or left out (a port of 0) and its direction, and the video line
	// taken or not and its direction.
	struct Wanted {
		bool audio = true;
		MediaDirection audioDirection = MediaDirection::SendRecv;
		bool video = false;
		MediaDirection videoDirection = MediaDirection::SendRecv;
		bool operator==(const Wanted &other) const {
			return audio == other.audio && audioDirection == other.audioDirection && video == other.video &&
			       videoDirection == other.videoDirection;
		}
	};

	struct Outgoing {
		SipSender sender;
		std::string target;  // Request-URI and To
		std::string headers; // extra header lines, each ending with CRLF
		std::vector<SdpCodec> codecs;
		std::vector<SdpCodec> videoCodecs; // none: no video line
		Wanted wanted;                     // a video line not wanted stays out of the offer, kept for later
		SrtpPolicy srtp;
		std::string peerAddress; // the callee's address (URI), which the ZRTP cache keeps beside its ZID
		// Parts sent after the SDP offer in a multipart/mixed body (content type, body); none: the SDP alone.
		std::vector<std::pair<std::string, std::string>> extraParts;
	};

	// Engine thread. Events reach handler from iterate(), until terminate() or the Closed event.
	static std::shared_ptr<CallSession>
	connect(const std::shared_ptr<CallSessions> &sessions, Outgoing outgoing, Handler handler);
	// Engine thread, for a session the network side opened for an incoming INVITE.
	void setHandler(Handler handler);
	~CallSession();

	// Incoming, not answered yet: 200 with the SDP answer (or an offer when the INVITE had none), as wanted: the
	// peer's video line taken or refused (a line added by a later offer is taken).
	void accept(const std::string &headers, const Wanted &wanted);
	// Incoming with an offer, not answered yet: 183 Session Progress with the SDP answer; EarlyAnswered follows.
	// The 200 of accept() carries the same answer.
	void acceptEarly(const Wanted &wanted);
	// Incoming, not answered yet: a final failure response.
	void reject(int code, const std::string &reason);
	// Established: a re-INVITE whose offer states our audio direction (SendOnly to hold, SendRecv to resume);
	// Modified or ModifyFailed follows.
	void modify(MediaDirection direction);
	// Established: a re-INVITE for what is wanted now (audio or video added, removed, or in other directions);
	// Modified or ModifyFailed follows.
	void modifyMedia(const Wanted &wanted);
	// Established: a re-INVITE that keeps the direction and tells the peer whether we record the call
	// (a=record:on|off); Modified or ModifyFailed follows. While another re-INVITE is under way, the peer
	// learns it from the next SDP instead.
	void announceRecording(bool on);
	// CANCEL when not answered (outgoing), BYE when established; headers go into the BYE. No event follows.
	void terminate(const std::string &headers);
	// Starts the audio stream through the link with the agreed settings, or applies new ones.
	void startMedia(std::shared_ptr<media::StreamLink> link, const media::RtpStream::Settings &settings);
	// Starts the video stream through the link, or applies new settings.
	void startVideo(std::shared_ptr<video::VideoLink> link, const video::VideoRtpStream::Settings &settings);
	// RFC 4733 keys on the running stream (see RtpStream::sendDtmf).
	void sendDtmf(const std::string &keys);
	void cancelDtmf();
	// An INFO request in the dialog; the answer is only logged when it is a failure.
	void sendInfo(const std::string &contentType, const std::string &body);
	// Transfer: a REFER in the dialog to the target (a URI, with its headers); TransferProgress events follow.
	void refer(const std::string &target);
	// The transfer the peer asked for (Referred) got this far: a NOTIFY with the status as sipfrag, the last
	// one when the status is final.
	void notifyTransfer(int code, const std::string &reason);

	struct Net;
	CallSession(std::shared_ptr<CallSessions> sessions, std::shared_ptr<Net> net);

	// Network thread: ends the session at once, an INVITE still unanswered with code and reason; no event
	// follows.
	static void end(Net &net, int code, const char *reason);
	// Network thread: whether msg answers the INVITE of this outgoing session, not established yet (and is no copy
	// of a redirect already taken).
	static bool awaits(const Net &net, const struct sip_msg *msg);
	// Network thread: a 3xx to its INVITE, before libre reads it. libre calls the first Contact in the same
	// dialog; the session lets it, or ends here (the call then ends with the answer) when redirects are not
	// followed, after kMaxRedirects of them, and when the Contact was called already.
	static void redirected(Net &net, const struct sip_msg *msg);
	static constexpr int kMaxRedirects = 5;

	// Network thread: opens the session of an incoming INVITE after the checks of CallSessions (180 sent). Null
	// when it was answered with a failure instead.
	static std::shared_ptr<CallSession>
	open(const std::shared_ptr<CallSessions> &sessions, const struct sip_msg *msg, Event &event);

private:
	void post(std::function<void(Net &)> job);

	std::shared_ptr<CallSessions> mSessions;
	std::shared_ptr<Net> mNet;
	Handler mHandler;
};

} // namespace tessaron
