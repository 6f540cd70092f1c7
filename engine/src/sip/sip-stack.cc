/*
 * Runs the SIP endpoint on libre: opens the listeners, sends requests as client transactions, and
 * answers or hands on what arrives. send() and cancel() post their work to the network thread,
 * where the libre objects and the transactions live, and outcomes return through toEngine(). An
 * incoming message passes the trace handler, which notes causes and redirects; a request then
 * meets the listeners in order: checks, repeated answers, admission and handlers, then
 * subscriptions and INVITE sessions, then a final refusal. The INVITE handler must be set before
 * start(). mMutex guards the users, hosts, identities and in-flight count.
 */
#include "sip/sip-stack.hh"

#include <re.h>
#define DEBUG_MODULE "tessaron"
#define DEBUG_LEVEL 0
#include <re_dbg.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>

#include "logging/log.hh"
#include "sip/client-transaction.hh"
#include "sip/reason.hh"
#include "sip/recent-requests.hh"
#include "sip/request-check.hh"
#include "sip/tls-verification.hh"
#include "util/pl-text.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
std::string join(const std::vector<std::string> &items) {
	std::string joined;
	for (const auto &item : items)
		joined += (joined.empty() ? "" : ", ") + item;
	return joined;
}

// Credentials in a traced message are replaced by "***": a Bearer token is a secret, and a digest answer
// need not be kept either.
std::string maskCredentials(const std::string &message) {
	std::string masked;
	size_t pos = 0;
	while (pos < message.size()) {
		const size_t end = message.find('\n', pos);
		// The line keeps its line feed, so lines that are not masked are put together again byte
		// for byte.
		std::string line = message.substr(pos, end == std::string::npos ? std::string::npos : end + 1 - pos);
		pos = end == std::string::npos ? message.size() : end + 1;
		const size_t colon = line.find(':');
		const std::string name = strings::lower(line.substr(0, colon == std::string::npos ? 0 : colon));
		if (name == "authorization" || name == "proxy-authorization") {
			const size_t valueStart = line.find_first_not_of(' ', colon + 1);
			const size_t schemeEnd = valueStart == std::string::npos ? std::string::npos : line.find(' ', valueStart);
			// The scheme stays readable: "Authorization: Digest username=..." becomes
			// "Authorization: Digest ***".
			if (schemeEnd != std::string::npos) line = line.substr(0, schemeEnd + 1) + "***\r\n";
		}
		masked += line;
	}
	return masked;
}

void logMessage(
    bool tx, enum sip_transp tp, const struct sa *src, const struct sa *dst, const uint8_t *packet, size_t length) {
	char peer[64];
	re_snprintf(peer, sizeof peer, "%J", tx ? dst : src);
	log::debug("sip", std::string(tx ? "sent to " : "received from ") + peer + " over " + sip_transp_name(tp) + ":\n" +
	                      maskCredentials(std::string(reinterpret_cast<const char *>(packet), length)));
}

void onLibreMessage(int level, const char *text, size_t length, void *arg) {
	std::string message(text, length);
	while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
		message.pop_back();
	// libre's levels fall as the severity rises, so this takes warnings and whatever is worse.
	if (level <= DBG_WARNING)
		log::warning("libre", message);
	else
		log::debug("libre", message);
}

// N counts the literal's closing zero, so N - 1 bytes are compared: for "BYE " N is 5, and four
// bytes must match in a packet longer than five.
template <size_t N> bool startsWith(const uint8_t *packet, size_t length, const char (&prefix)[N]) {
	return length > N && std::memcmp(packet, prefix, N - 1) == 0;
}

// Runs fn with the packet decoded, when it decodes: the trace handler sees messages before libre reads them.
void withDecoded(const uint8_t *packet, size_t length, const std::function<void(const struct sip_msg *)> &fn) {
	// Decoding works on a copy, as libre has yet to read the packet. The message is released once
	// fn returns, so fn must copy what it keeps or take a reference, as noteBye() does.
	struct mbuf *mb = mbuf_alloc(length);
	struct sip_msg *msg = nullptr;
	if (mb && mbuf_write_mem(mb, packet, length) == 0) {
		mb->pos = 0;
		if (sip_msg_decode(&msg, mb) == 0) fn(msg);
	}
	mem_deref(msg);
	mem_deref(mb);
}

