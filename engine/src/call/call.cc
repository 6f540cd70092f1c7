/*
 * Turns the events of a call's SIP session and the application's requests into the call's state,
 * media, parameters and log record. sessionEvent() dispatches what the session reports: an
 * agreement passes through mediaAgreed(), which records it, then startMedia() and setState(). The
 * ends decided here go through finish(), which stops the media, fills the log and sets the last
 * state; release() follows from the event queue and drops the session. Most listeners are told
 * from that queue through weak pointers, so a waiting event does not keep a call alive. The public
 * methods read the shared Impl, or check the thread before they act on the session.
 */
#include "call/call-impl.hh"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/audio-device.hh>
#include <tessaron/core.hh>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "account/account-impl.hh"
#include "auth/auth-info-store.hh"
#include "call/call-log-impl.hh"
#include "call/calls-service.hh"
#include "logging/log.hh"
#include "media/payload-types.hh"
#include "sip/header-values.hh"
#include "sip/next-hops.hh"
#include "sip/reason.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
using State = Call::State;
using Status = Call::Status;

// Why a call ends whose peer answered without the media encryption required (in the clear, or without the keys
// or fingerprint its profile calls for); the application names it so.
const char *const UnencryptedAnswer = "Media encryption refused by the peer";

// The Contacts of a redirect, as the answer gives them ("<sip:a@b>;q=0.5, <sip:c@d>"), the first ones only.
std::string offeredContacts(const SipMessage &answer) {
	// The peer chooses how many Contacts it sends, and the text ends up in the error message and
	// the ErrorInfo, so its length is bounded here: of 12 Contacts the first 10 are kept, joined
	// by ", ". No Contact gives an empty string, which closed() takes as nothing offered.
	constexpr size_t kListed = 10;
	const std::vector<std::string> contacts = answer.headerValues("Contact");
	std::string offered;
	for (size_t i = 0; i < contacts.size() && i < kListed; ++i)
		offered += (offered.empty() ? "" : ", ") + contacts[i];
	return offered;
}

// How far an outgoing call got before its answer: a later provisional response never goes back.
int progressRank(State state) {
	// The states not listed rank 0, so the first provisional response moves a new call on. A 180
	// that comes after early media compares 2 with 3 and leaves the state alone.
	switch (state) {
		case State::OutgoingProgress:
			return 1;
		case State::OutgoingRinging:
			return 2;
		case State::OutgoingEarlyMedia:
			return 3;
		default:
			return 0;
	}
}

// The direction the peer states when ours is the given one.
MediaDirection mirrored(MediaDirection direction) {
	// The two one-way directions swap; the others read the same from both ends and are returned as
	// they are, Invalid included.
	if (direction == MediaDirection::SendOnly) return MediaDirection::RecvOnly;
	if (direction == MediaDirection::RecvOnly) return MediaDirection::SendOnly;
	return direction;
}

// The final response that declines an incoming call for a reason.
std::pair<int, std::string> declineResponse(Reason reason) {
	// A reason without a response of its own is declined with 603, so the caller gets a final
	// answer whatever the reason.
	switch (reason) {
		case Reason::Busy:
			return {486, "Busy Here"};
		case Reason::DoNotDisturb:
			return {600, "Busy Everywhere"};
		case Reason::TemporarilyUnavailable:
			return {480, "Temporarily Unavailable"};
		case Reason::NotAnswered:
			return {408, "Request Timeout"};
		case Reason::Forbidden:
			return {403, "Forbidden"};
		case Reason::NotFound:
			return {404, "Not Found"};
		case Reason::NotAcceptable:
			return {488, "Not Acceptable Here"};
		case Reason::Gone:
			return {410, "Gone"};
		default:
			return {603, "Decline"};
	}
}

// A picture size as the statistics show it; null until a picture is known.
std::shared_ptr<const VideoDefinition> definitionOf(int width, int height) {
	// 1280 and 720 give a definition named "1280x720". The test also keeps zero and negative sizes
	// away from the casts to unsigned below.
	if (width <= 0 || height <= 0) return nullptr;
	const auto name = std::to_string(width) + "x" + std::to_string(height);
	return std::make_shared<VideoDefinition>(static_cast<unsigned>(width), static_cast<unsigned>(height), name);
}

} // namespace

// Builds the Impl first and hands it to its Call last. The media objects take a reference to the
// Impl, which stays good because moving the unique_ptr does not move the object it owns.
std::shared_ptr<Call> Call::Impl::create(CallsService &service, Dir dir) {
	auto impl = std::make_unique<Impl>();
	Impl *raw = impl.get();
	raw->service = &service;
	raw->core = service.core().self;
	raw->dir = dir;
	raw->log = CallLog::Impl::create();
	CallLog::Impl &log = raw->log->impl();
	log.core = raw->core;
	log.dir = dir;
	log.startTime = time(nullptr);
	raw->audio = std::make_unique<CallMedia>(*raw);
	raw->video = std::make_unique<CallVideo>(*raw);
	auto call = std::make_shared<Call>(std::move(impl));
	// A Call owns its Impl, so the way back has to be weak: `self` is what the methods lock to
	// hand the Call to listeners, and it is empty once the Call is being destroyed.
	raw->self = call;
	return call;
}

// Whole seconds since the answer, rounded down: 59.9 seconds give 59. A call never answered has 0,
// and an ended one keeps the value finish() froze.
int Call::Impl::duration() const {
	if (!connected) return 0;
	if (ended()) return finalDuration;
	return static_cast<int>(
	    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - connectedAt).count());
}

