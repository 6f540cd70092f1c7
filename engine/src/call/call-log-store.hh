// The call logs of call-history.db: written when a call ends, read back newest first, removed one by one or
// all. Each row also keeps the weak keys of its remote and local addresses (sip/address-impl.hh), so that the
// logs of one peer or of one account are read through an index rather than by loading every row, and an
// account's history a page at a time. The peers are kept apart, one row each with the time of its latest call, so
// that a search of the peers reads the peers rather than every log. While the application holds a log, every
// query hands out that same object. Engine thread.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tessaron/address.hh>
#include <tessaron/call-log.hh>

#include "storage/database.hh"

namespace tessaron {

class CallLogStore {
public:
	// Null (with error) when the file cannot be opened or is newer than this engine.
	static std::unique_ptr<CallLogStore> open(const std::string &path, std::weak_ptr<Core> core, std::string &error);

	// Stores the log of an ended call; its id is set.
	bool insert(const std::shared_ptr<CallLog> &log);
	// Newest first.
	std::list<std::shared_ptr<CallLog>> all();
	// Newest first, those whose remote address (and local address, when given) is weakly equal to these.
	std::list<std::shared_ptr<CallLog>> withPeer(const Address &remote, const Address *local = nullptr);
	// Newest first, those whose local address is weakly equal to this one.
	std::list<std::shared_ptr<CallLog>> withLocal(const Address &local);
	// Newest first, at most `count` logs of the local address older than `after` (from the newest when null).
	// Kept: every log when there is neither filter nor peer, else those whose remote address holds the filter
	// (case and accents aside) and those whose remote address is weakly equal to one of `peers`.
	std::list<std::shared_ptr<CallLog>> page(const Address &local,
	                                         const CallLog *after,
	                                         size_t count,
	                                         const std::string &filter,
	                                         const std::vector<std::shared_ptr<const Address>> &peers);
	std::shared_ptr<CallLog> withCallId(const std::string &callId);
	// The remote address of every peer called or calling whose address holds `filter` (case and accents aside;
	// every peer for ""), the most recent first, at most `limit` (all for 0). `more` tells whether peers were
	// left out by the limit.
	std::list<std::shared_ptr<const Address>>
	peers(size_t limit = 0, const std::string &filter = "", bool *more = nullptr);
	void remove(const std::shared_ptr<CallLog> &log);
	// In one transaction: all of them, or none when one cannot be removed.
	void remove(const std::list<std::shared_ptr<CallLog>> &logs);
	void removeAll();

private:
	CallLogStore(std::unique_ptr<Database> db, std::weak_ptr<Core> core);
	// A log's place in a page, which runs from the newest start time down and, within one, from the highest id.
	struct Position {
		int64_t time;
		int64_t id;
		bool operator<(const Position &other) const {
			return time != other.time ? time < other.time : id < other.id;
		}
	};
	static Position positionOf(const CallLog &log);

	std::shared_ptr<CallLog> load(Statement &row);
	// The logs the application no longer holds leave the memory of those handed out.
	void forgetReleased();
	// The logs of a query that selects the log columns.
	std::list<std::shared_ptr<CallLog>> select(Statement &query);
	// At most `count` logs of `query` below `from` and above `floor`, newest first, whose local address is weakly
	// equal to `local` and whose remote address to one of `peers` (any for none). `bind` binds the query's first
	// parameters and returns the index of the next one; the last four are a start time, the same time, an id and a
	// number of rows (kBelow).
	std::vector<std::shared_ptr<CallLog>> readBelow(Statement &query,
	                                                const std::function<int(Statement &)> &bind,
	                                                Position from,
	                                                Position floor,
	                                                size_t count,
	                                                const Address &local,
	                                                const std::vector<std::shared_ptr<const Address>> &peers);
	// Rows written before the keys were kept, or by another writer, get them; so do their peers' folded addresses.
	void fillKeys();
	// The searched text of these peers' addresses.
	void foldPeers(const std::vector<std::string> &remotes);

	std::unique_ptr<Database> mDb;
	std::weak_ptr<Core> mCore;
	std::map<int64_t, std::weak_ptr<CallLog>> mHandedOut;
};

} // namespace tessaron