// The largest UDP datagram: what an element must be able to receive (RFC 3261 18.1.1). libre reads 8 KiB of one
// unless told otherwise, and cuts the rest without a word.
constexpr size_t kLargestDatagram = 65535;

// Keeps item in a record of the last ones, oldest first.
template <typename T> void keep(std::deque<T> &kept, T item) {
	// The records would grow with the traffic, so the 33rd item pushes out the oldest.
	constexpr size_t kKept = 32;
	kept.push_back(std::move(item));
	if (kept.size() > kKept) kept.pop_front();
}

std::string defaultSourceAddress(int family) {
	struct sa address;
	char text[64] = "";
	if (net_default_source_addr_get(family, &address) == 0 && sa_isset(&address, SA_ADDR) &&
	    sa_ntop(&address, text, sizeof text) == 0)
		return text;
	log::warning("sip", std::string("no network to listen on, listening on the loopback address for ") +
	                        (family == AF_INET6 ? "IPv6" : "IPv4"));
	return family == AF_INET6 ? "::1" : "127.0.0.1";
}
} // namespace

// The libre side of the stack, used in the network thread from open() to close(). close() sets the
// pointers back to null, which the work posted by send() checks.
struct SipStack::Net {
	struct Settings {
		std::string bindAddress;
		// 0 turns a transport off; a negative port lets the system choose one.
		int ports[3] = {-1, -1, -1}; // UDP, TCP, TLS
		bool ipv6 = false;
		bool verifyChain = true;
		bool verifyHost = true;
		std::string rootCa;
		std::string userAgent;
		bool trace = false;
		uint64_t timeoutMs = 32000;
		uint32_t keepAlivePeriodMs = 30000;
	};

	explicit Net(SipStack &owner) : owner(owner) {}

	SipStack &owner;
	Settings settings;
	struct sip *sip = nullptr;
	struct tls *tls = nullptr;
	struct dnsc *dnsc = nullptr;
	struct sipevent_sock *events = nullptr;
	struct sipsess_sock *sessions = nullptr;
	struct sip_lsnr *first = nullptr;
	struct sip_lsnr *last = nullptr;
	std::unique_ptr<TlsVerification> verification;
	// Owns the transactions. Completion and cancel() both count a request off only when their
	// erase() removed it, so it happens once.
	std::map<RequestId, std::unique_ptr<ClientTransaction>> transactions;
	RecentRequests recent;
	TransactionContext context;
	// The last INVITEs sent, oldest first: a redirect is handed over only when it answers one of them.
	std::deque<TransactionKey> sentInvites;
	// The causes of the last CANCELs received, with the transaction they cancel, oldest first.
	std::deque<std::pair<TransactionKey, int>> cancelCauses;
	// Likewise the last BYEs received that named a cause, with the cause.
	std::deque<std::pair<std::shared_ptr<const struct sip_msg>, int>> byeCauses;
	// The Call-ID of the requests the stack sends its own UDP listeners (see widenUdp).
	std::string probeCallId;

	bool open(std::string &error);
	void close();
	void addTransport(enum sip_transp tp, int port, const char *address);
	// libre's SIP transport keeps its UDP sockets to itself, and a request received over UDP is the only way to
	// one: each UDP listener gets a request of the stack's own at once, so that the first datagram it reads is one
	// whose socket is then set to read datagrams of any size. Every request over UDP sets it too.
	void widenUdp(const struct sa &listener);
	bool widened(const struct sip_msg *msg) const;

	static void onTrace(bool tx,
	                    enum sip_transp tp,
	                    const struct sa *src,
	                    const struct sa *dst,
	                    const uint8_t *packet,
	                    size_t length,
	                    void *arg);
	void noteCancel(const struct sip_msg *msg);
	void noteBye(const struct sip_msg *msg);
	static bool onRequest(const struct sip_msg *msg, void *arg);
	static bool onSubscribe(const struct sip_msg *msg, void *arg);
	static bool onUnhandled(const struct sip_msg *msg, void *arg);
	static void onInvite(const struct sip_msg *msg, void *arg);
};