// Changes the state at once, tells the service in the same step and queues the news for the
// listeners. Of two changes made in a row, such as Connected then StreamsRunning, each is told
// with its own state, since newState is captured rather than read again from the call.
void Call::Impl::setState(State newState, const std::string &message) {
	state = newState;
	// Taken at the first Connected only, so a later one does not restart the duration. The steady
	// clock measures the duration, unmoved by changes of the system time; the log gets the
	// wall-clock time.
	if (newState == State::Connected && !connected) {
		connected = true;
		connectedAt = std::chrono::steady_clock::now();
		log->impl().connectedTime = time(nullptr);
	}
	if (service->stateChanged) service->stateChanged(self.lock(), newState);
	Core::Impl &c = service->core();
	std::weak_ptr<Call> weak = self;
	c.events.push([weak, newState, message, &c] {
		auto call = weak.lock();
		if (!call) return;
		call->notifyListeners(
		    [&](const std::shared_ptr<CallListener> &listener) { listener->onStateChanged(call, newState, message); });
		c.notifyNow([&](const auto &listener, const auto &core) {
			listener->onCallStateChanged(core, call, newState, message);
		});
		// After an end state the log update is told, then the release is queued as an event of its
		// own. Released thus reaches the listeners after they have all heard of the end, and the
		// session outlives the code that ended the call.
		if (newState != State::End && newState != State::Error) return;
		const auto log = call->impl().log;
		c.notifyNow([&](const auto &listener, const auto &core) { listener->onCallLogUpdated(core, log); });
		c.events.push([weak] {
			if (auto released = weak.lock()) released->impl().release();
		});
	});
	service->updateTones();
	tellTransferer(newState);
}

// The single way into End or Error for the code here. A second call does nothing, so when a local
// hang-up and a report from the session both end the call, the first one's status, reason and
// message stand.
void Call::Impl::finish(State final,
                        Status status,
                        Reason why,
                        int code,
                        const std::string &phrase,
                        const std::string &message,
                        const std::string &warnings) {
	if (ended()) return;
	if (incomingTimer) service->core().timers.cancel(incomingTimer);
	incomingTimer = 0;
	audio->stop();
	video->stop();
	// Must be read before setState() below: once the call counts as ended, duration() returns
	// finalDuration itself, which would still be unset.
	finalDuration = duration();
	reason = why;
	auto info = std::make_shared<ErrorInfo>();
	// A code of 0 marks an end that no SIP status explains, such as a lost media path or a normal
	// hang-up, and leaves the protocol name empty.
	info->set(code ? "SIP" : "", why, code, phrase, warnings);
	errorInfo = info;
	// The record is complete before the state changes, so whoever hears of the end finds its
	// status, duration and quality in the log.
	CallLog::Impl &record = log->impl();
	record.status = status;
	record.duration = finalDuration;
	record.quality = audio->averageQuality();
	record.errorInfo = info;
	setState(final, message);
	if (auto call = self.lock()) service->ended(*call);
}

// Last step of a call's life, run from the queue after its end was told. Listeners are called
// directly here, as this already runs as an event. The locked `call` keeps the object alive
// through the method even if the service gives up its own reference in released().
void Call::Impl::release() {
	auto call = self.lock();
	if (!call || state == State::Released) return;
	// Set directly rather than by setState(), which would queue the news and call the service's
	// state hooks again. Setting it before the listeners run also makes a second release() return
	// at the test above.
	state = State::Released;
	session.reset();
	Core::Impl &c = service->core();
	const std::string message = "Call released";
	call->notifyListeners([&](const std::shared_ptr<CallListener> &listener) {
		listener->onStateChanged(call, State::Released, message);
	});
	c.notifyNow([&](const auto &listener, const auto &core) {
		listener->onCallStateChanged(core, call, State::Released, message);
	});
	service->released(call);
	// From here getCore() returns null, and the methods that lock the core first, such as
	// sendDtmfs() and terminate(), return -1.
	core.reset();
}

// Takes what a message tells of its sender. A missing Contact or agent header leaves the value
// learned from an earlier message in place.
void Call::Impl::readPeer(const SipMessage &message) {
	signalingTransport = message.transport;
	const std::string contact = message.header("Contact");
	if (!contact.empty()) {
		const auto items = header::splitList(contact);
		if (!items.empty()) remoteContact = header::uri(items.front());
	}
	// A request names its sender's software in User-Agent and a response in Server; the other
	// header is tried when the usual one is empty.
	std::string agent = message.header(message.isRequest ? "User-Agent" : "Server");
	if (agent.empty()) agent = message.header(message.isRequest ? "Server" : "User-Agent");
	if (!agent.empty()) remoteUserAgent = agent;
	// The asserted identity is believed only when it came by the account's own servers: any peer that reaches
	// us directly could claim any identity with it.
	const std::string asserted = message.header("P-Asserted-Identity");
	if (!asserted.empty() && account && account->impl().isTrustedHop(message.source)) {
		const auto items = header::splitList(asserted);
		if (auto identity = items.empty() ? nullptr : Address::parse(items.front())) {
			remote = identity;
			log->impl().remote = identity;
		}
	}
}

// Starts or updates both streams with what was last agreed. Before the answer the call sends only
// if its parameters allow early media sending; without parameters it does not.
void Call::Impl::startMedia(bool early) {
	if (!early || (params && params->earlyMediaSendingEnabled())) {
		audio->start(media);
		video->start(videoMedia);
		return;
	}
	// The copies are narrowed to receiving while `media` and `videoMedia` keep the agreed
	// directions. The startMedia() that follows the answer can then open both ways without another
	// negotiation.
	AudioNegotiation listening = media;
	listening.direction = bothAllow(media.direction, MediaDirection::RecvOnly);
	VideoNegotiation watching = videoMedia;
	watching.direction = bothAllow(videoMedia.direction, MediaDirection::RecvOnly);
	audio->start(listening);
	video->start(watching);
}

std::string Call::Impl::rtcpName() const {
	return service->core().cfg().engineString("misc", "uuid", "tessaron") + "@tessaron";
}

