/*
 * Keeps the list of calls and carries each one from placement or arrival to release. A call starts
 * in invite() or in incoming(), which the INVITE sessions trigger; both create it, fill in its log
 * record and put it on the list through add(), and from then on session events reach it through a
 * weak reference. When it finishes, ended() stores the log and counts a missed call, and
 * released() takes it off the list. The open log store doubles as the "started" flag, so calls and
 * most changes of settings are ignored outside start() and stop(). Ringing and waiting tones are
 * worked out anew from the whole list.
 */
#include "call/calls-service.hh"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/call-params.hh>
#include <tessaron/conference.hh>

#include <algorithm>
#include <cctype>
#include <set>

#include "account/account-impl.hh"
#include "account/account-service.hh"
#include "call/call-impl.hh"
#include "call/call-log-impl.hh"
#include "logging/log.hh"
#include "media/audio-device-impl.hh"
#include "media/audio-devices.hh"
#include "media/payload-types.hh"
#include "media/sdes.hh"
#include "media/tones.hh"
#include "sip/header-values.hh"
#include "storage/account-state.hh"
#include "util/strings.hh"
#include "zrtp/cache.hh"

namespace tessaron {

namespace {
using State = Call::State;

// A From or To header value as an address, without its tag.
std::shared_ptr<const Address> partyOf(const std::string &value) {
	std::string text = value;
	const auto close = text.rfind('>');
	const auto tag = text.find(";tag=", close == std::string::npos ? 0 : close);
	if (tag != std::string::npos) {
		const auto end = text.find(';', tag + 1);
		text.erase(tag, end == std::string::npos ? std::string::npos : end - tag);
	}
	return Address::parse(text);
}

// Header lines from the application's custom headers; a name that is not a token or a value that would break
// the message out of its line is left out.
std::string headerLines(const CallParams &params) {
	std::string lines;
	for (const auto &[name, value] : params.customHeaders()) {
		// The character is taken as unsigned because std::isalnum is undefined for negative
		// values, which bytes above 127 would give with a signed char.
		const bool tokenName = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
			return std::isalnum(c) || std::string("-.!%*_+`'~").find(static_cast<char>(c)) != std::string::npos;
		});
		if (!tokenName || value.find_first_of("\r\n") != std::string::npos) {
			log::warning("call", "custom header \"" + name + "\" is not valid: not sent");
			continue;
		}
		lines += name + ": " + value + "\r\n";
	}
	return lines;
}

// The RTP ports to pick from (an even one, RTCP on the next) that "rtp"/key gives: a range "7078-7178" or one
// port "7078"; fallback when the value is neither.
void rtpPorts(const Config::Impl &cfg, const char *key, const char *fallback, uint16_t &minPort, uint16_t &maxPort) {
	const std::string text = cfg.engineString("rtp", key, fallback);
	int low = 0, high = 0;
	const auto dash = text.find('-');
	try {
		// Without a dash, substr() takes the whole text. A single port gets room for one RTP and
		// RTCP pair: "7078" gives 7078 to 7080. Text that is no number makes stoi throw, and the
		// zeros set in the handler then fail the range check.
		low = std::stoi(text.substr(0, dash));
		high = dash == std::string::npos ? low + 2 : std::stoi(text.substr(dash + 1));
	} catch (...) {
		low = high = 0;
	}
	// A range needs at least two ports above its low end: "7078-7079" is refused, and so is a lone
	// "65534", whose high end would be 65536.
	if (low < 1024 || high > 65535 || high < low + 2) {
		log::warning("call",
		             std::string("rtp/") + key + " \"" + text + "\" is not a port range: " + fallback + " is used");
		// The fallback is parsed outside the try block, so callers must pass a well-formed
		// "low-high" range.
		const std::string range = fallback;
		low = std::stoi(range.substr(0, range.find('-')));
		high = std::stoi(range.substr(range.find('-') + 1));
	}
	minPort = static_cast<uint16_t>(low);
	maxPort = static_cast<uint16_t>(high);
}
} // namespace

// The sessions are created here but take their settings in start(). Their callback holds a plain
// pointer to this object, so stop() has to run before the object goes; the destructor sees to
// that.
CallsService::CallsService(Core::Impl &core, SipStack &stack, AccountService &accounts) :
    mCore(core), mStack(stack), mAccounts(accounts) {
	mSessions =
	    std::make_shared<CallSessions>(stack, [this](const std::shared_ptr<CallSession> &session,
	                                                 const CallSession::Event &event) { incoming(session, event); });
}