// A transport that cannot be opened is logged and skipped, so open() can succeed with fewer
// listeners than configured. A port of -1 is bound as 0.
void SipStack::Net::addTransport(enum sip_transp tp, int port, const char *address) {
	struct sa local;
	if (sa_set_str(&local, address, static_cast<uint16_t>(port > 0 ? port : 0)) != 0) {
		log::error("sip", std::string("cannot use bind address ") + address);
		return;
	}
	const int err = tp == SIP_TRANSP_TLS ? sip_transp_add(sip, tp, &local, tls) : sip_transp_add(sip, tp, &local);
	if (err) {
		log::error("sip", std::string("cannot listen for ") + sip_transp_name(tp) + " on " + address + " port " +
		                      std::to_string(port) + ": " + std::strerror(err));
		return;
	}
	struct sa bound;
	// Asked after binding: with port 0 only the socket knows the port it got, and the probe must
	// go to that one.
	if (sip_transp_laddr(sip, &bound, tp, &local) == 0) {
		char name[64];
		re_snprintf(name, sizeof name, "%J", &bound);
		log::message("sip", std::string("listening for ") + sip_transp_name(tp) + " on " + name);
		if (tp == SIP_TRANSP_UDP) widenUdp(bound);
	}
}

void SipStack::Net::widenUdp(const struct sa &listener) {
	// One random Call-ID serves the probes of all listeners; by it widened() tells them from a
	// peer's OPTIONS.
	if (probeCallId.empty()) {
		char random[25];
		rand_str(random, sizeof random);
		probeCallId = std::string("widen-") + random;
	}
	struct mbuf *mb = mbuf_alloc(512);
	if (!mb) return;
	const int err = mbuf_printf(mb,
	                            "OPTIONS sip:%J SIP/2.0\r\n"
	                            "Via: SIP/2.0/UDP %J;branch=z9hG4bK%s\r\n"
	                            "From: <sip:%J>;tag=%s\r\n"
	                            "To: <sip:%J>\r\n"
	                            "Call-ID: %s\r\n"
	                            "CSeq: 1 OPTIONS\r\n"
	                            "Max-Forwards: 0\r\n"
	                            "Content-Length: 0\r\n\r\n",
	                            &listener, &listener, probeCallId.c_str(), &listener, probeCallId.c_str(), &listener,
	                            probeCallId.c_str());
	mb->pos = 0;
	if (!err) udp_send_anon(&listener, mb);
	mem_deref(mb);
}

// Sets the size on the socket of any request that came over UDP, but returns true only for our own
// probe, which onRequest() then drops unanswered.
bool SipStack::Net::widened(const struct sip_msg *msg) const {
	if (msg->tp != SIP_TRANSP_UDP || !msg->sock) return false;
	udp_rxsz_set(static_cast<struct udp_sock *>(msg->sock), kLargestDatagram);
	return pl_strcmp(&msg->callid, probeCallId.c_str()) == 0;
}

