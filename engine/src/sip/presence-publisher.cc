/*
 * Publishes one account's presence document and keeps it alive on the server. publish(), the
 * refresh timer and republish() all go through send(), whose answer comes back to onResponse().
 * mEtag carries the state between them: empty means the server holds nothing of ours, otherwise it
 * names the publication to renew or remove. After stop(), publish() does nothing.
 */
#include "sip/presence-publisher.hh"

#include <algorithm>

#include "logging/log.hh"
#include "util/xml.hh"

namespace tessaron {

std::string PresencePublisher::onlineDocument(const std::string &identity) {
	// The identity goes into an attribute and into element text, where a raw & or < would break
	// the document.
	const std::string entity = xml::escape(identity);
	return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	       "<presence xmlns=\"urn:ietf:params:xml:ns:pidf\" entity=\"" +
	       entity + "\">\n  <tuple id=\"online\"><status><basic>open</basic></status><contact>" + entity +
	       "</contact></tuple>\n</presence>\n";
}

PresencePublisher::PresencePublisher(SipStack &stack, Target target) :
    mStack(stack), mTarget(std::move(target)),
    mChannel(
        std::make_shared<RequestChannel>(mTarget.sender.uri, mTarget.sender.uri, mTarget.sender, stack.credentials())),
    mRequest(stack) {}

PresencePublisher::~PresencePublisher() {
	if (mRefreshTimer) mStack.context().timers.cancel(mRefreshTimer);
}

void PresencePublisher::publish(const std::string &document) {
	if (mStopped) return;
	mDocument = document;
	send(mTarget.expires, true);
}

void PresencePublisher::stop() {
	if (mStopped) return;
	mStopped = true;
	if (mRefreshTimer) mStack.context().timers.cancel(mRefreshTimer);
	mRefreshTimer = 0;
	// Without an entity tag there is no publication to name in a removal.
	if (mEtag.empty()) return;
	// Nobody waits for the answer: the removal expires on the server anyway.
	send(0, false);
	mRequest.release();
}

void PresencePublisher::send(int expires, bool withBody) {
	OutgoingRequest request;
	request.method = "PUBLISH";
	request.headers = "Event: presence\r\nExpires: " + std::to_string(expires) + "\r\n";
	if (!mEtag.empty()) request.headers += "SIP-If-Match: " + mEtag + "\r\n";
	if (withBody) {
		request.contentType = "application/pidf+xml";
		request.body = mDocument;
	}
	mRequest.send(mChannel, std::move(request), shared_from_this(), &PresencePublisher::onResponse);
}

// A refresh carries no document: the server keeps the one it has (RFC 3903).
void PresencePublisher::refresh() {
	mRefreshTimer = 0;
	// Without an entity tag the server has no document to keep, so the refresh must carry it.
	send(mTarget.expires, mEtag.empty());
}

void PresencePublisher::republish() {
	mRefreshTimer = 0;
	// With the old tag the server would answer 412 again; without one the PUBLISH creates a new
	// publication.
	mEtag.clear();
	send(mTarget.expires, true);
}

void PresencePublisher::onResponse(const SipResponse &response) {
	const int code = response.message.code;
	if (code >= 200 && code < 300) {
		mEtag = response.message.header("SIP-ETag");
		int granted = mTarget.expires;
		// A missing or unreadable Expires makes stoi throw, and the time asked for stands.
		try {
			granted = std::stoi(response.message.header("Expires"));
		} catch (...) {
		}
		if (granted <= 0) return;
		// Seconds times 900 is 90 % in milliseconds: 600 s gives 540000 ms, while 1 s gives 900
		// and is raised to 1000.
		mRefreshTimer = mStack.context().timers.startFor(std::chrono::milliseconds(std::max(1000, granted * 900)),
		                                                 shared_from_this(), &PresencePublisher::refresh);
		return;
	}
	if (code == 412) {
		// The server lost our publication: publish it anew.
		republish();
		return;
	}
	const std::string what = response.timedOut ? "no answer"
	                         : response.error  ? "io error"
	                                           : std::to_string(code) + " " + response.message.reason;
	if (code == 405 || code == 489 || code == 501) {
		log::warning("sip", "presence of " + mTarget.sender.uri + " not published: the server does not take it (" +
		                        what + ")");
		// Later calls of publish() return at once.
		mStopped = true;
		return;
	}
	log::warning("sip", "presence of " + mTarget.sender.uri + " not published: " + what);
	mRefreshTimer =
	    mStack.context().timers.startFor(mStack.retryDelay(), shared_from_this(), &PresencePublisher::republish);
}

} // namespace tessaron