CallsService::~CallsService() {
	stop();
}

AuthInfoStore &CallsService::authInfos() const {
	return mAccounts.authInfos();
}

// Zero or a negative setting counts as 1. The value is read from the configuration at each use
// here, while the sessions get the one current at start().
int CallsService::maxCalls() const {
	return std::max(1, mCore.cfg().engineInt("sip", "max_calls", 10));
}

// The log store is opened first: if that fails, nothing else has been set up and started() stays
// false. A missing ZRTP cache or DTLS certificate is only logged, and the calls start without it.
bool CallsService::start(std::string &error) {
	mLogs = CallLogStore::open(mCore.dataPath("call_logs_db", "call-history.db"), mCore.self, error);
	if (!mLogs) return false;
	const Config::Impl &cfg = mCore.cfg();
	CallSessions::Settings settings;
	settings.maxCalls = maxCalls();
	rtpPorts(cfg, "audio_rtp_port", "7078-7178", settings.rtpMinPort, settings.rtpMaxPort);
	rtpPorts(cfg, "video_rtp_port", "9078-9178", settings.videoMinPort, settings.videoMaxPort);
	settings.bindAddress = cfg.engineString("sip", "bind_address", "");
	settings.inviteTimeoutMs = static_cast<uint64_t>(std::max(100, cfg.engineInt("sip", "invite_timeout_ms", 8000)));
	settings.followRedirects = cfg.engineBool("sip", "follow_redirects", true);
	settings.allow = mStack.allowHeader();
	settings.codecs = mCore.payloadTypes->offered();
	if (videoWanted()) settings.videoCodecs = mCore.payloadTypes->videoOffered();
	openZrtpCache();
	settings.zrtpCache = mZrtpCache;
	// This comes before srtpPolicy(), which looks at mDtlsIdentity to decide whether DTLS can be
	// offered.
	openDtlsIdentity();
	settings.dtlsIdentity = mDtlsIdentity;
	if (auto core = mCore.core()) settings.srtp = srtpPolicy(core->getMediaEncryption());
	settings.zrtpClientId = "Tessaron " + Core::getVersion();
	mSessions->start(settings);
	// The callback holds a plain pointer to this object, so stop() clears it. A change of payload
	// types can touch the video list too, hence videoChanged().
	mCore.payloadTypes->onChanged = [this] {
		mSessions->setCodecs(mCore.payloadTypes->offered());
		videoChanged();
	};
	return true;
}

// Does nothing when not started, so the destructor may call it again after an explicit stop.
void CallsService::stop() {
	if (!mLogs) return;
	mCore.payloadTypes->onChanged = nullptr;
	mSessions->stop();
	// The loop runs over a copy, which keeps the calls alive and the iteration valid even if
	// finishing one takes it off mCalls.
	const auto calls = mCalls;
	for (const auto &call : calls) {
		Call::Impl &impl = call->impl();
		// A call answered, or being answered, is logged as a success. Of the others, an outgoing
		// one counts as aborted and an incoming one as missed.
		const bool through = impl.connected || impl.accepting;
		const Call::Status status = through                           ? Call::Status::Success
		                            : impl.dir == Call::Dir::Outgoing ? Call::Status::Aborted
		                                                              : Call::Status::Missed;
		impl.finish(State::End, status, Reason::None, 0, "", "Call terminated");
		impl.session.reset();
	}
	mCore.audio->sounds().stopLoop();
	mTone = Tone::None;
	// The store goes last, since ended() skips the log of a call once mLogs is null.
	mLogs.reset();
}

// A cache already open on the same path is kept. After a failed opening mZrtpCache is null, so the
// next call tries again.
void CallsService::openZrtpCache() {
	const auto core = mCore.core();
	const std::string path = core ? core->getZrtpSecretsFile() : "";
	if (mZrtpCache && mZrtpCache->path() == path) return;
	std::string error;
	mZrtpCache = path.empty() ? nullptr : zrtp::Cache::open(path, error);
	if (!mZrtpCache) log::error("media", "no ZRTP: the cache cannot be opened: " + (path.empty() ? "no file" : error));
}

// Before start() there is nothing to update: start() opens the cache from the path set by then.
void CallsService::zrtpCacheChanged() {
	if (!started()) return;
	openZrtpCache();
	mSessions->setZrtpCache(mZrtpCache);
}