// Builds the stack from the settings. Only a failure to create the SIP object makes it return
// false, and start() then calls close() on what was built. Without DNS servers, without TLS or
// with a port that cannot be bound, the rest still runs.
bool SipStack::Net::open(std::string &error) {
	dbg_handler_set(onLibreMessage, nullptr);

	struct sa servers[8];
	uint32_t count = 8;
	char domain[128] = "";
	// count holds the room in servers on entry and the number found on return; when none is found,
	// dnsc stays null.
	if (dns_srv_get(domain, sizeof domain, servers, &count) == 0 && count > 0)
		dnsc_alloc(&dnsc, nullptr, servers, count);

	// The trace handler gets this as its argument.
	int err = sip_alloc(&sip, dnsc, 32, 32, 32, settings.userAgent.c_str(), nullptr, this);
	if (err) {
		error = std::string("the SIP stack could not be created: ") + std::strerror(err);
		return false;
	}
	context.sip = sip;
	context.keepAlivePeriodMs = settings.keepAlivePeriodMs;
	// Every message passes here: traced when asked, and the CANCELs read before libre answers them.
	sip_set_trace_handler(sip, onTrace);

	if (settings.ports[2] != 0) {
		err = tls_alloc(&tls, TLS_METHOD_SSLV23, nullptr, nullptr);
		// The hosts are fetched through a function, under the lock, so a later setTlsHosts()
		// counts without reopening the stack.
		verification = std::make_unique<TlsVerification>(settings.verifyChain, settings.verifyHost, [this] {
			std::lock_guard<std::mutex> lock(owner.mMutex);
			return owner.mTlsHosts;
		});
		std::string tlsError;
		if (err || !verification->install(tls, settings.rootCa, tlsError)) {
			log::error("sip", "TLS is off: " + (err ? std::string(std::strerror(err)) : tlsError));
			// With tls null the loop below skips the TLS listener, while UDP and TCP open as
			// usual.
			tls = static_cast<struct tls *>(mem_deref(tls));
		} else {
			context.tls = verification.get();
		}
	}

	std::vector<std::string> addresses;
	if (!settings.bindAddress.empty())
		addresses.push_back(settings.bindAddress);
	else {
		// libre listens on a given address only: the one the system sends from by default, else (offline) the
		// loopback address, so that the stack is up and says so.
		addresses.push_back(defaultSourceAddress(AF_INET));
		if (settings.ipv6) addresses.push_back(defaultSourceAddress(AF_INET6));
	}
	const enum sip_transp transports[3] = {SIP_TRANSP_UDP, SIP_TRANSP_TCP, SIP_TRANSP_TLS};
	for (const auto &address : addresses)
		for (int i = 0; i < 3; ++i)
			if (settings.ports[i] != 0 && (transports[i] != SIP_TRANSP_TLS || tls))
				addTransport(transports[i], settings.ports[i], address.c_str());

	// Listeners run in the order they were added: ours, the event framework's, the INVITE sessions' (which
	// also answer the in-dialog requests of unknown dialogs), then the last resort.
	sip_listen(&first, sip, true, onRequest, this);
	sipevent_listen(&events, sip, 32, 32, onSubscribe, this);
	// The session socket exists only when an INVITE handler is already set, so onInvite() can call
	// it unchecked. Without the socket, an INVITE that no request handler takes falls to
	// onUnhandled().
	if (owner.mInviteHandler) sipsess_listen(&sessions, sip, 32, onInvite, this);
	sip_listen(&last, sip, true, onUnhandled, this);
	return true;
}

// Releases users before what they use: transactions, listeners, the SIP object, then its TLS
// context and DNS client, and last the verification installed on tls. mem_deref returns null,
// which clears each pointer, so this also works after a failed open() that set only some of them.
void SipStack::Net::close() {
	transactions.clear();
	context.keepAlives.clear();
	context.sip = nullptr;
	context.tls = nullptr;
	last = static_cast<struct sip_lsnr *>(mem_deref(last));
	sessions = static_cast<struct sipsess_sock *>(mem_deref(sessions));
	events = static_cast<struct sipevent_sock *>(mem_deref(events));
	first = static_cast<struct sip_lsnr *>(mem_deref(first));
	if (sip) sip_close(sip, true);
	sip = static_cast<struct sip *>(mem_deref(sip));
	tls = static_cast<struct tls *>(mem_deref(tls));
	dnsc = static_cast<struct dnsc *>(mem_deref(dnsc));
	verification.reset();
}

void SipStack::Net::onTrace(bool tx,
                            enum sip_transp tp,
                            const struct sa *src,
                            const struct sa *dst,
                            const uint8_t *packet,
                            size_t length,
                            void *arg) {
	auto *net = static_cast<Net *>(arg);
	if (net->settings.trace) logMessage(tx, tp, src, dst, packet, length);
	static const char kInvite[] = "INVITE ";
	static const char kCancel[] = "CANCEL ";
	static const char kBye[] = "BYE ";
	static const char kRedirect[] = "SIP/2.0 3";
	if (tx) {
		// An INVITE sent while no redirect handler is set is not recorded, so a redirect that
		// answers it is not handed over later.
		if (startsWith(packet, length, kInvite) && net->owner.mRedirectHandler)
			withDecoded(packet, length,
			            [net](const struct sip_msg *msg) { keep(net->sentInvites, TransactionKey::of(msg)); });
		return;
	}
	if (startsWith(packet, length, kCancel))
		withDecoded(packet, length, [net](const struct sip_msg *msg) { net->noteCancel(msg); });
	else if (startsWith(packet, length, kBye))
		withDecoded(packet, length, [net](const struct sip_msg *msg) { net->noteBye(msg); });
	else if (startsWith(packet, length, kRedirect) && net->owner.mRedirectHandler)
		withDecoded(packet, length, [net](const struct sip_msg *msg) {
			// An answer to no INVITE of ours (one forged with a known Call-ID) changes nothing.
			const auto &sent = net->sentInvites;
			// The key leaves the method out, so it is checked here: a 3xx to a REGISTER, for
			// example, is not handed over.
			if (pl_strcmp(&msg->cseq.met, "INVITE") == 0 &&
			    std::find(sent.begin(), sent.end(), TransactionKey::of(msg)) != sent.end())
				net->owner.mRedirectHandler(msg);
		});
}