// Records an agreement and derives from it the current parameters, the peer's parameters, the
// recording notice and the encryption notice. It starts no stream: callers run startMedia()
// afterwards, so the streams find the new agreement in place.
void Call::Impl::mediaAgreed(const CallSession::Event &event) {
	media = event.media;
	videoMedia = event.video;
	peerOffersVideo = event.peerOffersVideo;
	videoLine = event.videoLine;
	// Works on a copy and swaps it in when complete. Before the first agreement the base is the
	// call's own parameters, or the service's defaults when it has none.
	auto current = params ? params->copy() : service->defaultParams();
	current->enableAudio(media.agreed);
	if (media.direction != MediaDirection::Invalid) current->setAudioDirection(media.direction);
	// Before an incoming call is answered: the video it takes when accepted with these parameters.
	current->enableVideo(videoMedia.agreed);
	if (videoMedia.agreed && videoMedia.direction != MediaDirection::Invalid)
		current->setVideoDirection(videoMedia.direction);
	current->enableScreenSharing(false);
	// Audio keyed by ZRTP or DTLS stays so whatever a later offer says (the exchange is not made again).
	const bool nowEncrypted = zrtp.secure || dtls.secure || (media.agreed && !media.srtpSuite.empty());
	// The order decides what is shown when several hold: ZRTP, then DTLS, then SRTP keys from the
	// session description. An exchange still under way counts as None until zrtpDone() or
	// dtlsDone() sets its flag.
	current->setMediaEncryption(zrtp.secure    ? MediaEncryption::ZRTP
	                            : dtls.secure  ? MediaEncryption::DTLS
	                            : nowEncrypted ? MediaEncryption::SRTP
	                                           : MediaEncryption::None);
	current->setUsedAudioPayloadType(service->core().payloadTypes->negotiated(media));
	current->setUsedVideoPayloadType(service->core().payloadTypes->negotiated(videoMedia));
	current->setRecording(audio->recording());
	currentParams = current;
	auto peer = remoteParams ? remoteParams : std::make_shared<CallParams>();
	// The peer's view is the mirror of ours: when we are agreed as SendOnly, the peer is shown as
	// RecvOnly.
	peer->enableAudio(media.agreed);
	peer->setAudioDirection(mirrored(media.direction));
	peer->enableVideo(peerOffersVideo);
	// What the peer does with the video line agreed: it sends none while its camera is off (recvonly).
	if (videoMedia.agreed && videoMedia.direction != MediaDirection::Invalid)
		peer->setVideoDirection(mirrored(videoMedia.direction));
	remoteParams = peer;
	// Told on a change only, so an agreement that repeats the peer's recording state stays silent.
	// The flag is captured by value in the event, since another agreement may flip it before the
	// listeners run.
	if (state != State::Idle && media.agreed && media.peerRecording != peerRecording) {
		peerRecording = media.peerRecording;
		log::message("call", peerRecording ? "the peer records the call" : "the peer no longer records the call");
		std::weak_ptr<Call> weak = self;
		const bool on = peerRecording;
		service->core().events.push([weak, on] {
			if (auto call = weak.lock())
				call->notifyListeners(
				    [&](const std::shared_ptr<CallListener> &listener) { listener->onRemoteRecording(call, on); });
		});
	}
	// The change is told once the call is under way (an incoming call hears it when it is answered).
	if (state == State::Idle || state == State::IncomingReceived || !media.agreed) return;
	// Encryption wished for, but the peer agreed on none (no keys, no ZRTP or DTLS exchange to come): the call
	// goes on in the clear and says so, once.
	const auto core = service->core().core();
	// With ZRTP or DTLS agreed, being in the clear now is not yet a result: the exchange reports
	// later through zrtpDone() or dtlsDone(), and a warning here would come too early.
	const bool exchangeToCome = media.zrtp || media.dtls.agreed;
	if (!nowEncrypted && !encrypted && !exchangeToCome && !toldInTheClear && core &&
	    core->getMediaEncryption() != MediaEncryption::None) {
		toldInTheClear = true;
		log::warning("call", "the peer agreed on no media encryption; the call goes on in the clear");
		return notifyEncryption(false, "");
	}
	// `encrypted` holds what the listeners were last told, so an agreement that changes nothing
	// about encryption raises no event.
	if (nowEncrypted == encrypted) return;
	encrypted = nowEncrypted;
	log::message("call",
	             nowEncrypted ? "the media is encrypted (SRTP " + media.srtpSuite + ")" : "the media is in the clear");
	notifyEncryption(nowEncrypted, "");
}

// Queues the encryption news for the call's listeners, then the core's. The token is the SAS text
// after a ZRTP exchange and is empty in the other cases here.
void Call::Impl::notifyEncryption(bool on, const std::string &authenticationToken) {
	std::weak_ptr<Call> weak = self;
	service->core().events.push([weak, on, authenticationToken] {
		auto call = weak.lock();
		if (!call) return;
		call->notifyListeners([&](const std::shared_ptr<CallListener> &listener) {
			listener->onEncryptionChanged(call, on, authenticationToken);
		});
		call->impl().service->core().notifyNow([&](const auto &listener, const auto &core) {
			listener->onCallEncryptionChanged(core, call, on, authenticationToken);
		});
	});
}

