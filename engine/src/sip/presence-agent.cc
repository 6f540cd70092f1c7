/*
 * Accepts presence subscriptions and sends each subscriber the document of the identity it
 * watches. The engine thread stores documents and watchers in the shared Net under its mutex, then
 * posts the changes to the network thread, which alone touches the subscriber list. A new
 * SUBSCRIBE passes through onSubscribe, which finds the identity, checks the watcher and the
 * capacity, and sends the first NOTIFY; later ones come from changed. A Subscriber's destruction
 * releases its libre notifier, so removing it from the list ends the subscription.
 */
#include "sip/presence-agent.hh"

#include <re.h>

#include <algorithm>

#include "logging/log.hh"
#include "util/pl-text.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
// libre sends what is left of the buffer: the document from its start.
struct mbuf *bufferOf(const std::string &document) {
	struct mbuf *mb = mbuf_alloc(document.size() + 1);
	if (!mb) return nullptr;
	mbuf_write_mem(mb, reinterpret_cast<const uint8_t *>(document.data()), document.size());
	mb->pos = 0;
	return mb;
}
} // namespace

struct PresenceAgent::Net {
	struct Subscriber {
		// A plain pointer is enough: Net owns the list its subscribers live in.
		Net *net = nullptr;
		struct sipnot *notifier = nullptr;
		std::string identity; // "user@domain"
		~Subscriber() {
			notifier = static_cast<struct sipnot *>(mem_deref(notifier));
		}
	};

	Net(SipStack &stack, std::atomic<size_t> &count, size_t capacity) :
	    stack(stack), count(count), capacity(capacity) {}

	SipStack &stack;
	// Refers to the agent's mSubscribers, updated after every change of the list so that other
	// threads can read the number without touching the list.
	std::atomic<size_t> &count;
	const size_t capacity;

	// Written in the engine thread, read in the network thread.
	std::mutex mutex;
	std::map<std::string, std::string> documents;
	bool enabled = false;
	std::set<std::string> watchers;

	// Network thread only.
	std::list<std::unique_ptr<Subscriber>> subscribers;

	// Copies the document out under the lock, so that the caller can send it without holding the
	// mutex. It locks by itself: a caller must not hold the mutex already, which is not recursive.
	bool documentOf(const std::string &identity, std::string &document) {
		std::lock_guard<std::mutex> lock(mutex);
		const auto found = documents.find(identity);
		if (found == documents.end()) return false;
		document = found->second;
		return true;
	}

	void notify(Subscriber &subscriber, const std::string &document) {
		struct mbuf *mb = bufferOf(document);
		if (!mb) return;
		// A failure is only logged; the subscriber stays in the list and gets the next change.
		const int err = sipevent_notify(subscriber.notifier, mb, SIPEVENT_ACTIVE, SIPEVENT_DEACTIVATED, 0);
		mem_deref(mb);
		if (err) log::warning("presence", "the presence of " + subscriber.identity + " cannot be notified");
	}

	// Destroys the subscriber: the pointer is dead afterwards.
	void forget(Subscriber *subscriber) {
		for (auto it = subscribers.begin(); it != subscribers.end(); ++it) {
			if (it->get() != subscriber) continue;
			subscribers.erase(it);
			count = subscribers.size();
			return;
		}
	}

	static void onClose(int err, const struct sip_msg *msg, void *arg) {
		auto *subscriber = static_cast<Subscriber *>(arg);
		log::message("presence", "a subscription to the presence of " + subscriber->identity + " ended");
		// Must come last, since forget frees the subscriber that the log line above still reads.
		subscriber->net->forget(subscriber);
	}