// Keeps the cause under the key the CANCEL shares with its INVITE, where cancelCause() finds it.
// Nothing is kept when there is no Reason header or its cause comes out as 0.
void SipStack::Net::noteCancel(const struct sip_msg *msg) {
	const struct sip_hdr *reason = sip_msg_xhdr(msg, "Reason");
	const int cause = reason ? sipCause(plText(reason->val)) : 0;
	if (cause) keep(cancelCauses, std::make_pair(TransactionKey::of(msg), cause));
}

// byeCause() compares the kept message with a dialog later, so it needs a reference that outlasts
// the one withDecoded() drops.
void SipStack::Net::noteBye(const struct sip_msg *msg) {
	const struct sip_hdr *reason = sip_msg_xhdr(msg, "Reason");
	const int cause = reason ? sipCause(plText(reason->val)) : 0;
	if (!cause) return;
	// Kept whole: which dialog it is in is libre's to say (its Call-ID and both tags).
	std::shared_ptr<const struct sip_msg> kept(
	    static_cast<const struct sip_msg *>(mem_ref(const_cast<struct sip_msg *>(msg))),
	    [](const struct sip_msg *held) { mem_deref(const_cast<struct sip_msg *>(held)); });
	keep(byeCauses, std::make_pair(std::move(kept), cause));
}

// Runs before the other listeners: true ends the handling, false passes the request on, which is
// how a SUBSCRIBE or INVITE reaches its own socket. The probe check comes first so that our own
// OPTIONS is neither judged nor answered.
bool SipStack::Net::onRequest(const struct sip_msg *msg, void *arg) {
	auto *net = static_cast<Net *>(arg);
	SipStack &stack = net->owner;
	if (net->widened(msg)) return true;
	// A malformed request is refused before any part sees it; an ACK is never answered, so a malformed one is
	// dropped.
	const std::string fault = requestFault(msg);
	if (!fault.empty()) {
		if (pl_strcmp(&msg->met, "ACK") != 0) stack.reply(msg, 400, fault);
		return true;
	}
	// Looked up before admission and the handlers, so a repeated request gets the same answer and
	// does not set them off again.
	if (const auto *earlier = net->recent.find(msg, stack.mAdmission.recipientOf(msg))) {
		const RecentRequests::Answer answer = *earlier;
		log::debug("sip", "a request received again gets its first answer, " + std::to_string(answer.code));
		stack.reply(msg, answer.code, answer.reason, answer.headers);
		return true;
	}
	if (!stack.mAdmission.admits(msg)) {
		stack.refuse(msg, "a " + plText(msg->met) + " for \"" + plText(msg->uri.user) +
		                      "\" that did not come through the account's server was refused");
		return true;
	}
	for (const auto &handler : stack.mHandlers)
		if (handler(msg)) return true;
	if (pl_strcmp(&msg->met, "OPTIONS") == 0) {
		const std::string user = plText(msg->uri.user);
		// An OPTIONS without a user asks about the endpoint itself and gets 200; one for a user we
		// do not have gets 404.
		if (!user.empty() && !stack.isLocalUser(user)) {
			stack.reply(msg, 404, "Not Found");
			return true;
		}
		std::string headers = stack.allowHeader();
		if (!stack.mAccepted.empty()) headers += "Accept: " + join(stack.mAccepted) + "\r\n";
		stack.reply(msg, 200, "OK", headers);
		return true;
	}
	return false;
}

bool SipStack::Net::onSubscribe(const struct sip_msg *msg, void *arg) {
	// An event package nobody serves is answered 489 by the last resort.
	auto *net = static_cast<Net *>(arg);
	return net->owner.mSubscribeHandler && net->owner.mSubscribeHandler(msg);
}

void SipStack::Net::onInvite(const struct sip_msg *msg, void *arg) {
	static_cast<Net *>(arg)->owner.mInviteHandler(msg);
}