// Takes the outcome of the ZRTP exchange. A failure goes to keyingFailed(), which decides whether
// the call may go on; success stores the result, the tokens and the verdict, and shows ZRTP in the
// current parameters.
void Call::Impl::zrtpDone(const media::ZrtpChannel::Outcome &outcome) {
	if (!outcome.secure) return keyingFailed("ZRTP", outcome.failure, false, outcome.begun);
	zrtp.secure = true;
	zrtp.result = outcome.result;
	const zrtp::Sas &sas = outcome.result.sas;
	const bool initiator = outcome.result.initiator;
	// The initiator takes the first part of the SAS as its own and the responder the second. Each
	// side's local token is therefore the other side's remote token, which is what the two users
	// compare by voice.
	zrtp.localToken = initiator ? sas.first : sas.second;
	zrtp.remoteToken = initiator ? sas.second : sas.first;
	// The wrong choices are built from the real remote token, so they can be shown beside it for
	// the user to pick the one heard.
	zrtp.remoteTokens = zrtp::decoys(outcome.result.algorithms.sasType, zrtp.remoteToken, initiator, 4);
	zrtp.verified = outcome.result.verified;
	zrtp.mismatch = outcome.result.cacheMismatch;
	auto current = currentParams->copy();
	current->setMediaEncryption(MediaEncryption::ZRTP);
	currentParams = current;
	encrypted = true;
	const auto &algorithms = outcome.result.algorithms;
	log::message("call", "the media is encrypted (ZRTP: " + zrtp::displayName(algorithms.keyAgreement) + ", " +
	                         outcome.result.srtpSuite + ")" + (zrtp.verified ? ", the peer was verified before" : "") +
	                         (zrtp.mismatch ? "; the ZRTP cache does not match this peer's secrets" : ""));
	notifyEncryption(true, sas.text);
}

// Decides whether the call survives without keys. It ends when the exchange had begun or when
// encryption is mandatory; otherwise the media goes on in the clear. An example: DTLS that never
// began on the video line ends the call under mandatory encryption, and just logs a warning
// without it.
void Call::Impl::keyingFailed(const std::string &what, const std::string &why, bool video, bool begun) {
	const auto core = service->core().core();
	const bool mandatory = core && core->isMediaEncryptionMandatory();
	if (begun || mandatory) {
		// An exchange that began and failed may be a man in the middle's doing (RFC 5763, RFC 6189): its media
		// stayed held, and the call ends rather than going on in the clear.
		const std::string failure = what + (begun ? " failed after it began: " : " failed: ") + why;
		log::error("call", failure + (begun ? "; the call ends rather than going on in the clear"
		                                    : "; encryption is required, the call ends"));
		// The session is told first, with the cause for the peer; finish() then stops the media
		// and records the end. The status is Success, as the call had got as far as keying its
		// media, while the state is Error.
		session->terminate("Reason: SIP;cause=488;text=\"" + what + " failed\"\r\n");
		return finish(State::Error, Status::Success, Reason::NotAcceptable, 488, failure, failure);
	}
	if (video) {
		log::warning("call", what + " failed on the video line: " + why + "; the video goes on in the clear");
		return;
	}
	log::warning("call", what + " failed: " + why + "; the call goes on in the clear");
	encrypted = false;
	notifyEncryption(false, "");
}

// Handles one line's DTLS outcome. The `dtls` state, the current parameters and the listeners
// follow the audio line; success on the video line is just logged.
void Call::Impl::dtlsDone(const media::DtlsChannel::Outcome &outcome, bool video) {
	if (ended()) return;
	if (!outcome.secure) return keyingFailed("DTLS", outcome.failure, video, outcome.begun);
	if (video) {
		log::message("call", "the video is encrypted (DTLS-SRTP, " + outcome.suite + ")");
		return;
	}
	dtls.secure = true;
	dtls.suite = outcome.suite;
	auto current = currentParams->copy();
	current->setMediaEncryption(MediaEncryption::DTLS);
	currentParams = current;
	encrypted = true;
	log::message("call", "the media is encrypted (DTLS-SRTP, " + outcome.suite + ")");
	notifyEncryption(true, "");
}

// Keeps the user's verdict on the SAS, for this call and in the ZRTP cache under the peer's ZID.
// When the cache cannot take it, the verdict still holds for the call.
void Call::Impl::setSasVerified(bool verified) {
	if (!zrtp.secure) {
		log::warning("call", "no SAS to verify: the call is not encrypted by ZRTP");
		// Without ZRTP there is nothing to verify, so the request is turned into a refusal. The
		// listeners are still told below, with false, so the application does not wait for an
		// answer.
		verified = false;
	} else {
		zrtp.verified = verified;
		// The user's confirmation settles a cache mismatch; a negative verdict leaves the mismatch
		// showing.
		if (verified) zrtp.mismatch = false;
		const auto cache = service->zrtpCache();
		if (!cache || !cache->setVerified(zrtp.result.peerZid, verified))
			log::warning("call", "the SAS verdict cannot be kept in the ZRTP cache");
		log::message("call", verified ? "the peer's SAS is verified" : "the peer's SAS is not verified");
	}
	std::weak_ptr<Call> weak = self;
	service->core().events.push([weak, verified] {
		if (auto call = weak.lock())
			call->notifyListeners([&](const std::shared_ptr<CallListener> &listener) {
				listener->onAuthenticationTokenVerified(call, verified);
			});
	});
}

// Entry point for what the session reports. Events that arrive after the end are dropped, so a
// Closed that follows our own terminate() cannot rewrite how the call ended.
void Call::Impl::sessionEvent(const CallSession::Event &event) {
	if (ended()) return;
	using Kind = CallSession::Event::Kind;
	switch (event.kind) {
		case Kind::Sent:
			log->impl().callId = event.callId;
			break;
		case Kind::Progress:
			progress(event);
			break;
		case Kind::EarlyAnswered:
			mediaAgreed(event);
			startMedia(true);
			break;
		case Kind::Accepted:
			// The answer is out, so the pending mark goes. The setState() below sets `connected`,
			// which from then on makes closed() count the call as Success.
			accepting = false;
			mediaAgreed(event);
			setState(State::Connected, "Connected");
			startMedia();
			break;
		case Kind::Established:
			if (event.message) {
				readPeer(*event.message);
				// Outgoing: the 2xx, whose From is ours; incoming: the ACK, whose From is the peer's.
				const std::string from = header::param(event.message->header("From"), "tag");
				const std::string to = header::param(event.message->header("To"), "tag");
				localTag = dir == Dir::Outgoing ? from : to;
				remoteTag = dir == Dir::Outgoing ? to : from;
			}
			mediaAgreed(event);
			// An outgoing call gets Connected here, with the 2xx. An incoming one had it at
			// Accepted, before the ACK, and goes straight on to StreamsRunning.
			if (dir == Dir::Outgoing) setState(State::Connected, "Connected");
			startMedia();
			setState(State::StreamsRunning, "Streams running");
			break;
		case Kind::Updated:
			updatedByPeer(event);
			break;
		case Kind::Modified:
		case Kind::ModifyFailed:
			modified(event);
			break;
		case Kind::Closed:
			closed(event);
			break;
		case Kind::Dtmf:
			dtmfReceived(event.dtmf);
			break;
		case Kind::Info:
			if (event.message) infoReceived(*event.message);
			break;
		case Kind::Referred:
			referred(event);
			break;
		case Kind::TransferProgress:
			transferProgress(event);
			break;
		case Kind::Zrtp:
			if (event.zrtp) zrtpDone(*event.zrtp);
			break;
		case Kind::Dtls:
			if (event.dtls) dtlsDone(*event.dtls, event.dtlsVideo);
			break;
		case Kind::RelayLost:
			relayLost(event.relayReallocated);
			break;
	}
}