	// A new SUBSCRIBE (the event framework answers the refreshes of accepted ones).
	bool onSubscribe(const struct sip_msg *msg) {
		// Returning false leaves the request to the stack; true means that it was answered here.
		const struct sip_hdr *header = sip_msg_hdr(msg, SIP_HDR_EVENT);
		struct sipevent_event event;
		if (!header || sipevent_event_decode(&event, &header->val) != 0 || pl_strcasecmp(&event.event, "presence") != 0)
			return false;
		{
			std::lock_guard<std::mutex> lock(mutex);
			if (!enabled) return false;
		}
		// The identity as the subscriber names it (To), or the user our Contact carries (Request-URI).
		std::string identity = plText(msg->to.uri.user) + "@" + plText(msg->to.uri.host);
		std::string document;
		if (!documentOf(identity, document)) {
			identity.clear();
			std::lock_guard<std::mutex> lock(mutex);
			const std::string user = plText(msg->uri.user);
			for (const auto &entry : documents) {
				if (entry.first.compare(0, user.size() + 1, user + "@") != 0) continue;
				identity = entry.first;
				document = entry.second;
				break;
			}
		}
		if (identity.empty()) {
			stack.reply(msg, 404, "Not Found");
			return true;
		}
		const std::string watcher = watcherKey(plText(msg->from.uri.user), plText(msg->from.uri.host));
		{
			std::lock_guard<std::mutex> lock(mutex);
			// An empty set refuses everyone, as nobody is a contact until setWatchers was called.
			if (!watchers.count(watcher)) {
				stack.refuse(msg, "a subscription to the presence of " + identity + " from " + watcher +
				                      ", who is not a contact, was refused");
				return true;
			}
		}
		// Checked before anything is allocated; a capacity of 0 refuses every subscription.
		if (subscribers.size() >= capacity) {
			stack.reply(msg, 503, "Service Unavailable", "Retry-After: " + std::to_string(kMaxExpires) + "\r\n");
			if (stack.admission().worthLogging(msg))
				log::warning("presence", "a subscription to the presence of " + identity +
				                             " was refused: " + std::to_string(capacity) + " subscriptions already");
			return true;
		}
		auto subscriber = std::make_unique<Subscriber>();
		subscriber->net = this;
		subscriber->identity = identity;
		const std::string contactUser = plText(msg->uri.user);
		// The three durations are the shortest accepted, the default and the longest: a request
		// for 3600 s is granted 600 s. libre keeps the raw subscriber pointer for onClose, which
		// stays valid when the unique_ptr moves into the list.
		const int err = sipevent_accept(&subscriber->notifier, stack.sipEvents(), msg, nullptr, &event, 200, "OK", 60,
		                                kMaxExpires, kMaxExpires, contactUser.c_str(), "application/pidf+xml", nullptr,
		                                nullptr, false, onClose, subscriber.get(), "%s", "");
		if (err) {
			log::warning("presence", "a subscription to the presence of " + identity + " cannot be accepted");
			stack.reply(msg, 500, "Server Internal Error");
			return true;
		}
		log::message("presence", "the presence of " + identity + " is subscribed to");
		// A document replaced after the copy above is not missed: setDocuments posts its change to
		// this thread, where it runs once this subscriber is in the list.
		notify(*subscriber, document);
		subscribers.push_back(std::move(subscriber));
		count = subscribers.size();
		return true;
	}

	// The subscribers of an identity the core no longer holds are let go (NOTIFY terminated).
	void changed(const std::map<std::string, std::string> &changedDocuments) {
		for (auto it = subscribers.begin(); it != subscribers.end();) {
			std::string document;
			// Takes the current document and uses changedDocuments for its keys only, so after two
			// quick changes even the first pass sends the newest text.
			if (!documentOf((*it)->identity, document)) {
				it = subscribers.erase(it);
				continue;
			}
			if (changedDocuments.count((*it)->identity)) notify(**it, document);
			++it;
		}
		count = subscribers.size();
	}

	void close() {
		subscribers.clear();
		count = 0;
	}
};

// mContext is declared before mNet and so is ready for reading the setting. mSubscribers is
// constructed after mNet: Net's constructor may bind the reference but not use the counter. A
// negative setting becomes 0 instead of a huge size_t.
PresenceAgent::PresenceAgent(SipStack &stack) :
    mContext(stack.context()),
    mNet(std::make_shared<Net>(
        stack,
        mSubscribers,
        static_cast<size_t>(std::max(0, mContext.cfg().engineInt("sip", "presence_max_subscribers", 100))))) {
	// The handler shares ownership of Net, which therefore lives as long as the handler does.
	stack.setSubscribeHandler([net = mNet](const struct sip_msg *msg) { return net->onSubscribe(msg); });
}

PresenceAgent::~PresenceAgent() = default;

void PresenceAgent::setDocuments(std::map<std::string, std::string> documents, bool enabled) {
	std::map<std::string, std::string> changed;
	{
		std::lock_guard<std::mutex> lock(mNet->mutex);
		for (const auto &entry : documents) {
			const auto before = mNet->documents.find(entry.first);
			// A new identity counts as changed too. The comparison has to come before the old
			// documents are replaced below.
			if (before == mNet->documents.end() || before->second != entry.second) changed.insert(entry);
		}
		mNet->documents = std::move(documents);
		mNet->enabled = enabled;
	}
	// Posted even when nothing changed, because a removed identity is not in the map: changed
	// finds it by its missing document.
	if (mContext.net) mContext.net->post([net = mNet, changed] { net->changed(changed); });
}

void PresenceAgent::setWatchers(std::set<std::string> watchers) {
	std::lock_guard<std::mutex> lock(mNet->mutex);
	mNet->watchers = std::move(watchers);
}

std::string PresenceAgent::watcherKey(const std::string &user, const std::string &host) {
	return user + "@" + strings::lower(host);
}

void PresenceAgent::close() {
	// Runs in the network thread because the list belongs to it.
	if (mContext.net) mContext.net->call([net = mNet] { net->close(); });
}

} // namespace tessaron