void CallsService::openDtlsIdentity() {
	const std::string path = mCore.dataPath("dtls_certificate_file", "dtls-certificate.pem");
	if (mDtlsIdentity && mDtlsIdentity->path() == path) return;
	std::string error;
	mDtlsIdentity = dtls::Identity::open(path, error);
	if (!mDtlsIdentity) log::error("media", "no DTLS-SRTP: " + error);
}

// Turns one kind of encryption into one kind of keying: ZRTP, DTLS or a list of SDES suites, never
// two together. With no encryption requested the default policy is returned before the mandatory
// flag is even read.
SrtpPolicy CallsService::srtpPolicy(MediaEncryption requested) const {
	SrtpPolicy policy;
	if (requested == MediaEncryption::None) return policy;
	policy.mandatory = mCore.core() && mCore.core()->isMediaEncryptionMandatory();
	if (requested == MediaEncryption::ZRTP) {
		policy.zrtp = true;
		return policy;
	}
	if (requested == MediaEncryption::DTLS) {
		// Without an identity nothing can be offered: a mandatory offer then finds no keys and fails.
		policy.dtls = mDtlsIdentity != nullptr;
		if (!policy.dtls) log::error("media", "DTLS-SRTP cannot be offered: this install has no DTLS certificate");
		return policy;
	}
	const std::string suites =
	    mCore.cfg().engineString("rtp", "srtp_suites", "AES_CM_128_HMAC_SHA1_80,AES_CM_128_HMAC_SHA1_32");
	// The configured order is kept in the offer, and spaces around names are dropped. With
	// "AES_CM_128_HMAC_SHA1_32, FOO" the first name is taken and FOO is logged and left out.
	for (const auto &item : strings::split(suites, ',')) {
		const std::string name = strings::trim(item);
		if (media::srtpSuite(name))
			policy.suites.push_back(name);
		else if (!name.empty())
			log::warning("media", "rtp/srtp_suites: \"" + name + "\" is not a suite of ours: left out");
	}
	// An empty list would leave an SDES call with no suite to offer, so one is put in.
	if (policy.suites.empty()) {
		log::warning("media", "rtp/srtp_suites names no suite of ours: AES_CM_128_HMAC_SHA1_80 is offered");
		policy.suites.push_back("AES_CM_128_HMAC_SHA1_80");
	}
	return policy;
}

// Outgoing calls don't depend on this: invite() works out a policy from the parameters of its own
// call.
void CallsService::encryptionChanged() {
	if (!started()) return;
	if (auto core = mCore.core()) mSessions->setSrtp(srtpPolicy(core->getMediaEncryption()));
}

bool CallsService::videoWanted() const {
	auto core = mCore.core();
	return core && core->videoEnabled();
}

// An empty codec list is how the sessions are told to take no video.
void CallsService::videoChanged() {
	if (!started()) return;
	mSessions->setVideoCodecs(videoWanted() ? mCore.payloadTypes->videoOffered() : std::vector<SdpCodec>{});
}

std::shared_ptr<CallParams> CallsService::defaultParams() const {
	auto params = std::make_shared<CallParams>();
	if (auto core = mCore.core()) params->setMediaEncryption(core->getMediaEncryption());
	params->setAccount(mAccounts.defaultAccount());
	return params;
}

// Whether the list was empty is noted before the call goes in. onFirstCallStarted therefore comes
// again whenever a call is added after all the earlier ones were released, and it follows
// onCallCreated.
void CallsService::add(const std::shared_ptr<Call> &call) {
	const bool first = mCalls.empty();
	mCalls.push_back(call);
	mCore.notify([call](const auto &listener, const auto &core) { listener->onCallCreated(core, call); });
	if (first) mCore.notify([](const auto &listener, const auto &core) { listener->onFirstCallStarted(core); });
}

