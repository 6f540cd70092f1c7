#include "sip/presence-publisher.hh"

#include <algorithm>

#include "logging/log.hh"
#include "sip/reason.hh"

namespace tessaron {

namespace {
std::string xmlEscape(const std::string &text) {
	std::string out;
	for (char c : text) {
		switch (c) {
			case '&':
				out += "&amp;";
				break;
			case '<':
				out += "&lt;";
				break;
			case '>':
				out += "&gt;";
				break;
			case '"':
				out += "&quot;";
				break;
			default:
				out += c;
		}
	}
	return out;
}
} // namespace

std::string PresencePublisher::onlineDocument(const std::string &identity) {
	const std::string entity = xmlEscape(identity);
	return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	       "<presence xmlns=\"urn:ietf:params:xml:ns:pidf\" entity=\"" +
	       entity + "\">\n  <tuple id=\"online\"><status><basic>open</basic></status><contact>" + entity +
	       "</contact></tuple>\n</presence>\n";
}

PresencePublisher::PresencePublisher(Core::Impl &core, SipStack &stack, Target target) :
    mCore(core), mStack(stack), mTarget(std::move(target)),
    mChannel(std::make_shared<RequestChannel>(mTarget.identity,
                                              mTarget.identity,
                                              mTarget.identity,
                                              mTarget.routes,
                                              stack.credentials(),
                                              mTarget.identityUser,
                                              mTarget.identityDomain)) {}

PresencePublisher::~PresencePublisher() {
	if (mRefreshTimer) mCore.timers.cancel(mRefreshTimer);
	if (mPending) mStack.cancel(mPendingId);
}

void PresencePublisher::publish(const std::string &document) {
	if (mStopped) return;
	mDocument = document;
	send(mTarget.expires, true);
}

void PresencePublisher::stop() {
	if (mStopped) return;
	mStopped = true;
	if (mRefreshTimer) mCore.timers.cancel(mRefreshTimer);
	mRefreshTimer = 0;
	if (mEtag.empty()) return;
	// Nobody waits for the answer: the removal expires on the server anyway.
	send(0, false);
	mPending = false;
}

void PresencePublisher::send(int expires, bool withBody) {
	if (mPending) mStack.cancel(mPendingId);
	OutgoingRequest request;
	request.method = "PUBLISH";
	request.headers = "Event: presence\r\nExpires: " + std::to_string(expires) + "\r\n";
	if (!mEtag.empty()) request.headers += "SIP-If-Match: " + mEtag + "\r\n";
	if (withBody) {
		request.contentType = "application/pidf+xml";
		request.body = mDocument;
	}
	mPending = true;
	const uint64_t generation = ++mGeneration;
	std::weak_ptr<PresencePublisher> weak = shared_from_this();
	mPendingId = mStack.send(mChannel, std::move(request), [weak, generation](const SipResponse &response) {
		auto self = weak.lock();
		if (self && self->mPending && self->mGeneration == generation) self->onResponse(response);
	});
}

void PresencePublisher::onResponse(const SipResponse &response) {
	mPending = false;
	const int code = response.message.code;
	if (code >= 200 && code < 300) {
		mEtag = response.message.header("SIP-ETag");
		int granted = mTarget.expires;
		try {
			granted = std::stoi(response.message.header("Expires"));
		} catch (...) {
		}
		if (granted <= 0) return;
		std::weak_ptr<PresencePublisher> weak = shared_from_this();
		mRefreshTimer = mCore.timers.start(std::chrono::milliseconds(std::max(1000, granted * 900)), [weak] {
			auto self = weak.lock();
			if (!self) return;
			self->mRefreshTimer = 0;
			self->send(self->mTarget.expires, self->mEtag.empty());
		});
		return;
	}
	if (code == 412) {
		// The server lost our publication: publish it anew.
		mEtag.clear();
		send(mTarget.expires, true);
		return;
	}
	const std::string what = response.timedOut ? "no answer"
	                         : response.error  ? "io error"
	                                           : std::to_string(code) + " " + response.message.reason;
	if (code == 405 || code == 489 || code == 501) {
		log::warning("sip",
		             "presence of " + mTarget.identity + " not published: the server does not take it (" + what + ")");
		mStopped = true;
		return;
	}
	log::warning("sip", "presence of " + mTarget.identity + " not published: " + what);
	const int seconds = std::max(1, mCore.cfg().engineInt("sip", "register_retry_seconds", 60));
	std::weak_ptr<PresencePublisher> weak = shared_from_this();
	mRefreshTimer = mCore.timers.start(std::chrono::seconds(seconds), [weak] {
		auto self = weak.lock();
		if (!self) return;
		self->mRefreshTimer = 0;
		self->mEtag.clear();
		self->send(self->mTarget.expires, true);
	});
}

} // namespace tessaron