// The order of the tests decides: a NOTIFY with a To tag names a dialog nobody knows and gets 481,
// while a SUBSCRIBE without a tag gets 489. Other methods get 405 with the Allow header. An ACK is
// taken silently, since SIP has no response to it.
bool SipStack::Net::onUnhandled(const struct sip_msg *msg, void *arg) {
	auto *net = static_cast<Net *>(arg);
	if (pl_strcmp(&msg->met, "ACK") == 0) return true;
	if (pl_isset(&msg->to.tag) || pl_strcmp(&msg->met, "CANCEL") == 0)
		net->owner.reply(msg, 481, "Call/Transaction Does Not Exist");
	else if (pl_strcmp(&msg->met, "SUBSCRIBE") == 0 || pl_strcmp(&msg->met, "NOTIFY") == 0)
		net->owner.reply(msg, 489, "Bad Event");
	else
		net->owner.reply(msg, 405, "Method Not Allowed", net->owner.allowHeader());
	return true;
}

// OPTIONS is allowed from the beginning because onRequest() answers it without a handler.
SipStack::SipStack(const ProtocolContext &context) :
    mContext(context), mNet(new Net(*this)), mCredentials(std::make_shared<CredentialStore>()), mAllowed({"OPTIONS"}) {}

SipStack::~SipStack() {
	stop();
}

// Fills the settings first, then opens in the network thread and waits for the result, which is
// why opened and error can be captured by reference. After a failure mRunning stays false and
// stop() would do nothing, so the cleanup is done here.
bool SipStack::start(std::string &error) {
	const Config::Impl &cfg = mContext.cfg();
	Net::Settings &settings = mNet->settings;
	settings.bindAddress = cfg.engineString("sip", "bind_address", "");
	settings.ports[0] = cfg.engineInt("sip", "sip_udp_port", -1);
	settings.ports[1] = cfg.engineInt("sip", "sip_tcp_port", -1);
	settings.ports[2] = cfg.engineInt("sip", "sip_tls_port", -1);
	settings.ipv6 = cfg.engineBool("sip", "use_ipv6", false);
	settings.verifyChain = cfg.engineBool("sip", "verify_server_certs", true);
	settings.verifyHost = cfg.engineBool("sip", "verify_server_cn", true);
	settings.rootCa = mContext.rootCa;
	settings.userAgent = mContext.userAgent;
	settings.trace = cfg.engineBool("sip", "transport_trace", false);
	settings.timeoutMs = static_cast<uint64_t>(std::max(100, cfg.engineInt("sip", "transaction_timeout_ms", 32000)));
	// Negative values become 0 before the cast; -1 would otherwise turn into 4294967295 ms.
	settings.keepAlivePeriodMs = static_cast<uint32_t>(std::max(0, cfg.engineInt("sip", "keepalive_period", 30000)));

	bool opened = false;
	mContext.net->call([&] { opened = mNet->open(error); });
	if (!opened) {
		mContext.net->call([&] { mNet->close(); });
		return false;
	}
	mRunning = true;
	return true;
}

// mRunning falls first, so new requests fail at once. close() clears the transactions without
// calling finished(), so the count is reset here and a waiting drain() is woken.
void SipStack::stop() {
	if (!mRunning) return;
	mRunning = false;
	mContext.net->call([this] { mNet->close(); });
	std::lock_guard<std::mutex> lock(mMutex);
	mInFlight = 0;
	mIdle.notify_all();
}

void SipStack::setLocalUsers(std::set<std::string> users) {
	std::lock_guard<std::mutex> lock(mMutex);
	mLocalUsers = std::move(users);
}

bool SipStack::isLocalUser(const std::string &user) const {
	std::lock_guard<std::mutex> lock(mMutex);
	return mLocalUsers.count(user) > 0;
}

void SipStack::setReachability(std::map<std::string, Reachability> identities) {
	std::lock_guard<std::mutex> lock(mMutex);
	mReachability = std::move(identities);
}

// An exact identity wins. Otherwise the user name serves only if a single key has it: with "100@a"
// and "200@a", user "100" finds the first; with "100@a" and "100@b" the result is empty, as either
// could be meant.
SipStack::Reachability SipStack::reachabilityOf(const std::string &identity, const std::string &fallbackUser) const {
	std::lock_guard<std::mutex> lock(mMutex);
	const auto found = mReachability.find(identity);
	if (found != mReachability.end()) return found->second;
	if (fallbackUser.empty()) return {};
	const Reachability *only = nullptr;
	for (const auto &[key, reached] : mReachability) {
		if (key.compare(0, fallbackUser.size() + 1, fallbackUser + "@") != 0) continue;
		if (only) return {};
		only = &reached;
	}
	return only ? *only : Reachability{};
}