// Every refusal comes before the call is created and the others are held, so a refused call
// changes nothing and no listener hears of it.
std::shared_ptr<Call> CallsService::invite(const std::shared_ptr<const Address> &address,
                                           const std::shared_ptr<const CallParams> &params,
                                           const std::shared_ptr<Conference> &joining) {
	if (!started()) {
		log::warning("call", "calls cannot be placed before the core starts");
		return nullptr;
	}
	if (!address || !address->isSip() || address->getDomain().empty()) {
		log::warning("call", "a call needs a SIP address");
		return nullptr;
	}
	// Calls stay in mCalls until released, so one that has ended but is not yet released still
	// counts towards the limit.
	if (mCalls.size() >= static_cast<size_t>(maxCalls())) {
		log::warning("call", "no call to " + log::redactUrl(address->asStringUriOnly()) + ": " +
		                         std::to_string(maxCalls()) + " calls already (sip/max_calls)");
		return nullptr;
	}
	if (params && !params->isValid()) {
		log::warning("call", "no call to " + log::redactUrl(address->asStringUriOnly()) + ": neither audio nor video");
		return nullptr;
	}
	// The identity is needed below as the From of the log record, so an account without one cannot
	// place a call.
	const auto account = mAccounts.accountFor(params ? params->getAccount() : nullptr);
	const auto identity = account ? account->getParams()->getIdentityAddress() : nullptr;
	if (!identity) {
		log::warning("call", "no call to " + log::redactUrl(address->asStringUriOnly()) + ": no account to call from");
		return nullptr;
	}

	auto call = Call::Impl::create(*this, Call::Dir::Outgoing);
	Call::Impl &impl = call->impl();
	impl.conference = joining;
	// The new call is not in mCalls yet; holdOthers() goes through those already there.
	holdOthers(*call, joining);
	impl.account = account;
	// The caller's parameters are copied, so setting the resolved account leaves the caller's
	// object alone. currentParams is a second copy, so that what is in force can differ from what
	// was asked.
	impl.params = params ? params->copy() : defaultParams();
	impl.params->setAccount(account);
	impl.currentParams = impl.params->copy();
	impl.audio->setMicrophoneMuted(!impl.params->micEnabled());
	impl.to = address->clone();
	impl.remote = impl.to;
	CallLog::Impl &record = impl.log->impl();
	record.from = identity;
	record.to = impl.to;
	record.local = identity;
	record.remote = impl.remote;

	CallSession::Outgoing outgoing;
	outgoing.sender = account->impl().sender();
	outgoing.target = header::uri(address->asString());
	outgoing.headers = headerLines(*impl.params);
	outgoing.codecs = mCore.payloadTypes->offered();
	// A video line when the call asks for video, or for later when the settings want video.
	impl.wanted = Call::Impl::wantedOf(*impl.params);
	outgoing.wanted = impl.wanted;
	if (outgoing.wanted.video || videoWanted()) outgoing.videoCodecs = mCore.payloadTypes->videoOffered();
	outgoing.srtp = srtpPolicy(impl.params->getMediaEncryption());
	outgoing.peerAddress = zrtp::Cache::addressKey(address->getUsername(), address->getDomain());
	// ZRTP keys the audio only: no video line beside it.
	if (outgoing.srtp.zrtp) outgoing.videoCodecs.clear();
	log::message("call", "calling " + log::redactUrl(outgoing.target) + " from " + identity->asStringUriOnly());
	// The call is listed and in OutgoingInit before the session connects, so listeners know of it
	// before the first session event.
	add(call);
	impl.setState(State::OutgoingInit, "Starting outgoing call");
	// The call owns the session and the session keeps the handler: a strong reference here would
	// form a cycle and neither would be freed.
	std::weak_ptr<Call> weak = call;
	impl.session = CallSession::connect(mSessions, std::move(outgoing), [weak](const CallSession::Event &event) {
		if (auto target = weak.lock()) target->impl().sessionEvent(event);
	});
	return call;
}

void CallsService::holdOthers(const Call &call, const std::shared_ptr<Conference> &joining) {
	// Several calls can belong to one conference. The set makes sure it is left once: with three
	// members of the same conference, the second and third find it already in the set.
	std::set<Conference *> left;
	for (const auto &other : mCalls) {
		if (other.get() == &call) continue;
		if (const auto conference = other->impl().conference.lock()) {
			if (conference != joining && left.insert(conference.get()).second && conference->isIn()) {
				log::message("call", "another call leaves the conference we are in");
				conference->leave();
			}
			continue;
		}
		// Ringing, already paused or ending calls are passed over. One paused by its peer is
		// paused from this side as well, so that it does not come back to life when the peer
		// resumes.
		const auto state = other->getState();
		if (state != Call::State::StreamsRunning && state != Call::State::PausedByRemote) continue;
		log::message("call", "another call puts the one going on on hold");
		other->pause();
	}
}

