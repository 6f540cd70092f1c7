/*
 * Runs LDAP searches on a thread of its own and hands the answers back through the event queue.
 * search() queues a job, run() takes it, execute() finds or opens a connection and runSearch()
 * collects the contacts; the answer is then pushed as an event that calls the caller's function.
 * mMutex guards the job queue, the live searches and the stop flag, while the connections belong
 * to the worker thread alone and need no lock. A cancelled flag shared by job and caller is looked
 * at before the search and again before the answer is delivered.
 */
#include "ldap/ldap-worker.hh"

#include <pthread.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>

#include "ldap/ldap-library.hh"
#include "logging/log.hh"
#include "net/url.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
// Both the age at which an unused connection is closed and the longest wait of run() between two
// looks. A connection can therefore outlive it: one last used at 0 s, with another search served
// at 59 s, is closed at about 119 s.
constexpr auto kIdleLifetime = std::chrono::seconds(60);
// What one search reads at most, whatever the settings or the server: entries (also the size limit sent when the
// settings set none), and bytes of attribute values (also the largest message taken from the server).
constexpr int kMaxEntries = 500;
constexpr size_t kMaxBytes = 4 << 20;
const char *const kSystemAuthorities = "/etc/ssl/certs/ca-certificates.crt";

// What the library or the server said of the last error, in parentheses; empty when it said nothing. The library's
// text for a cause its TLS layer did not name, "(unknown error code)", says nothing.
std::string detailOf(const LdapLibrary &api, LDAP *ld) {
	// The text is allocated by the library and must go back through ldap_memfree. A null handle is
	// accepted, as connectionFor() has none to offer when ldap_initialize fails.
	char *said = nullptr;
	if (!ld || api.ldap_get_option(ld, LDAP_OPT_DIAGNOSTIC_MESSAGE, &said) != LDAP_OPT_SUCCESS || !said) return "";
	std::string detail = said;
	api.ldap_memfree(said);
	// Parentheses the library put around its text are taken off, so that the ones added below are
	// not doubled.
	if (detail.size() >= 2 && detail.front() == '(' && detail.back() == ')')
		detail = detail.substr(1, detail.size() - 2);
	return detail.empty() || detail == "unknown error code" ? "" : " (" + detail + ")";
}

std::string diagnostic(const LdapLibrary &api, LDAP *ld, int rc) {
	return api.ldap_err2string(rc) + detailOf(api, ld);
}

// What a connection depends on: two searches with the same key may share one.
std::string connectionKey(const LdapQuery &query) {
	// Holds what is fixed when a connection is opened, the timeout included because it is set as
	// an option of the handle. Base, filter, attributes and limit go with each search and stay
	// out, so searches that differ only in these share a connection.
	const auto &p = *query.params;
	return p.getServer() + '\n' + p.getBindDn() + '\n' + p.getPassword() + '\n' +
	       std::to_string(static_cast<int>(p.getAuthMethod())) + '\n' + (p.tlsEnabled() ? "1" : "0") + '\n' +
	       std::to_string(static_cast<int>(p.getServerCertificatesVerificationMode())) + '\n' + query.caFile + '\n' +
	       std::to_string(p.getTimeout());
}