void Call::Impl::relayLost(bool reallocated) {
	log::warning("call", reallocated ? "the media relay was lost: another one carries the media"
	                                 : "the media relay was lost: the media goes without one");
	std::weak_ptr<Call> weak = self;
	service->core().events.push([weak, reallocated] {
		if (auto call = weak.lock())
			call->notifyListeners(
			    [&](const std::shared_ptr<CallListener> &listener) { listener->onRelayLost(call, reallocated); });
	});
}

// Handles a provisional response. Having received one also decides, in terminateWithErrorInfo(),
// between Aborted and EarlyAborted.
void Call::Impl::progress(const CallSession::Event &event) {
	provisionalReceived = true;
	if (event.message) readPeer(*event.message);
	State next = State::OutgoingProgress;
	// Early media is tested before the code, so a 180 that carries it counts as early media. The
	// media is agreed and started before the rank test, so a later response can still change it
	// when the state stays as it is.
	if (event.earlyMedia) {
		next = State::OutgoingEarlyMedia;
		mediaAgreed(event);
		startMedia(true);
	} else if (event.code == 180) {
		next = State::OutgoingRinging;
	}
	if (progressRank(next) <= progressRank(state)) return;
	setState(next, next == State::OutgoingRinging      ? "Remote ringing"
	               : next == State::OutgoingEarlyMedia ? "Early media"
	                                                   : "Outgoing call in progress");
}

void Call::Impl::updatedByPeer(const CallSession::Event &event) {
	mediaAgreed(event);
	// Before the call is connected the new agreement is recorded but starts nothing here; the
	// answer's startMedia() will use it.
	if (connected) startMedia();
	// In the other states, a pause of our own for instance, the peer's update changes the media
	// but not the state shown.
	if (state != State::StreamsRunning && state != State::PausedByRemote) return;
	if (event.media.peerHolds) {
		// A repeated hold is not announced twice. Any other update passes through UpdatedByRemote
		// and back to StreamsRunning, which is also how a call leaves PausedByRemote.
		if (state != State::PausedByRemote) setState(State::PausedByRemote, "Call paused by remote");
		return;
	}
	setState(State::UpdatedByRemote, "Call updated by remote");
	setState(State::StreamsRunning, "Streams running");
}