// Fills in the whole call before anyone hears of it. A call refused for its Replaces, From or To
// never enters mCalls.
void CallsService::incoming(const std::shared_ptr<CallSession> &session, const CallSession::Event &event) {
	if (!started() || !event.message) return;
	const SipMessage &invite = *event.message;
	// An attended transfer: the call takes over the one it names, answered at once (RFC 3891).
	const std::string replaces = invite.header("Replaces");
	const auto replaced = replaces.empty() ? nullptr : Call::Impl::replacedBy(mCalls, replaces);
	if (!replaces.empty() && !replaced) {
		log::message("call", "an INVITE replaces no call of ours: 481");
		session->reject(481, "Call/Transaction Does Not Exist");
		return;
	}
	auto call = Call::Impl::create(*this, Call::Dir::Incoming);
	Call::Impl &impl = call->impl();
	std::weak_ptr<Call> weak = call;
	impl.session = session;
	session->setHandler([weak](const CallSession::Event &e) {
		if (auto target = weak.lock()) target->impl().sessionEvent(e);
	});
	// The user in the request URI picks the account. When it matches none the default account
	// takes the call, and there may be no account at all.
	impl.account = mAccounts.accountOfUser(invite.requestUser);
	if (!impl.account) impl.account = mAccounts.defaultAccount();
	impl.params = defaultParams();
	impl.params->setAccount(impl.account);
	impl.to = partyOf(invite.header("To"));
	impl.remote = partyOf(invite.header("From"));
	CallLog::Impl &record = impl.log->impl();
	record.callId = event.callId;
	record.from = impl.remote;
	record.to = impl.to;
	// Without an account, the address the caller dialled stands in for our own identity.
	record.local = impl.account ? impl.account->getParams()->getIdentityAddress() : impl.to;
	record.remote = impl.remote;
	impl.readPeer(invite);
	impl.peerOffered = event.offered;
	// The INVITE's headers are the peer's custom headers.
	impl.remoteParams = std::make_shared<CallParams>();
	for (const auto &header : invite.headers)
		impl.remoteParams->addCustomHeader(header.name, header.value);
	impl.mediaAgreed(event);
	if (!impl.remote || !impl.to || !record.local) {
		log::warning("call", "an incoming call with unreadable From or To is refused");
		session->reject(400, "Bad Request");
		return;
	}
	log::message("call", "incoming call from " + log::redactUrl(impl.remote->asStringUriOnly()));
	add(call);
	impl.setState(State::IncomingReceived, "Incoming call");
	// The new call is accepted before the old one ends, and the function returns without arming
	// the timer, as nobody has to answer.
	if (replaced) {
		log::message("call", "the call replaces another, which ends");
		call->accept();
		replaced->impl().endTransferred();
		return;
	}
	// The setting is in seconds, at least 1 and 30 by default. The timer holds the call weakly, so
	// it does not keep a released call alive.
	const int timeout = std::max(1, mCore.cfg().engineInt("sip", "inc_timeout", 30));
	impl.incomingTimer = mCore.timers.start(std::chrono::seconds(timeout), [weak] {
		auto target = weak.lock();
		if (!target) return;
		Call::Impl &unanswered = target->impl();
		// The timer has fired, so its id is dropped first. The call may have been answered or
		// ended in the meantime, and then nothing more is done.
		unanswered.incomingTimer = 0;
		if (!unanswered.unanswered()) return;
		unanswered.session->reject(480, "Temporarily Unavailable");
		unanswered.finish(State::End, Call::Status::Missed, Reason::NotAnswered, 480, "Temporarily Unavailable",
		                  "Call missed");
	});
}

// The log and the end tone concern every call; the counter below only missed incoming ones with an
// account, and only while the main database is there.
void CallsService::ended(Call &call) {
	Call::Impl &impl = call.impl();
	if (mLogs) mLogs->insert(impl.log);
	playEndTone(impl);
	if (impl.dir != Call::Dir::Incoming || impl.log->getStatus() != Call::Status::Missed || !impl.account ||
	    !mCore.mainDb)
		return;
	if (const auto identity = impl.account->getParams()->getIdentityAddress())
		accountState::addMissedCall(*mCore.mainDb, identity->asStringUriOnly());
}

// onLastCallEnded goes out whenever the list is empty after the removal, so each call should be
// released once.
void CallsService::released(const std::shared_ptr<Call> &call) {
	mCalls.remove(call);
	if (mCalls.empty())
		mCore.notifyNow([](const auto &listener, const auto &core) { listener->onLastCallEnded(core); });
}