// bytes grows by the size of the values read.
ldap::Entry readEntry(const LdapLibrary &api, LDAP *ld, LDAPMessage *message, size_t &bytes) {
	ldap::Entry entry;
	BerElement *ber = nullptr;
	// ber holds the position between the calls, so each name can be freed at the end of its turn,
	// before the next one is asked for.
	for (char *name = api.ldap_first_attribute(ld, message, &ber); name;
	     name = api.ldap_next_attribute(ld, message, ber)) {
		// Lower case is what the mapping looks names up by; values of names that differ only in
		// case end up in one list. A name without values still gets an empty list.
		auto &values = entry[strings::lower(name)];
		if (berval **list = api.ldap_get_values_len(ld, message, name)) {
			for (berval **value = list; *value; ++value) {
				// Built from pointer and length, since a value may hold NUL bytes.
				values.emplace_back((*value)->bv_val, (*value)->bv_len);
				bytes += (*value)->bv_len;
			}
			api.ldap_value_free_len(list);
		}
		api.ldap_memfree(name);
	}
	// The 0 frees the cursor but not the buffer under it, which belongs to the message.
	if (ber) api.ber_free(ber, 0);
	return entry;
}
// Runs the query's search and reads its answer one message at a time, within the settings' time limit, keeping at
// most sizeLimit entries and kMaxBytes of values whatever the server sends: past either bound the rest is abandoned
// and the answer says there are more. The LDAP result code of the search.
int runSearch(const LdapLibrary &api, LDAP *ld, const LdapQuery &query, int sizeLimit, LdapAnswer &answer) {
	const auto &p = *query.params;
	const bool verbose = p.getDebugLevel() == Ldap::DebugLevel::Verbose;
	const std::string server = log::redactUrl(p.getServer());
	const std::string filter = ldap::makeFilter(p.getFilter(), query.text);
	const auto nameAttributes = ldap::attributeList(p.getNameAttribute());
	const auto sipAttributes = ldap::attributeList(p.getSipAttribute());
	const auto asked = ldap::searchedAttributes(nameAttributes, sipAttributes);
	// The array points into the strings of asked, which must therefore stay unchanged until the
	// search is sent. The library finds the end by the null pointer.
	std::vector<char *> attributes;
	for (const auto &name : asked)
		attributes.push_back(const_cast<char *>(name.c_str()));
	attributes.push_back(nullptr);
	if (verbose)
		log::debug("ldap", server + ": search in \"" + p.getBaseObject() + "\" for " + filter + " (at most " +
		                       std::to_string(sizeLimit) + ")");

	// The same number of seconds goes to the server and into the local deadline, so a server that
	// ignores its limit is still cut off. A setting of 0 or less becomes one second.
	const int seconds = std::max(1, p.getTimeout());
	timeval serverLimit{seconds, 0};
	int id = 0;
	int rc = api.ldap_search_ext(ld, p.getBaseObject().c_str(), LDAP_SCOPE_SUBTREE, filter.c_str(), attributes.data(),
	                             0, nullptr, nullptr, &serverLimit, sizeLimit, &id);
	if (rc != LDAP_SUCCESS) {
		answer.error = "search failed: " + diagnostic(api, ld, rc);
		return rc;
	}
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
	const std::string domain = p.getSipDomain().empty() ? query.defaultDomain : p.getSipDomain();
	size_t bytes = 0;
	for (;;) {
		const auto left =
		    std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
		if (left.count() <= 0) {
			api.ldap_abandon_ext(ld, id, nullptr, nullptr);
			answer.error = "the search took longer than its time limit";
			return LDAP_TIMELIMIT_EXCEEDED;
		}
		// Split into whole seconds and the rest: 2500000 microseconds left become 2 s and 500000
		// µs.
		timeval wait{static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
		LDAPMessage *message = nullptr;
		const int type = api.ldap_result(ld, id, LDAP_MSG_ONE, &wait, &message);
		// Nothing came within the wait; the next turn finds the deadline passed and abandons the
		// search.
		if (type == 0) continue;
		if (type < 0) {
			// Set beforehand so that a failure is still returned if the option cannot be read. The
			// code matters to execute(), which tries again on LDAP_SERVER_DOWN.
			rc = LDAP_OTHER;
			api.ldap_get_option(ld, LDAP_OPT_RESULT_CODE, &rc);
			answer.error = "search failed: " + diagnostic(api, ld, rc);
			return rc;
		}
		// Frees the message on each way out of this turn, which is also why ldap_parse_result
		// below is told not to free it.
		std::unique_ptr<LDAPMessage, int (*)(LDAPMessage *)> held(message, api.ldap_msgfree);
		if (type == LDAP_RES_SEARCH_RESULT) {
			rc = LDAP_OTHER;
			const int parsed = api.ldap_parse_result(ld, message, &rc, nullptr, nullptr, nullptr, nullptr, 0);
			// When the result cannot be parsed, the parsing error takes the place of the server's
			// code.
			if (parsed != LDAP_SUCCESS) rc = parsed;
			// Reaching the size limit is not an error: the contacts read so far are kept and the
			// answer is marked as incomplete.
			answer.moreResults = rc == LDAP_SIZELIMIT_EXCEEDED;
			if (rc == LDAP_TIMELIMIT_EXCEEDED)
				answer.error = "the search took longer than its time limit";
			else if (rc != LDAP_SUCCESS && rc != LDAP_SIZELIMIT_EXCEEDED)
				answer.error = "search failed: " + diagnostic(api, ld, rc);
			return rc;
		}
		if (type != LDAP_RES_SEARCH_ENTRY) continue; // references and intermediate answers are not followed
		// Only an entry past the limit proves that there are more: with a limit of 50, the 51st
		// entry ends the search, and it is not read. Exactly 50 entries followed by a success
		// leave moreResults false.
		const bool tooMany = static_cast<int>(answer.contacts.size()) >= sizeLimit;
		const auto entry = tooMany ? ldap::Entry{} : readEntry(api, ld, message, bytes);
		// The entry that takes the total over kMaxBytes has been read by now, but it is dropped
		// and not mapped.
		if (tooMany || bytes > kMaxBytes) {
			api.ldap_abandon_ext(ld, id, nullptr, nullptr);
			if (!tooMany)
				log::warning("ldap", server + ": the answer holds more than " + std::to_string(kMaxBytes) +
				                         " bytes: the rest is not read");
			answer.moreResults = true;
			return LDAP_SIZELIMIT_EXCEEDED;
		}
		auto contact = ldap::toContact(entry, nameAttributes, sipAttributes, domain);
		if (verbose) {
			char *dn = api.ldap_get_dn(ld, message);
			log::debug("ldap", server + ": entry " + (dn ? dn : "") + " -> \"" + contact.name + "\", " +
			                       std::to_string(contact.sipAddresses.size()) + " address(es), " +
			                       std::to_string(contact.phoneNumbers.size()) + " number(s)");
			api.ldap_memfree(dn);
		}
		answer.contacts.push_back(std::move(contact));
	}
}

} // namespace