std::string SipStack::identityKey(const std::string &user, const std::string &domain) {
	return user + "@" + strings::lower(domain);
}

void SipStack::setTlsHosts(std::set<std::string> hosts) {
	std::lock_guard<std::mutex> lock(mMutex);
	mTlsHosts = std::move(hosts);
}

// Returns an id for cancel() without waiting for the outcome, which reaches onResponse through
// toEngine(). When the stack is not running, ENOTCONN takes the same way instead of a direct call.
SipStack::RequestId
SipStack::send(const std::shared_ptr<RequestChannel> &channel, OutgoingRequest request, ResponseHandler onResponse) {
	const RequestId id = ++mLastId;
	if (!mRunning) {
		SipResponse response;
		response.error = ENOTCONN;
		toEngine([onResponse, response] { onResponse(response); });
		return id;
	}
	{
		std::lock_guard<std::mutex> lock(mMutex);
		// Counted before posting, so that a drain() right after send() already waits for this
		// request.
		++mInFlight;
	}
	const std::string userAgent = mContext.userAgent;
	// Wrapped because the transaction works in the network thread, while the caller's function
	// belongs in the engine's queue.
	if (request.onFlowFailed)
		request.onFlowFailed = [this, failed = std::move(request.onFlowFailed)] { toEngine(failed); };
	mContext.net->post([this, id, channel, request = std::move(request), userAgent, onResponse]() mutable {
		if (!mNet->sip) return;
		auto done = [this, id, onResponse](const SipResponse &response) {
			toEngine([onResponse, response] { onResponse(response); });
			// The transaction itself calls done, so erasing it right there would destroy it while
			// its code still runs; a posted task does it instead.
			mContext.net->post([this, id] {
				if (mNet->transactions.erase(id)) finished(id);
			});
		};
		auto transaction = std::make_unique<ClientTransaction>(mNet->context, channel, std::move(request), userAgent,
		                                                       mNet->settings.timeoutMs, done);
		ClientTransaction *raw = transaction.get();
		// Stored before start(), so that an outcome reported during start() has an entry to erase.
		mNet->transactions[id] = std::move(transaction);
		raw->start();
	});
	return id;
}

// An id that has finished or was never sent erases nothing and is not counted off. The removal is
// posted, so an outcome already on its way can still reach onResponse after this returns.
void SipStack::cancel(RequestId id) {
	if (!mRunning) return;
	mContext.net->post([this, id] {
		if (mNet->transactions.erase(id)) finished(id);
	});
}

void SipStack::finished(RequestId) {
	std::lock_guard<std::mutex> lock(mMutex);
	if (mInFlight > 0) --mInFlight;
	if (mInFlight == 0) mIdle.notify_all();
}

// Returns when nothing is in flight or the grace is over, without saying which. The count falls in
// the network thread, so waiting in that thread would just use up the grace.
void SipStack::drain(std::chrono::milliseconds grace) {
	std::unique_lock<std::mutex> lock(mMutex);
	mIdle.wait_for(lock, grace, [this] { return mInFlight == 0; });
}

// Handlers are asked in the order added, and the first to return true ends the search. onRequest()
// walks the list without a lock, so add them before start().
void SipStack::addRequestHandler(RequestHandler handler) {
	mHandlers.push_back(std::move(handler));
}

void SipStack::setSubscribeHandler(RequestHandler handler) {
	mSubscribeHandler = std::move(handler);
}

void SipStack::setInviteHandler(InviteHandler handler) {
	mInviteHandler = std::move(handler);
}

void SipStack::setRedirectHandler(InviteHandler handler) {
	mRedirectHandler = std::move(handler);
}

void SipStack::allowMethod(const std::string &method) {
	if (std::find(mAllowed.begin(), mAllowed.end(), method) == mAllowed.end()) mAllowed.push_back(method);
}

void SipStack::acceptContentType(const std::string &type) {
	if (std::find(mAccepted.begin(), mAccepted.end(), type) == mAccepted.end()) mAccepted.push_back(type);
}

