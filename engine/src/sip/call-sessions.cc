/*
 * Holds the registry of live calls and decides what happens to each new INVITE. Settings arrive
 * from the engine thread but are written to mSettings only in the network thread; mStarted gates
 * the engine side, mRunning the network side. An accepted INVITE becomes a session through
 * CallSession::open and is passed to the engine thread. Until start() has run, INVITEs get 503.
 */
#include "sip/call-sessions.hh"

#include <re.h>

#include <algorithm>

#include "logging/log.hh"

namespace tessaron {

CallSessions::CallSessions(SipStack &stack, IncomingHandler onIncoming) :
    mStack(stack), mOnIncoming(std::move(onIncoming)) {
	for (const char *method : {"INVITE", "ACK", "CANCEL", "BYE", "REFER"})
		mStack.allowMethod(method);
	mStack.acceptContentType("application/sdp");
	// The handlers capture a bare this, as shared_from_this() cannot be used in a constructor: the
	// object has to outlive the stack's calls to them.
	mStack.setInviteHandler([this](const struct sip_msg *msg) { onInvite(msg); });
	mStack.setRedirectHandler([this](const struct sip_msg *msg) { onRedirect(msg); });
}

void CallSessions::start(const Settings &settings) {
	mStarted = true;
	mStack.context().net->call([this, settings] {
		mSettings = settings;
		mRunning = true;
	});
}

void CallSessions::stop() {
	if (!mStarted) return;
	mStarted = false;
	mStack.context().net->call([this] {
		mRunning = false;
		// Loops over a copy: a session leaving mLive while it ends would otherwise invalidate the
		// iterator, and the copied pointers keep each one alive meanwhile.
		const auto live = mLive;
		for (const auto &item : live)
			CallSession::end(*item.second, 503, "Service Unavailable");
	});
}

void CallSessions::setVideoCodecs(std::vector<SdpCodec> codecs) {
	if (!mStarted) return;
	// The task holds a shared pointer, so the object still exists when the network thread gets to
	// it.
	mStack.context().net->post([self = shared_from_this(), codecs = std::move(codecs)]() mutable {
		self->mSettings.videoCodecs = std::move(codecs);
	});
}

void CallSessions::setCodecs(std::vector<SdpCodec> codecs) {
	if (!mStarted) return;
	mStack.context().net->post([self = shared_from_this(), codecs = std::move(codecs)]() mutable {
		self->mSettings.codecs = std::move(codecs);
	});
}

void CallSessions::setSrtp(SrtpPolicy srtp) {
	if (!mStarted) return;
	mStack.context().net->post(
	    [self = shared_from_this(), srtp = std::move(srtp)]() mutable { self->mSettings.srtp = std::move(srtp); });
}

void CallSessions::setZrtpCache(std::shared_ptr<zrtp::Cache> cache) {
	if (!mStarted) return;
	mStack.context().net->post([self = shared_from_this(), cache = std::move(cache)]() mutable {
		self->mSettings.zrtpCache = std::move(cache);
	});
}

void CallSessions::add(const std::shared_ptr<CallSession::Net> &net) {
	mLive[net.get()] = net;
}

std::shared_ptr<CallSession::Net> CallSessions::remove(CallSession::Net *net) {
	const auto found = mLive.find(net);
	if (found == mLive.end()) return nullptr;
	// Moved out before the erase, so the session can outlive its map entry until the caller drops
	// it.
	auto held = std::move(found->second);
	mLive.erase(found);
	return held;
}

void CallSessions::onInvite(const struct sip_msg *msg) {
	if (!mRunning) {
		mStack.reply(msg, 503, "Service Unavailable");
		return;
	}
	const std::string user(msg->uri.user.p ? msg->uri.user.p : "", msg->uri.user.l);
	if (user.empty() || !mStack.isLocalUser(user)) {
		mStack.reply(msg, 404, "Not Found");
		return;
	}
	// A negative maxCalls counts as 0 and refuses every call; cast directly, -1 would become a
	// huge limit. With 10, the eleventh call gets 486.
	if (mLive.size() >= static_cast<size_t>(std::max(0, mSettings.maxCalls))) {
		log::message("call", "an incoming call is refused: " + std::to_string(mSettings.maxCalls) + " calls already");
		mStack.reply(msg, 486, "Busy Here");
		return;
	}
	CallSession::Event event;
	auto session = CallSession::open(shared_from_this(), msg, event);
	if (!session) return;
	auto handler = mOnIncoming;
	mStack.toEngine([handler, session, event] { handler(session, event); });
}

void CallSessions::onRedirect(const struct sip_msg *msg) {
	std::shared_ptr<CallSession::Net> redirected;
	for (const auto &[net, held] : mLive)
		if (CallSession::awaits(*net, msg)) redirected = held;
	// Called after the loop, so a change of mLive in there cannot disturb the iteration.
	if (redirected) CallSession::redirected(*redirected, msg);
}

} // namespace tessaron