// Owns one library handle and unbinds it when the last reference goes. connectionFor() relies on
// this: an early return there closes a half-opened connection.
struct LdapWorker::Connection {
	explicit Connection(const LdapLibrary &library) : api(library) {}
	const LdapLibrary &api;
	LDAP *ld = nullptr;
	std::chrono::steady_clock::time_point lastUse;
	~Connection() {
		if (ld) api.ldap_unbind_ext_s(ld, nullptr, nullptr);
	}
};

LdapWorker::LdapWorker(EventQueue &events) : mEvents(events) {}

// The thread must be joined before its std::thread member is destroyed, or the program would be
// terminated.
LdapWorker::~LdapWorker() {
	stop();
}

// The caller's function is wrapped so that the search leaves mLive first, under the lock, and the
// function runs after the lock is released; it may thus call search() or cancel() itself. The flag
// is tested at that moment because a cancel can arrive when the answer is already in the event
// queue.
LdapWorker::Id LdapWorker::search(LdapQuery query, std::function<void(const LdapAnswer &)> done) {
	std::lock_guard<std::mutex> lock(mMutex);
	const Id id = ++mLastId;
	auto cancelled = std::make_shared<std::atomic<bool>>(false);
	mLive[id] = cancelled;
	mJobs.push_back(
	    {std::move(query), cancelled, [this, id, cancelled, done = std::move(done)](const LdapAnswer &answer) {
		     {
			     std::lock_guard<std::mutex> lock(mMutex);
			     mLive.erase(id);
		     }
		     if (!*cancelled && done) done(answer);
	     }});
	// True for the first search and also after stop(), which has joined the old thread; the worker
	// then starts anew. The new thread waits for mMutex until this call returns.
	if (!mThread.joinable()) {
		mStopping = false;
		mThread = std::thread([this] { run(); });
	}
	mWake.notify_one();
	return id;
}

// Sets the flag only: a job still queued is skipped by run(), and a search under way goes on to
// its end with its answer dropped. An id that is unknown or already answered changes nothing.
void LdapWorker::cancel(Id id) {
	std::lock_guard<std::mutex> lock(mMutex);
	auto found = mLive.find(id);
	if (found == mLive.end()) return;
	*found->second = true;
	mLive.erase(found);
}

