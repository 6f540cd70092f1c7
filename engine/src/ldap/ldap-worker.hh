// The core's LDAP client: one thread ("tsr-ldap"), started by the first search, that connects (ldaps or
// StartTLS with the server's certificate checked, simple or anonymous bind), searches and maps the entries to
// contacts. Connections stay open for a minute for the next searches of the same settings. Requests come
// from the engine thread; answers go back through the core's event queue, so they run inside iterate().
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <tessaron/ldap.hh>

#include "core/event-queue.hh"
#include "ldap/ldap-mapping.hh"

namespace tessaron {

struct LdapQuery {
	std::shared_ptr<const LdapParams> params; // a copy: later edits do not reach a running search
	std::string text;
	// The domain of addresses made from numbers and user names when the settings give none.
	std::string defaultDomain;
	// Authorities that sign the server's certificate; "" = the system's.
	std::string caFile;
};

struct LdapAnswer {
	std::vector<ldap::Contact> contacts;
	// The directory holds more matching entries than the settings' limit.
	bool moreResults = false;
	// Why the search failed ("" when it did not); already logged.
	std::string error;
};

struct LdapLibrary;

class LdapWorker {
public:
	using Id = uint64_t;

	explicit LdapWorker(EventQueue &events);
	~LdapWorker();
	LdapWorker(const LdapWorker &) = delete;
	LdapWorker &operator=(const LdapWorker &) = delete;

	// done runs once from iterate(), unless the search is cancelled or the worker stopped first.
	Id search(LdapQuery query, std::function<void(const LdapAnswer &)> done);
	void cancel(Id id);
	// Closes the connections; no answer of an earlier search runs afterwards.
	void stop();

private:
	struct Job {
		LdapQuery query;
		std::shared_ptr<std::atomic<bool>> cancelled;
		std::function<void(const LdapAnswer &)> done;
	};
	struct Connection;
	void run();
	LdapAnswer execute(const LdapQuery &query);
	std::shared_ptr<Connection> connectionFor(const LdapLibrary &api, const LdapQuery &query, std::string &error);
	void closeIdle(bool all);

	EventQueue &mEvents;
	std::thread mThread;
	std::mutex mMutex;
	std::condition_variable mWake;
	std::deque<Job> mJobs;
	std::map<Id, std::shared_ptr<std::atomic<bool>>> mLive;
	bool mStopping = false;
	Id mLastId = 0;
	// Worker-thread side, by settings key.
	std::map<std::string, std::shared_ptr<Connection>> mConnections;
};

} // namespace tessaron