// Finds how and why the session closed, and finishes the call accordingly. The order of the tests
// matters: the specific marks (answer failed, credentials wanted, timeout, no path, media refused)
// come before the status code, and the code before the system error.
void Call::Impl::closed(const CallSession::Event &event) {
	// What a call that did not get through ends as: outgoing Aborted, incoming Missed.
	const Status notThrough = dir == Dir::Outgoing ? Status::Aborted : Status::Missed;
	if (event.answerFailed) {
		// Answered by the user, but the answer never left: the call is over, neither missed nor taken.
		accepting = false;
		return finish(State::Error, Status::Aborted, Reason::IOError, 500, "Server Internal Error",
		              std::string("The call could not be answered: ") + std::strerror(event.error));
	}
	// A call accepted but not yet confirmed counts as taken, so an incoming one that drops in that
	// short time is not listed as missed.
	const Status status = connected || accepting ? Status::Success : notThrough;
	if (event.authRequest) {
		// The application is asked for credentials, but this call does not wait for them: it ends
		// as Unauthorized.
		service->authInfos().request(*event.authRequest);
		return finish(State::Error, status, Reason::Unauthorized, event.code, event.reason, event.reason);
	}
	if (event.timedOut)
		return finish(State::Error, status, Reason::NoResponse, 408, "Request Timeout", "Request Timeout");
	if (!event.pathFailure.empty())
		return finish(State::Error, status, Reason::IOError, 0, "ICE failed", "No media path: " + event.pathFailure);
	if (event.mediaRefused) {
		const std::string why = event.mediaUnkeyed ? UnencryptedAnswer : "Not Acceptable Here";
		if (event.mediaUnkeyed) log::error("call", "the peer answered without the media encryption required");
		return finish(State::Error, status, Reason::NotAcceptable, 488, why, why);
	}
	// A 302 "Moved Temporarily" with one Contact ends with the message "Moved Temporarily:
	// <sip:c@d>". The Contacts are also passed in the ErrorInfo, where the application can read
	// them apart from the text.
	if (event.code >= 300 && event.code < 400) {
		// A redirect not followed: the call ends with the answer, and tells where the callee may be reached.
		const std::string offered = event.message ? offeredContacts(*event.message) : "";
		const std::string why = !event.redirectRefused.empty() ? event.redirectRefused
		                        : offered.empty()              ? event.reason
		                                                       : event.reason + ": " + offered;
		return finish(State::Error, status, reasonFromStatus(event.code), event.code, event.reason, why, offered);
	}
	if (event.code >= 300) {
		// These three codes mean that the callee turned the call down, so the log says Declined;
		// other failures keep the status worked out above.
		const bool declined = event.code == 486 || event.code == 600 || event.code == 603;
		return finish(State::Error, declined ? Status::Declined : status, reasonFromStatus(event.code), event.code,
		              event.reason, event.reason);
	}
	if (event.error == 0 || event.error == ECONNRESET) {
		// The peer ended it: a BYE, or the CANCEL of an incoming call not answered yet.
		if (status == Status::Missed && event.cancelCause == 200)
			return finish(State::End, Status::AcceptedElsewhere, Reason::None, 0, "", "Call completed elsewhere");
		if (status == Status::Missed && (event.cancelCause == 600 || event.cancelCause == 603))
			return finish(State::End, Status::DeclinedElsewhere, Reason::None, 0, "", "Call declined elsewhere");
		if (status == Status::Missed) return finish(State::End, status, Reason::None, 0, "", "Call missed");
		// A transferred call is closed by the peer as well, so this is tested before the plain
		// remote hang-up to give it its own reason.
		if (endsTransferred()) return finish(State::End, status, Reason::Transferred, 0, "", "Call transferred");
		// The peer ended the call as the key exchange failed on its side (the Reason of its BYE says 488) before
		// ours keyed the media: the same end as our side's own failure, which could have come first.
		const std::string exchange = media.zrtp && !zrtp.secure          ? "ZRTP"
		                             : media.dtls.agreed && !dtls.secure ? "DTLS"
		                                                                 : "";
		// Both conditions are needed: an exchange agreed but not finished on our side, and the
		// peer's cause 488. A BYE that merely comes before the keys are ready stays a normal end.
		if (!exchange.empty() && event.byeCause == 488) {
			const std::string failure =
			    exchange + " failed: the peer ended the call, the key exchange failed on its side";
			log::error("call", failure);
			return finish(State::Error, status, Reason::NotAcceptable, 488, failure, failure);
		}
		return finish(State::End, status, Reason::None, 0, "", "Call ended by the remote party");
	}
	if (event.error == ETIMEDOUT)
		return finish(State::Error, status, Reason::NoResponse, 408, "Request Timeout", "Request Timeout");
	// Tested ahead of the general case below so that the user reads which domain has no route,
	// rather than the bare system error.
	if (dir == Dir::Outgoing && to && isResolutionFailure(event.error)) {
		const std::string phrase = "No route to " + to->getDomain();
		log::warning("call", phrase + ": the domain does not resolve (" + std::strerror(event.error) + ")");
		return finish(State::Error, status, Reason::IOError, 0, phrase,
		              phrase + ": the domain does not resolve and no outbound proxy or registrar leads to it");
	}
	finish(State::Error, status, Reason::IOError, 0, "", std::strerror(event.error));
}

// Changes one direction's device. A call that ended, or whose core is gone, is left alone, and the
// listeners hear of the change only when the media accepted the device.
void Call::Impl::setDevice(AudioDevice::Capabilities direction, const std::shared_ptr<AudioDevice> &device) {
	auto call = self.lock();
	auto c = core.lock();
	if (!call || !c || ended()) return;
	c->impl().checkThread("Call::setAudioDevice");
	if (!audio->setDevice(direction, device)) {
		log::warning("call", "refusing an audio device of the wrong kind for the call");
		return;
	}
	std::weak_ptr<Call> weak = call;
	service->core().events.push([weak, device] {
		if (auto target = weak.lock())
			target->notifyListeners(
			    [&](const std::shared_ptr<CallListener> &listener) { listener->onAudioDeviceChanged(target, device); });
	});
}

// Calls the listeners directly instead of queueing, the call's own first and then the core's.
void Call::Impl::statsUpdated(const std::shared_ptr<const CallStats> &stats) {
	auto call = self.lock();
	if (!call) return;
	call->notifyListeners(
	    [&](const std::shared_ptr<CallListener> &listener) { listener->onStatsUpdated(call, stats); });
	service->core().notifyNow(
	    [&](const auto &listener, const auto &core) { listener->onCallStatsUpdated(core, call, stats); });
}

// Ends a call whose media fell silent. The peer gets cause 408 in the Reason header, while the
// local record carries no SIP code, as no SIP response ended the call.
void Call::Impl::noRtp() {
	if (ended()) return;
	log::warning("call", "no RTP received for rtp/nortp_timeout seconds: the call ends");
	session->terminate("Reason: SIP;cause=408;text=\"No RTP received\"\r\n");
	finish(State::Error, Status::Success, Reason::IOError, 0, "", "No RTP received");
}

void Call::Impl::dtmfReceived(char key) {
	auto call = self.lock();
	if (!call) return;
	// Through unsigned char, because a plain char may be signed and a value above 127 would reach
	// the listeners as a negative number.
	const int dtmf = static_cast<unsigned char>(key);
	call->notifyListeners([&](const std::shared_ptr<CallListener> &listener) { listener->onDtmfReceived(call, dtmf); });
	service->core().notifyNow(
	    [&](const auto &listener, const auto &core) { listener->onDtmfReceived(core, call, dtmf); });
}

void Call::Impl::infoReceived(const SipMessage &message) {
	// dtmfKey() gives 0 when the INFO holds no key, and such a message is ignored.
	if (const char key = header::dtmfKey(message.header("Content-Type"), message.body)) dtmfReceived(key);
}

Call::Call(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	// The base class gets a plain pointer; mImpl stays the owner and must live as long as that
	// pointer is used.
	setImplPtr(mImpl.get());
}

// Defined here, where Impl is a complete type, as destroying a unique_ptr to it requires.
Call::~Call() = default;

Call::Impl &Call::impl() const {
	return *mImpl;
}

std::shared_ptr<Core> Call::getCore() const {
	return mImpl->core.lock();
}

Call::Dir Call::getDir() const {
	return mImpl->dir;
}

Call::State Call::getState() const {
	return mImpl->state;
}

int Call::getDuration() const {
	return mImpl->duration();
}