// The counter is keyed by the identity's URI, the same key ended() writes and resetMissedCalls()
// clears; the three must agree. Without an identity or a database the count is 0.
int CallsService::missedCalls(const Account &account) const {
	const auto identity = account.getParams()->getIdentityAddress();
	if (!identity || !mCore.mainDb) return 0;
	return accountState::missedCalls(*mCore.mainDb, identity->asStringUriOnly());
}

void CallsService::resetMissedCalls(const Account &account) {
	const auto identity = account.getParams()->getIdentityAddress();
	if (identity && mCore.mainDb) accountState::resetMissedCalls(*mCore.mainDb, identity->asStringUriOnly());
}

// Calls on hold count, as they are still connected, while ringing ones don't. Ended calls can
// remain in the list until released and have to be excluded.
bool CallsService::busy() const {
	return std::any_of(mCalls.begin(), mCalls.end(), [](const std::shared_ptr<Call> &call) {
		const Call::Impl &impl = call->impl();
		return !impl.ended() && (impl.connected || impl.accepting);
	});
}

void CallsService::playEndTone(const Call::Impl &call) {
	auto core = mCore.core();
	if (!core || !mSessions->started() || !core->callToneIndicationsEnabled() || busy()) return;
	const auto device = mCore.audio->inUse(AudioDevice::Capabilities::CapabilityPlay);
	if (!device) return;
	// Being refused as busy is tested first. A call that was neither refused as busy nor
	// connected, such as an unanswered one, ends in silence.
	if (call.reason == Reason::Busy) {
		mCore.audio->sounds().playTone(media::busyTone(), 3 * media::busyTone().size(), device->impl().card);
	} else if (call.connected) {
		const auto pips = media::endOfCallTone();
		mCore.audio->sounds().playTone(pips, 3 * pips.size(), device->impl().card);
	}
}

// Works out the one tone the whole list calls for, then acts only if it differs from the one in
// mTone.
void CallsService::updateTones() {
	Tone wanted = Tone::None;
	const bool inCall = busy();
	// An unanswered incoming call overrides a ringback, whatever their order in the list: the
	// ringback is chosen only while nothing else is, and the first branch overwrites it.
	for (const auto &call : mCalls) {
		const Call::Impl &impl = call->impl();
		if (impl.unanswered())
			wanted = inCall ? Tone::Waiting : Tone::Ring;
		else if (impl.state == State::OutgoingRinging && wanted == Tone::None)
			wanted = Tone::Ringback;
	}
	// Disabling the ringtone gives silence, not a ringback for another call. The waiting tone has
	// its own switch.
	if (wanted == Tone::Ring && mCore.cfg().engineBool("sound", "disable_ringing", false)) wanted = Tone::None;
	auto core = mCore.core();
	if (wanted == Tone::Waiting && (!core || !core->callToneIndicationsEnabled())) wanted = Tone::None;
	// Without this return, every update during ringing would start the loop again from its
	// beginning.
	if (wanted == mTone) return;
	auto &sounds = mCore.audio->sounds();
	// The waiting tone was started with playTone(), which stopLoop() is not used for. With any
	// other tone in mTone, stopTone() is not called, so an end-of-call tone is not cut off here.
	if (mTone == Tone::Waiting) sounds.stopTone();
	// The tone is recorded even if no device is found below. The warning then comes once, and
	// playing is not tried again until the wanted tone changes.
	mTone = wanted;
	sounds.stopLoop();
	if (wanted == Tone::None || !core) return;
	if (wanted == Tone::Waiting) {
		if (const auto device = mCore.audio->inUse(AudioDevice::Capabilities::CapabilityPlay))
			sounds.playTone(media::callWaitingTone(), 0, device->impl().card);
		return;
	}
	using Capability = AudioDevice::Capabilities;
	std::shared_ptr<AudioDevice> device;
	// The ringtone may have a device of its own. If that one is not found or cannot play, it goes
	// to the playback device in use, where the ringback always goes.
	if (wanted == Tone::Ring) {
		device = mCore.audio->find(mCore.cfg().engineString("sound", "ringer_dev_id", ""));
		if (device && !device->hasCapability(Capability::CapabilityPlay)) device = nullptr;
	}
	if (!device) device = mCore.audio->inUse(Capability::CapabilityPlay);
	if (!device) {
		log::warning("call", "no playback device to ring on");
		return;
	}
	sounds.playLoop(wanted == Tone::Ring ? core->getRing() : core->getRingback(), device->impl().card);
}

} // namespace tessaron