// A configured 0 or less gives one second, so that retries always have a pause between them.
std::chrono::seconds SipStack::retryDelay() const {
	return std::chrono::seconds(std::max(1, mContext.cfg().engineInt("sip", "register_retry_seconds", 60)));
}

std::string SipStack::allowHeader() const {
	return "Allow: " + join(mAllowed) + "\r\n";
}

// Null until start() succeeds and again after stop(). The caller gets no reference of its own, so
// it must not keep the pointer past stop().
struct sip *SipStack::sip() const {
	return mNet->sip;
}

struct sipevent_sock *SipStack::sipEvents() const {
	return mNet->events;
}

struct sipsess_sock *SipStack::sessions() const {
	return mNet->sessions;
}

struct dnsc *SipStack::dns() const {
	return mNet->dnsc;
}

NextHops &SipStack::nextHops() const {
	return mNet->context.hops;
}

struct tls *SipStack::tlsContext() const {
	return mNet->tls;
}

void SipStack::expectTlsHost(const std::string &host) {
	if (mNet->context.tls) mNet->context.tls->expect(host);
}

// A CANCEL repeats the Call-ID, CSeq number and top Via branch of its INVITE, and a response
// carries them too. Only the number of the CSeq is taken: "7 INVITE" and "7 CANCEL" both give 7,
// so their keys are equal.
SipStack::TransactionKey SipStack::TransactionKey::of(const struct sip_msg *msg) {
	return {plText(msg->callid), msg->cseq.num, plText(msg->via.branch)};
}

int SipStack::cancelCause(const TransactionKey &invite) const {
	for (const auto &[cancelled, cause] : mNet->cancelCauses)
		if (cancelled == invite) return cause;
	return 0;
}

// Searched from the newest, so of two BYEs kept for one dialog the later one counts. 0 means no
// dialog or no kept BYE that fits it.
int SipStack::byeCause(const struct sip_dialog *dialog) const {
	if (!dialog) return 0;
	const auto &byes = mNet->byeCauses;
	for (auto it = byes.rbegin(); it != byes.rend(); ++it)
		if (sip_dialog_cmp(dialog, it->first.get())) return it->second;
	return 0;
}

// Records the answer before sending it, so that onRequest() can repeat it. headers is empty or
// holds whole lines, each with its CRLF, because Content-Length follows directly.
void SipStack::reply(const struct sip_msg *msg, int code, const std::string &reason, const std::string &headers) {
	mNet->recent.answered(msg, mAdmission.recipientOf(msg), {code, reason, headers});
	if (sip_msg_hdr(msg, SIP_HDR_VIA)) {
		// The headers go in as an argument of "%s", so a percent sign in them is not read as a
		// format.
		sip_replyf(mNet->sip, msg, static_cast<uint16_t>(code), reason.c_str(), "%sContent-Length: 0\r\n\r\n",
		           headers.c_str());
		return;
	}
	// libre routes a response by the Via: without one, it goes back where the request came from.
	std::string response = "SIP/2.0 " + std::to_string(code) + " " + reason + "\r\n";
	for (const enum sip_hdrid id : {SIP_HDR_FROM, SIP_HDR_TO, SIP_HDR_CALL_ID, SIP_HDR_CSEQ})
		if (const struct sip_hdr *hdr = sip_msg_hdr(msg, id))
			response += plText(hdr->name) + ": " + plText(hdr->val) + "\r\n";
	response += headers + "Content-Length: 0\r\n\r\n";
	struct mbuf *mb = mbuf_alloc(response.size());
	if (!mb) return;
	mbuf_write_mem(mb, reinterpret_cast<const uint8_t *>(response.data()), response.size());
	mb->pos = 0;
	sip_send(mNet->sip, msg->sock, msg->tp, &msg->src, mb);
	mem_deref(mb);
}

// The 403 goes out each time; worthLogging() limits only the log line.
void SipStack::refuse(const struct sip_msg *msg, const std::string &why) {
	reply(msg, 403, "Forbidden");
	if (mAdmission.worthLogging(msg))
		log::warning("sip", why + " (from " + sourceAddress(msg) + "; its next refusals this minute are not logged)");
}

void SipStack::toEngine(std::function<void()> fn) {
	mContext.events.push(std::move(fn));
}

} // namespace tessaron