std::shared_ptr<const CallParams> Call::getParams() const {
	// A copy goes out, so the parameters an application holds do not change when the call is
	// renegotiated.
	return mImpl->params ? mImpl->params->copy() : nullptr;
}

// The sizes and frame rates are added to the copy at each reading, from the last measures of a
// running video stream; they are not kept in the stored parameters. A size not yet known shows as
// a null definition.
std::shared_ptr<const CallParams> Call::getCurrentParams() const {
	auto current = mImpl->currentParams->copy();
	if (mImpl->video && mImpl->video->running()) {
		const auto &measures = mImpl->video->measures();
		current->setSentVideoDefinition(definitionOf(measures.sentWidth, measures.sentHeight));
		current->setReceivedVideoDefinition(definitionOf(measures.receivedWidth, measures.receivedHeight));
		current->setSentFramerate(measures.sentFramerate);
		current->setReceivedFramerate(measures.receivedFramerate);
	}
	return current;
}

std::shared_ptr<const CallParams> Call::getRemoteParams() const {
	return mImpl->remoteParams ? mImpl->remoteParams->copy() : nullptr;
}

std::shared_ptr<CallLog> Call::getCallLog() const {
	return mImpl->log;
}

std::shared_ptr<const Address> Call::getToAddress() const {
	return mImpl->to;
}

std::shared_ptr<const Address> Call::getRemoteAddress() const {
	return mImpl->remote;
}

std::string Call::getRemoteContact() const {
	return mImpl->remoteContact;
}

TransportType Call::getSignalingTransport() const {
	return mImpl->signalingTransport;
}

std::string Call::getRemoteUserAgent() const {
	return mImpl->remoteUserAgent;
}

Reason Call::getReason() const {
	return mImpl->reason;
}

std::shared_ptr<const ErrorInfo> Call::getErrorInfo() const {
	return mImpl->errorInfo;
}

float Call::getCurrentQuality() const {
	return mImpl->audio->currentQuality();
}

float Call::getAverageQuality() const {
	return mImpl->audio->averageQuality();
}

bool Call::getMicrophoneMuted() const {
	return mImpl->audio->microphoneMuted();
}

void Call::setMicrophoneMuted(bool muted) {
	mImpl->audio->setMicrophoneMuted(muted);
}

bool Call::getSpeakerMuted() const {
	return mImpl->audio->speakerMuted();
}

void Call::setSpeakerMuted(bool muted) {
	mImpl->audio->setSpeakerMuted(muted);
}

float Call::getMicrophoneVolumeGain() const {
	return mImpl->audio->microphoneGain();
}

void Call::setMicrophoneVolumeGain(float gain) {
	mImpl->audio->setMicrophoneGain(gain);
}

float Call::getSpeakerVolumeGain() const {
	return mImpl->audio->speakerGain();
}

void Call::setSpeakerVolumeGain(float gain) {
	mImpl->audio->setSpeakerGain(gain);
}

float Call::getRecordVolume() const {
	return mImpl->audio->recordVolume();
}

float Call::getPlayVolume() const {
	return mImpl->audio->playVolume();
}

std::shared_ptr<AudioDevice> Call::getInputAudioDevice() const {
	// An ended call has no device to show, so null is returned without asking the stopped media.
	return mImpl->ended() ? nullptr : mImpl->audio->device(AudioDevice::Capabilities::CapabilityRecord);
}

void Call::setInputAudioDevice(const std::shared_ptr<AudioDevice> &device) {
	mImpl->setDevice(AudioDevice::Capabilities::CapabilityRecord, device);
}

std::shared_ptr<AudioDevice> Call::getOutputAudioDevice() const {
	return mImpl->ended() ? nullptr : mImpl->audio->device(AudioDevice::Capabilities::CapabilityPlay);
}

void Call::setOutputAudioDevice(const std::shared_ptr<AudioDevice> &device) {
	mImpl->setDevice(AudioDevice::Capabilities::CapabilityPlay, device);
}

int Call::sendDtmf(char dtmf) {
	return sendDtmfs(std::string(1, dtmf));
}

// Returns 0 when the media took the digits. It returns -1 for an empty string, without running
// audio, after the end, or when the media refuses them.
int Call::sendDtmfs(const std::string &dtmfs) {
	auto core = mImpl->core.lock();
	if (!core) return -1;
	core->impl().checkThread("Call::sendDtmfs");
	if (mImpl->ended() || !mImpl->audio->running() || dtmfs.empty()) return -1;
	return mImpl->audio->sendDtmfs(dtmfs) ? 0 : -1;
}

void Call::cancelDtmfs() {
	mImpl->audio->cancelDtmfs();
}

std::shared_ptr<const CallStats> Call::getAudioStats() const {
	return mImpl->audio->stats();
}

std::shared_ptr<const CallStats> Call::getVideoStats() const {
	return mImpl->video->stats();
}

std::shared_ptr<const CallStats> Call::getTextStats() const {
	return nullptr;
}

std::shared_ptr<const CallStats> Call::getStats(StreamType type) const {
	return type == StreamType::Audio ? getAudioStats() : type == StreamType::Video ? getVideoStats() : nullptr;
}

// Accepts with parameters the core makes for this very call, by the same path as
// acceptWithParams().
int Call::accept() {
	auto core = mImpl->core.lock();
	if (!core) return -1;
	return acceptWithParams(core->createCallParams(getSharedFromThis<Call>()));
}

// Takes the parameters the call is answered with and works out from them what the session shall
// agree to. Null keeps those the call already holds, so it must have some by then. A microphone
// disabled in them starts muted.
void Call::Impl::answerWith(const std::shared_ptr<const CallParams> &asked) {
	if (asked) {
		params = asked->copy();
		audio->setMicrophoneMuted(!asked->micEnabled());
	}
	wanted = wantedOf(*params);
}

