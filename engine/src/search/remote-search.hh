// The remote sources of one contact search: every enabled LDAP directory (after its delay, when the text is
// long enough) and, server-side, every CardDAV address book and directory. They are asked at once; the
// friends they find (in no list) come back together once all have answered. Destroying the object drops the
// pending queries and their answers. Engine thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tessaron/ldap.hh>
#include <tessaron/magic-search.hh>

#include "core/core-impl.hh"
#include "ldap/ldap-worker.hh"

namespace tessaron {

class RemoteBook;

class RemoteSearch : public std::enable_shared_from_this<RemoteSearch> {
public:
	struct Outcome {
		// Each friend with the source that found it (LdapServers or RemoteCardDAV).
		std::vector<std::pair<std::shared_ptr<Friend>, MagicSearch::Source>> friends;
		// The LDAP directories that hold more matching entries than their limit.
		std::vector<std::shared_ptr<RemoteContactDirectory>> ldapWithMore;
	};
	using Done = std::function<void(Outcome outcome)>;

	// Null when none of the requested sources has a remote directory to ask: there is nothing to wait for.
	static std::shared_ptr<RemoteSearch>
	start(Core::Impl &core, const std::string &filter, int sourceFlags, int limit, Done done);
	explicit RemoteSearch(Core::Impl &core);
	~RemoteSearch();
	RemoteSearch(const RemoteSearch &) = delete;
	RemoteSearch &operator=(const RemoteSearch &) = delete;

private:
	void askLdap(const std::shared_ptr<RemoteContactDirectory> &directory, const std::string &filter);
	void askCardDav(const std::shared_ptr<RemoteBook> &book, const std::string &filter, int limit);
	// One source answered; the last one delivers the outcome.
	void answered();

	Core::Impl &mCore;
	Done mDone;
	int mPending = 0;
	Outcome mOutcome;
	std::vector<Timers::Id> mTimers;
	std::vector<LdapWorker::Id> mQueries;
	std::vector<std::shared_ptr<RemoteBook>> mBooks;
};

} // namespace tessaron