// Flags the live searches, so answers already in the event queue do nothing, then waits for the
// thread. A search in progress is not interrupted, so the call can last as long as that takes.
void LdapWorker::stop() {
	{
		std::lock_guard<std::mutex> lock(mMutex);
		for (auto &entry : mLive)
			*entry.second = true;
		mLive.clear();
		mJobs.clear();
		mStopping = true;
	}
	// Notified and joined outside the lock, since run() needs mMutex to see mStopping; joining
	// with it held would never end.
	mWake.notify_one();
	if (mThread.joinable()) mThread.join();
}

void LdapWorker::run() {
	pthread_setname_np(pthread_self(), "tsr-ldap");
	for (;;) {
		Job job;
		{
			std::unique_lock<std::mutex> lock(mMutex);
			// Wakes for a job, for stop() or after the idle time; the condition is tested before
			// waiting, so a job queued earlier is not missed.
			mWake.wait_for(lock, kIdleLifetime, [this] { return mStopping || !mJobs.empty(); });
			if (mStopping) break;
			if (mJobs.empty()) {
				// Closing may involve the network, and with the lock held it would block search()
				// and cancel() on the engine thread.
				lock.unlock();
				closeIdle(false);
				continue;
			}
			job = std::move(mJobs.front());
			mJobs.pop_front();
		}
		if (*job.cancelled) continue;
		LdapAnswer answer = execute(job.query);
		mEvents.push([done = std::move(job.done), answer = std::move(answer)] { done(answer); });
		closeIdle(false);
	}
	// The connections are closed on the thread that used them, before stop() gets past its join.
	closeIdle(true);
}

// Between searches the map holds the only reference to a connection, so erasing it here unbinds
// it.
void LdapWorker::closeIdle(bool all) {
	const auto now = std::chrono::steady_clock::now();
	for (auto it = mConnections.begin(); it != mConnections.end();)
		it = (all || now - it->second->lastUse >= kIdleLifetime) ? mConnections.erase(it) : std::next(it);
}