// Accepting leaves the state as it is until the session reports Accepted, so the state alone would
// let a call be accepted twice or declined after its answer was asked for; `accepting` covers that
// gap.
bool Call::Impl::unanswered() const {
	return dir == Dir::Incoming && (state == State::IncomingReceived || state == State::IncomingEarlyMedia) &&
	       !accepting;
}

// Returns 0 once the answer is asked for, not once the call is connected: Connected follows with
// the session's Accepted event. It returns -1 if the call was answered or ended already, or the
// parameters are not valid.
int Call::acceptWithParams(const std::shared_ptr<const CallParams> &params) {
	auto core = mImpl->core.lock();
	if (!core) return -1;
	core->impl().checkThread("Call::acceptWithParams");
	Impl &impl = *mImpl;
	if (!impl.unanswered() || (params && !params->isValid())) return -1;
	impl.answerWith(params);
	// Set before the session is asked, so that a close reported while the answer is on its way is
	// counted as a taken call.
	impl.accepting = true;
	if (impl.incomingTimer) core->impl().timers.cancel(impl.incomingTimer);
	impl.incomingTimer = 0;
	// The other calls are dealt with before this one is answered, so its media does not start
	// while theirs still runs.
	impl.service->holdOthers(*this, impl.conference.lock());
	impl.session->accept("", impl.wanted);
	impl.service->updateTones();
	return 0;
}

int Call::acceptEarlyMedia() {
	auto core = mImpl->core.lock();
	if (!core) return -1;
	auto params = core->createCallParams(getSharedFromThis<Call>());
	// Without this, startMedia() would narrow the early streams to receiving.
	params->enableEarlyMediaSending(true);
	return acceptEarlyMediaWithParams(params);
}

int Call::acceptEarlyMediaWithParams(const std::shared_ptr<const CallParams> &params) {
	auto core = mImpl->core.lock();
	if (!core) return -1;
	core->impl().checkThread("Call::acceptEarlyMediaWithParams");
	Impl &impl = *mImpl;
	// Allowed once, while the call still rings. It leaves `accepting` and the incoming timer
	// untouched, so the call still counts as unanswered and can be accepted or declined
	// afterwards.
	if (impl.dir != Dir::Incoming || impl.state != State::IncomingReceived || impl.accepting) return -1;
	// Early media answers the peer's offer, so a call that came without one cannot have it.
	if (!impl.peerOffered || (params && !params->isValid())) return -1;
	impl.answerWith(params);
	impl.session->acceptEarly(impl.wanted);
	impl.setState(State::IncomingEarlyMedia, "Incoming call early media");
	return 0;
}

// Maps the reason to a response and goes on as declineWithErrorInfo(). Busy, for example, sends
// 486 "Busy Here".
int Call::decline(Reason reason) {
	const auto response = declineResponse(reason);
	auto info = std::make_shared<ErrorInfo>();
	info->set("SIP", reason, response.first, response.second, "");
	return declineWithErrorInfo(info);
}

int Call::declineWithErrorInfo(const std::shared_ptr<const ErrorInfo> &errorInfo) {
	auto core = mImpl->core.lock();
	if (!core) return -1;
	core->impl().checkThread("Call::declineWithErrorInfo");
	Impl &impl = *mImpl;
	if (!impl.unanswered()) return -1;
	int code = errorInfo ? errorInfo->getProtocolCode() : 0;
	// Only a final failure response can decline a call: 0, 200 or 700 all become 603, while 486 is
	// sent as given.
	if (code < 300 || code > 699) code = 603;
	// The phrase goes on the response's status line, where a line break would begin a new header,
	// so it is brought to one line first.
	std::string phrase = errorInfo ? strings::oneLine(errorInfo->getPhrase()) : "";
	if (phrase.empty()) phrase = code == 603 ? "Decline" : "Declined";
	// The application's own reason wins; without one it is derived from the code actually sent,
	// after the correction above.
	const Reason reason =
	    errorInfo && errorInfo->getReason() != Reason::None ? errorInfo->getReason() : reasonFromStatus(code);
	impl.session->reject(code, phrase);
	impl.finish(State::End, Status::Declined, reason, code, phrase, "Call declined");
	return 0;
}

int Call::terminate() {
	return terminateWithErrorInfo(nullptr);
}

// Ends the call in the way its stage asks: an incoming call not yet accepted is declined, an
// outgoing one not yet answered is cancelled, and an accepted or connected one is hung up. It
// returns -1 when the call is already over.
int Call::terminateWithErrorInfo(const std::shared_ptr<const ErrorInfo> &errorInfo) {
	auto core = mImpl->core.lock();
	if (!core) return -1;
	core->impl().checkThread("Call::terminateWithErrorInfo");
	Impl &impl = *mImpl;
	if (impl.ended()) return -1;
	if (impl.dir == Dir::Incoming && !impl.accepting && !impl.connected) {
		// A code below 300 cannot refuse a call, so it falls back to the plain 603.
		if (errorInfo && errorInfo->getProtocolCode() >= 300) return declineWithErrorInfo(errorInfo);
		return decline(Reason::Declined);
	}
	if (!impl.connected && !impl.accepting) {
		// Not answered yet: CANCEL.
		impl.session->terminate("");
		impl.finish(State::End, impl.provisionalReceived ? Status::Aborted : Status::EarlyAborted, Reason::None, 0, "",
		            "Call terminated");
		return 0;
	}
	std::string headers;
	// The error given travels to the peer in a Reason header, with its phrase quoted so that its
	// characters cannot break the header. Without an error the header is left out.
	if (errorInfo && errorInfo->getProtocolCode() > 0)
		headers = "Reason: SIP;cause=" + std::to_string(errorInfo->getProtocolCode()) +
		          ";text=" + strings::quote(errorInfo->getPhrase()) + "\r\n";
	impl.session->terminate(headers);
	impl.finish(State::End, Status::Success, Reason::None, 0, "", "Call terminated");
	return 0;
}

} // namespace tessaron