// Returns the kept connection for these settings or opens one; on failure it returns null with the
// reason in error. The steps have an order: library options, TLS options, StartTLS, then the bind,
// so that with TLS in use the password is sent encrypted.
std::shared_ptr<LdapWorker::Connection>
LdapWorker::connectionFor(const LdapLibrary &api, const LdapQuery &query, std::string &error) {
	const std::string key = connectionKey(query);
	if (auto found = mConnections.find(key); found != mConnections.end()) return found->second;

	const auto &p = *query.params;
	const std::string scheme = url::scheme(p.getServer());
	if (scheme != "ldap" && scheme != "ldaps") {
		error = "the server address is not an ldap:// or ldaps:// URL";
		return nullptr;
	}
	auto connection = std::make_shared<Connection>(api);
	int rc = api.ldap_initialize(&connection->ld, p.getServer().c_str());
	if (rc != LDAP_SUCCESS) {
		error = "the server address cannot be used: " + diagnostic(api, nullptr, rc);
		return nullptr;
	}
	LDAP *ld = connection->ld;
	// No message from the server is read past the bound of a search's answer.
	Sockbuf *socket = nullptr;
	ber_len_t maxIncoming = kMaxBytes;
	if (api.ldap_get_option(ld, LDAP_OPT_SOCKBUF, &socket) == LDAP_OPT_SUCCESS && socket)
		api.ber_sockbuf_ctrl(socket, LBER_SB_OPT_SET_MAX_INCOMING, &maxIncoming);
	int version = LDAP_VERSION3;
	api.ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
	// Keeps the library from following referrals to other servers by itself.
	api.ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
	timeval timeout{std::max(1, p.getTimeout()), 0};
	api.ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &timeout);
	api.ldap_set_option(ld, LDAP_OPT_TIMEOUT, &timeout);

	const bool ldaps = scheme == "ldaps";
	if (ldaps || p.tlsEnabled()) {
		// Only Disabled accepts a certificate that fails verification; any other mode demands a
		// valid one.
		int require = p.getServerCertificatesVerificationMode() == Ldap::CertVerificationMode::Disabled
		                  ? LDAP_OPT_X_TLS_NEVER
		                  : LDAP_OPT_X_TLS_DEMAND;
		api.ldap_set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &require);
		const std::string authorities = query.caFile.empty() ? kSystemAuthorities : query.caFile;
		api.ldap_set_option(ld, LDAP_OPT_X_TLS_CACERTFILE, authorities.c_str());
		// Must come after the other TLS options: it builds the handle's client context (0 stands
		// for client) from them, and without it they would not apply.
		int isServer = 0;
		api.ldap_set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &isServer);
	}
	if (!ldaps && p.tlsEnabled()) {
		rc = api.ldap_start_tls_s(ld, nullptr, nullptr);
		if (rc != LDAP_SUCCESS && rc != LDAP_CONNECT_ERROR) {
			error = "StartTLS failed: " + diagnostic(api, ld, rc);
			return nullptr;
		}
		if (rc == LDAP_CONNECT_ERROR) {
			// The server took StartTLS and the handshake failed. Unless the library names the cause, the usual one
			// is a certificate signed by an authority not trusted here (the user reads this text).
			const std::string detail = detailOf(api, ld);
			error = "StartTLS failed: the TLS handshake with the server failed" + detail;
			if (detail.empty() && p.getServerCertificatesVerificationMode() != Ldap::CertVerificationMode::Disabled)
				error += "; the server's certificate may not be signed by an authority this computer trusts";
			return nullptr;
		}
	}
	// With any other method no bind is sent, and LDAP version 3 treats such a connection as
	// anonymous.
	if (p.getAuthMethod() == Ldap::AuthMethod::Simple) {
		std::string password = p.getPassword();
		berval credentials{static_cast<ber_len_t>(password.size()), password.data()};
		rc = api.ldap_sasl_bind_s(ld, p.getBindDn().c_str(), LDAP_SASL_SIMPLE, &credentials, nullptr, nullptr, nullptr);
		if (rc != LDAP_SUCCESS) {
			error = "bind as \"" + p.getBindDn() + "\" failed: " + diagnostic(api, ld, rc);
			return nullptr;
		}
	}
	// Kept only now that each step has succeeded, so a failed attempt is not found by the next
	// search.
	mConnections[key] = connection;
	return connection;
}

// Runs one query from start to end on the worker thread. Without the library the loop is not
// entered and the answer goes back as ldapLibrary() left it.
LdapAnswer LdapWorker::execute(const LdapQuery &query) {
	const auto &p = *query.params;
	const std::string server = log::redactUrl(p.getServer());
	LdapAnswer answer;
	const LdapLibrary *api = ldapLibrary(&answer.error);
	// A kept connection the server has closed meanwhile is opened again once.
	for (int attempt = 0; api && attempt < 2; ++attempt) {
		std::string error;
		auto connection = connectionFor(*api, query, error);
		if (!connection) {
			answer.error = error;
			break;
		}
		// 0 gives 500, 50 stays 50 and 2000 is cut to 500.
		const int sizeLimit = p.getMaxResults() > 0 ? std::min(p.getMaxResults(), kMaxEntries) : kMaxEntries;
		const int rc = runSearch(*api, connection->ld, query, sizeLimit, answer);
		connection->lastUse = std::chrono::steady_clock::now();
		if (rc == LDAP_SERVER_DOWN && attempt == 0) {
			mConnections.erase(connectionKey(query));
			// Starts over with an empty answer, or contacts read before the connection broke would
			// appear twice and the old error would remain.
			answer = LdapAnswer{};
			continue;
		}
		// After another error the state of the connection is unknown, so the next search opens a
		// new one. Reaching the size limit leaves it usable.
		if (rc != LDAP_SUCCESS && rc != LDAP_SIZELIMIT_EXCEEDED) mConnections.erase(connectionKey(query));
		break;
	}
	if (!answer.error.empty()) log::warning("ldap", server + ": " + answer.error);
	return answer;
}

} // namespace tessaron
