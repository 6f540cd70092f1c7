/*
 * Keeps the call records in an SQLite database and hands them out as CallLog objects. open()
 * brings the schema up to date, registers the SQL function the searches need and indexes rows that
 * lack their keys, all before a query runs. Look-ups by address narrow the rows with an indexed
 * weak key, then compare the parsed addresses, since different addresses may share a key. load()
 * turns a row into an object and remembers it weakly in mHandedOut, so that a row read again while
 * its object is held gives that same object; insertion and removal keep this map and the objects'
 * ids in step with the table.
 */
#include "call/call-log-store.hh"

#include <tessaron/address.hh>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_map>

#include "call/call-log-impl.hh"
#include "logging/log.hh"
#include "sip/address-impl.hh"
#include "sip/reason.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
// The steps build on one another: the later ones alter, index or read the table the first creates.
// The insert trigger keeps the larger time, so an older call stored late does not move its peer
// back: with latest 200, a call at 150 leaves 200. The delete trigger drops the peer with its last
// log, and otherwise looks for a new latest only when the deleted row held it.
const std::vector<std::string> &migrations() {
	static const std::vector<std::string> steps = {R"sql(
CREATE TABLE call_log (id INTEGER PRIMARY KEY, call_id TEXT, direction INTEGER NOT NULL,
  from_address TEXT NOT NULL, to_address TEXT NOT NULL, local_address TEXT NOT NULL, remote_address TEXT NOT NULL,
  start_time INTEGER NOT NULL, connected_time INTEGER NOT NULL DEFAULT 0, duration INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL, quality REAL NOT NULL DEFAULT -1, was_conference INTEGER NOT NULL DEFAULT 0,
  error_protocol TEXT, error_code INTEGER, error_phrase TEXT, ref_key TEXT);
CREATE INDEX call_log_remote ON call_log(remote_address, start_time);
)sql",
	                                               R"sql(
ALTER TABLE call_log ADD COLUMN remote_key TEXT;
ALTER TABLE call_log ADD COLUMN local_key TEXT;
CREATE INDEX call_log_remote_key ON call_log(remote_key, start_time);
CREATE INDEX call_log_local_key ON call_log(local_key, start_time);
CREATE INDEX call_log_call_id ON call_log(call_id);
)sql",
	                                               R"sql(
CREATE INDEX call_log_start ON call_log(start_time);
)sql",
	                                               // One row per remote address, its latest call first: the peers
	                                               // are searched without reading every log. The triggers keep it
	                                               // whoever writes the logs; `folded` is the address as the
	                                               // searches fold it, written by the store.
	                                               R"sql(
CREATE TABLE call_log_peer (remote_address TEXT PRIMARY KEY, latest INTEGER NOT NULL, folded TEXT);
CREATE INDEX call_log_peer_latest ON call_log_peer(latest);
INSERT INTO call_log_peer (remote_address, latest)
  SELECT remote_address, MAX(start_time) FROM call_log GROUP BY remote_address;
CREATE TRIGGER call_log_peer_insert AFTER INSERT ON call_log BEGIN
  INSERT INTO call_log_peer (remote_address, latest) VALUES (new.remote_address, new.start_time)
    ON CONFLICT(remote_address) DO UPDATE SET latest = max(latest, excluded.latest);
END;
CREATE TRIGGER call_log_peer_delete AFTER DELETE ON call_log BEGIN
  DELETE FROM call_log_peer WHERE remote_address = old.remote_address
    AND NOT EXISTS (SELECT 1 FROM call_log WHERE remote_address = old.remote_address);
  UPDATE call_log_peer SET latest = (SELECT MAX(start_time) FROM call_log WHERE remote_address = old.remote_address)
    WHERE remote_address = old.remote_address AND latest = old.start_time;
END;
)sql"};
	return steps;
}

// load() reads these columns by index, from 0 (id) to 15 (error_phrase), and readBelow() takes the
// position of a row from 0 and 7. A column added or moved here must be followed in both.
constexpr const char *kColumns = "id, call_id, direction, from_address, to_address, local_address, remote_address, "
                                 "start_time, connected_time, duration, status, quality, was_conference, "
                                 "error_protocol, error_code, error_phrase";

// A missing address is written as empty text because the address columns are NOT NULL.
std::string text(const std::shared_ptr<const Address> &address) {
	return address ? address->asString() : "";
}

std::string key(const std::shared_ptr<const Address> &address) {
	return address ? weakKey(*address) : "";
}

// Stored text that does not parse gets an empty key, so one unreadable address does not stop
// fillKeys() from indexing the other rows.
std::string key(const std::string &text) {
	const auto address = Address::parse(text);
	return address ? weakKey(*address) : "";
}

// SQL fold(text): the text folded as the searches fold it (strings::fold), so that a query can look for a typed
// text in the stored addresses.
void foldFunction(sqlite3_context *context, int, sqlite3_value **values) {
	// SQLite gives a null pointer for an SQL NULL, which must not reach the string conversion; it
	// folds to empty text.
	const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
	const std::string folded = text ? strings::fold(text) : std::string();
	// SQLITE_TRANSIENT makes SQLite copy the text before this call returns, which it must, as
	// folded is destroyed then.
	sqlite3_result_text(context, folded.c_str(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

// The text a query looks for in the folded addresses.
std::string foldedFilter(const std::string &filter) {
	// Trimming comes first so that a filter of blanks alone becomes empty, which page() and
	// peers() take as no filter.
	return strings::fold(strings::trim(filter));
}

// False for an empty list. A caller for whom an empty list means that any peer will do must test
// that itself, as readBelow() does. The address must not be null.
bool weakEqualToOne(const std::shared_ptr<const Address> &address,
                    const std::vector<std::shared_ptr<const Address>> &others) {
	return std::any_of(others.begin(), others.end(),
	                   [&](const std::shared_ptr<const Address> &other) { return address->weakEqual(other); });
}

// At most this many peers in one page query: the SQLite bound on parameters is far above.
constexpr size_t kMaxPagePeers = 500;

// The rows of a page below a position, newest first: a start time, the same time, an id, and the rows at most.
// The first term bounds the range read along the index.
constexpr const char *kBelow =
    " AND start_time <= ? AND (start_time < ? OR id < ?) ORDER BY start_time DESC, id DESC LIMIT ?";
} // namespace

CallLogStore::CallLogStore(std::unique_ptr<Database> db, std::weak_ptr<Core> core) :
    mDb(std::move(db)), mCore(std::move(core)) {}

// Returns null with the reason in error when the database cannot be opened or fold() cannot be
// registered.
std::unique_ptr<CallLogStore>
CallLogStore::open(const std::string &path, std::weak_ptr<Core> core, std::string &error) {
	auto db = Database::open(path, migrations(), error);
	if (!db) return nullptr;
	// An SQL function belongs to the connection and is not saved in the file, so it is registered
	// at each opening. Without it the statements in page() and peers() that name fold() could not
	// be prepared.
	if (sqlite3_create_function(db->handle(), "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldFunction,
	                            nullptr, nullptr) != SQLITE_OK) {
		error = "the call logs cannot be searched: " + db->lastError();
		return nullptr;
	}
	std::unique_ptr<CallLogStore> store(new CallLogStore(std::move(db), std::move(core)));
	store->fillKeys();
	return store;
}

// Completes what SQL alone could not compute: the weak keys of logs stored before the key columns
// existed, and the folded address of peers that the migration or a trigger added. NULL marks what
// is still to be done, so a later opening finds nothing to do for rows completed here.
void CallLogStore::fillKeys() {
	std::vector<std::pair<int64_t, std::pair<std::string, std::string>>> rows;
	{
		// The rows are collected first and the query closed at the end of its block, so that the
		// updates do not change the table under a running read.
		Statement query(*mDb, "SELECT id, remote_address, local_address FROM call_log WHERE remote_key IS NULL");
		while (query.step())
			rows.push_back({query.int64(0), {key(query.text(1)), key(query.text(2))}});
	}
	std::vector<std::string> peers;
	{
		Statement query(*mDb, "SELECT remote_address FROM call_log_peer WHERE folded IS NULL");
		while (query.step())
			peers.push_back(query.text(0));
	}
	// The usual opening ends here, without a write transaction.
	if (rows.empty() && peers.empty()) return;
	Database::Transaction transaction(*mDb);
	Statement update(*mDb, "UPDATE call_log SET remote_key = ?, local_key = ? WHERE id = ?");
	for (const auto &row : rows) {
		// SQLite refuses new values on a statement that has run until it is reset.
		update.reset();
		update.bind(1, row.second.first).bind(2, row.second.second).bind(3, row.first);
		update.run();
	}
	foldPeers(peers);
	// A failure is only logged and the store still opens. Logs left without keys are not found by
	// peer or identity meanwhile, and the next opening selects them again.
	if (!transaction.commit()) log::error("call", "the call logs cannot be indexed: " + mDb->lastError());
}

// Only updates: the peer's row must already exist, made by the insert trigger or the migration. It
// folds with the same function as the SQL fold(), so stored and computed values match alike in the
// searches.
void CallLogStore::foldPeers(const std::vector<std::string> &remotes) {
	Statement update(*mDb, "UPDATE call_log_peer SET folded = ? WHERE remote_address = ?");
	for (const auto &remote : remotes) {
		update.reset();
		update.bind(1, strings::fold(remote)).bind(2, remote);
		update.run();
	}
}

// Stores the log as a new row and, once that is committed, gives the object its id. On failure it
// returns false and the object keeps the id it had.
bool CallLogStore::insert(const std::shared_ptr<CallLog> &log) {
	const CallLog::Impl &v = log->impl();
	Statement insert(*mDb, "INSERT INTO call_log (call_id, direction, from_address, to_address, local_address, "
	                       "remote_address, start_time, connected_time, duration, status, quality, was_conference, "
	                       "error_protocol, error_code, error_phrase, remote_key, local_key) VALUES (?, ?, ?, ?, ?, ?, "
	                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
	// The parameters 1 to 15 have the same numbers as the columns in kColumns, because the id,
	// column 0 there, is left for SQLite to assign. The two keys follow as 16 and 17.
	insert.bind(1, v.callId)
	    .bind(2, static_cast<int>(v.dir))
	    .bind(3, text(v.from))
	    .bind(4, text(v.to))
	    .bind(5, text(v.local))
	    .bind(6, text(v.remote))
	    .bind(7, static_cast<int64_t>(v.startTime))
	    .bind(8, static_cast<int64_t>(v.connectedTime))
	    .bind(9, v.duration)
	    .bind(10, static_cast<int>(v.status))
	    .bind(11, static_cast<double>(v.quality))
	    .bind(12, v.wasConference ? 1 : 0);
	// A protocol code of 0 means no error was recorded. The three columns are then NULL, and
	// load() tests the code's column to leave the error information untouched.
	if (v.errorInfo->getProtocolCode() != 0) {
		insert.bind(13, v.errorInfo->getProtocol()).bind(14, v.errorInfo->getProtocolCode());
		insert.bind(15, v.errorInfo->getPhrase());
	} else {
		insert.bindNull(13).bindNull(14).bindNull(15);
	}
	insert.bind(16, key(v.remote)).bind(17, key(v.local));
	// The log and its peer's folded address together.
	Database::Transaction transaction(*mDb);
	const bool stored = insert.run();
	// The insert trigger may add a row to call_log_peer, but SQLite restores the last inserted id
	// when a trigger ends, so this is the id of the log.
	const int64_t id = stored ? mDb->lastInsertId() : 0;
	// Must follow the insert, whose trigger creates the peer's row that is updated here.
	if (stored) foldPeers({text(v.remote)});
	if (!stored || !transaction.commit()) {
		log::error("call", "a call log cannot be stored: " + mDb->lastError());
		return false;
	}
	// Set only after the commit, so that an object never carries the id of a row that was not
	// kept.
	log->impl().id = id;
	mHandedOut[id] = log;
	return true;
}

// Logs are ordered by start time, then by id, as in the queries' ORDER BY; the id separates calls
// that began in the same second.
CallLogStore::Position CallLogStore::positionOf(const CallLog &log) {
	return {static_cast<int64_t>(log.impl().startTime), log.impl().id};
}

// Expects a row selected with kColumns. A log it returns has both a local and a remote address,
// which lets the callers compare them without a null test; from and to may be null.
std::shared_ptr<CallLog> CallLogStore::load(Statement &row) {
	const int64_t id = row.int64(0);
	const auto known = mHandedOut.find(id);
	// While someone holds the log of this row, that object is returned and the other columns are
	// not read. page() relies on this to recognise duplicates by pointer. An expired entry falls
	// through and is replaced at the end.
	if (known != mHandedOut.end()) {
		if (auto log = known->second.lock()) return log;
	}
	auto log = CallLog::Impl::create();
	CallLog::Impl &v = log->impl();
	v.id = id;
	v.core = mCore;
	v.callId = row.text(1);
	v.dir = row.integer(2) == static_cast<int>(Call::Dir::Incoming) ? Call::Dir::Incoming : Call::Dir::Outgoing;
	v.from = Address::parse(row.text(3));
	v.to = Address::parse(row.text(4));
	v.local = Address::parse(row.text(5));
	v.remote = Address::parse(row.text(6));
	// The row stays in the table but is passed over by the callers. It is not remembered, so each
	// read of it warns again.
	if (!v.local || !v.remote) {
		log::warning("call", "call log " + std::to_string(id) + " has no readable address: left out");
		return nullptr;
	}
	v.startTime = static_cast<time_t>(row.int64(7));
	v.connectedTime = static_cast<time_t>(row.int64(8));
	v.duration = row.integer(9);
	// A number outside the enumeration, such as one written by another program, must not be cast;
	// it reads as Aborted.
	const int status = row.integer(10);
	v.status = status >= 0 && status <= static_cast<int>(Call::Status::DeclinedElsewhere)
	               ? static_cast<Call::Status>(status)
	               : Call::Status::Aborted;
	v.quality = static_cast<float>(row.real(11));
	v.wasConference = row.integer(12) != 0;
	if (!row.isNull(14))
		v.errorInfo->set(row.text(13), reasonFromStatus(row.integer(14)), row.integer(14), row.text(15), "");
	mHandedOut[id] = log;
	return log;
}

// The map holds weak pointers, so it keeps no log alive, but its entries would pile up as logs are
// read and released. Reads sweep it before they add new ones.
void CallLogStore::forgetReleased() {
	for (auto it = mHandedOut.begin(); it != mHandedOut.end();)
		it = it->second.expired() ? mHandedOut.erase(it) : std::next(it);
}

std::list<std::shared_ptr<CallLog>> CallLogStore::select(Statement &query) {
	forgetReleased();
	std::list<std::shared_ptr<CallLog>> logs;
	while (query.step())
		if (auto log = load(query)) logs.push_back(log);
	return logs;
}

std::list<std::shared_ptr<CallLog>> CallLogStore::all() {
	Statement query(*mDb, std::string("SELECT ") + kColumns + " FROM call_log ORDER BY start_time DESC, id DESC");
	return select(query);
}

// The key in the query only narrows the rows; weakEqual() then decides, here and for the local
// address when one is given. A null local accepts the logs of every identity.
std::list<std::shared_ptr<CallLog>> CallLogStore::withPeer(const Address &remote, const Address *local) {
	Statement query(*mDb, std::string("SELECT ") + kColumns +
	                          " FROM call_log WHERE remote_key = ? ORDER BY start_time DESC, id DESC");
	query.bind(1, weakKey(remote));
	auto logs = select(query);
	const auto remoteAddress = remote.clone();
	const auto localAddress = local ? local->clone() : nullptr;
	logs.remove_if([&](const std::shared_ptr<CallLog> &log) {
		return !log->getRemoteAddress()->weakEqual(remoteAddress) ||
		       (localAddress && !log->getLocalAddress()->weakEqual(localAddress));
	});
	return logs;
}

std::list<std::shared_ptr<CallLog>> CallLogStore::withLocal(const Address &local) {
	Statement query(*mDb, std::string("SELECT ") + kColumns +
	                          " FROM call_log WHERE local_key = ? ORDER BY start_time DESC, id DESC");
	query.bind(1, weakKey(local));
	auto logs = select(query);
	const auto localAddress = local.clone();
	logs.remove_if(
	    [&](const std::shared_ptr<CallLog> &log) { return !log->getLocalAddress()->weakEqual(localAddress); });
	return logs;
}

// When several logs share the call id, the latest is taken. Null when there is none, or when that
// row's addresses cannot be read.
std::shared_ptr<CallLog> CallLogStore::withCallId(const std::string &callId) {
	Statement query(*mDb, std::string("SELECT ") + kColumns +
	                          " FROM call_log WHERE call_id = ? ORDER BY start_time DESC, id DESC LIMIT 1");
	query.bind(1, callId);
	auto logs = select(query);
	return logs.empty() ? nullptr : logs.front();
}

// Reads up to count logs strictly between two positions, newest first: below from and above floor.
// bind fills the parameters of the query's own conditions and returns the number of the next free
// one, where the four of kBelow begin.
std::vector<std::shared_ptr<CallLog>>
CallLogStore::readBelow(Statement &query,
                        const std::function<int(Statement &)> &bind,
                        Position from,
                        Position floor,
                        size_t count,
                        const Address &local,
                        const std::vector<std::shared_ptr<const Address>> &peers) {
	std::vector<std::shared_ptr<CallLog>> logs;
	const auto localAddress = local.clone();
	// Rows whose addresses only share the key of the wanted ones are passed over: the next rows are read then.
	while (logs.size() < count) {
		// Only what is still missing is asked for. With count 3 and one of three rows rejected,
		// the second query asks for 1 row below the third.
		const size_t limit = count - logs.size();
		query.reset();
		const int index = bind(query);
		// From (100, 7) this takes the rows that started before 100, and those of 100 with an id
		// under 7.
		query.bind(index, from.time).bind(index + 1, from.time).bind(index + 2, from.id);
		query.bind(index + 3, static_cast<int64_t>(limit));
		size_t rows = 0;
		while (query.step()) {
			++rows;
			// Moved before the row is judged, so that a rejected row is not read again by the next
			// query.
			from = {query.int64(7), query.int64(0)};
			// The rows come newest first, so once one is at or below the floor the rest are too.
			if (!(floor < from)) return logs;
			auto log = load(query);
			if (!log || !log->getLocalAddress()->weakEqual(localAddress)) continue;
			if (!peers.empty() && !weakEqualToOne(log->getRemoteAddress(), peers)) continue;
			logs.push_back(std::move(log));
		}
		// Fewer rows than the limit means that the range is exhausted; without this test a short
		// history would be queried forever.
		if (rows < limit) break;
	}
	return logs;
}

// Gives the next count logs of one identity after a given log. With neither text nor peers, one
// index read is enough. Otherwise the logs of the wanted peers and those of the peers matching the
// text are merged, a log needing only one of the two to be shown.
std::list<std::shared_ptr<CallLog>> CallLogStore::page(const Address &local,
                                                       const CallLog *after,
                                                       size_t count,
                                                       const std::string &filter,
                                                       const std::vector<std::shared_ptr<const Address>> &peers) {
	const std::string text = foldedFilter(filter);
	std::vector<std::shared_ptr<const Address>> wanted(peers.begin(),
	                                                   peers.begin() + std::min(peers.size(), kMaxPagePeers));
	// The weak key of each remaining peer is computed by dereferencing it, so nulls are taken out.
	// They are counted in the limit above, which is applied first.
	wanted.erase(std::remove(wanted.begin(), wanted.end(), nullptr), wanted.end());
	// The code below needs at least one place in the page: with count 0 an empty page would pass
	// for full, and its last log would be read.
	if (count == 0) return {};
	if (peers.size() > kMaxPagePeers)
		log::warning("call",
		             "a call history page is filtered by the first " + std::to_string(kMaxPagePeers) + " peers only");
	// Where the page starts: below the given log, else at the newest. A log removed since has no row any more:
	// every row of its start time that is not shown yet comes.
	Position from{std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()};
	if (after) from = {static_cast<int64_t>(after->impl().startTime), after->impl().id ? after->impl().id : from.id};
	const Position bottom{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()};
	const std::string localKey = weakKey(local);
	// This method calls load() through readBelow() and not through select(), so it sweeps the map
	// itself.
	forgetReleased();
	// Keyset paging along an index whose rows come in id order for one start time.
	if (text.empty() && wanted.empty()) {
		Statement query(*mDb, std::string("SELECT ") + kColumns + " FROM call_log WHERE local_key = ?" + kBelow);
		const auto bind = [&](Statement &q) {
			q.bind(1, localKey);
			return 2;
		};
		const auto logs = readBelow(query, bind, from, bottom, count, local, {});
		return {logs.begin(), logs.end()};
	}
	// The page is merged from the logs of each peer wanted or whose address holds the text, each read along the
	// peer's index: a text seldom called reads only its peers' logs, not the whole history.
	std::vector<std::shared_ptr<CallLog>> logs;
	// Adds logs and keeps the newest count of them in order. A log found both by peer and by text
	// is one object, since logs still holds it when load() meets the row again; equal positions
	// are neighbours after the sort, so unique() removes it.
	const auto merge = [&](std::vector<std::shared_ptr<CallLog>> more) {
		logs.insert(logs.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
		std::sort(logs.begin(), logs.end(),
		          [](const auto &a, const auto &b) { return positionOf(*b) < positionOf(*a); });
		logs.erase(std::unique(logs.begin(), logs.end()), logs.end());
		if (logs.size() > count) logs.resize(count);
	};
	// Only logs newer than the last of a full page can enter it.
	const auto floor = [&] { return logs.size() < count ? bottom : positionOf(*logs.back()); };
	if (!wanted.empty()) {
		// One placeholder for each peer, so the values are bound and not written into the SQL:
		// three peers give "?, ?, ?".
		std::string keys = "?";
		for (size_t i = 1; i < wanted.size(); ++i)
			keys += ", ?";
		// INDEXED BY makes SQLite fail to prepare the query when the named index is missing, so a
		// migration that drops or renames it must change this text too.
		Statement query(*mDb,
		                std::string("SELECT ") + kColumns +
		                    " FROM call_log INDEXED BY call_log_remote_key WHERE local_key = ? AND remote_key IN (" +
		                    keys + ")" + kBelow);
		const auto bind = [&](Statement &q) {
			q.bind(1, localKey);
			// Parameter 1 is the identity, so three peers take 2 to 4 and the page's position
			// starts at 5.
			int index = 2;
			for (const auto &peer : wanted)
				q.bind(index++, weakKey(*peer));
			return index;
		};
		merge(readBelow(query, bind, from, bottom, count, local, wanted));
	}
	if (!text.empty()) {
		// The peers by their latest call: once the page is full of logs newer than a peer's latest, the peers
		// after it have none to add. A peer written by hand since the store opened is folded here.
		Statement matching(*mDb, "SELECT remote_address, latest FROM call_log_peer "
		                         "WHERE instr(coalesce(folded, fold(remote_address)), ?) > 0 ORDER BY latest DESC");
		// instr() looks for the text literally: a typed % or _ is no wildcard, as it would be with
		// LIKE.
		matching.bind(1, text);
		Statement query(*mDb, std::string("SELECT ") + kColumns +
		                          " FROM call_log INDEXED BY call_log_remote WHERE remote_address = ? AND "
		                          "local_key = ?" +
		                          kBelow);
		while (matching.step()) {
			// The comparison is strict because a peer whose latest call has the same time may
			// still enter by its id: with a last log at (100, 7), a row at (100, 9) comes before
			// it.
			if (logs.size() == count && matching.int64(1) < positionOf(*logs.back()).time) break;
			const std::string remote = matching.text(0);
			const auto bind = [&](Statement &q) {
				q.bind(1, remote).bind(2, localKey);
				return 3;
			};
			// floor() is computed anew for each peer, so reads get shorter as the page fills. No
			// peers are passed because the query already matches the remote address exactly.
			merge(readBelow(query, bind, from, floor(), count, local, {}));
		}
	}
	return {logs.begin(), logs.end()};
}

// Lists distinct peers, the most recently called first; a limit of 0 means no limit. When one peer
// was stored in several forms, the form of its latest call is returned.
std::list<std::shared_ptr<const Address>> CallLogStore::peers(size_t limit, const std::string &filter, bool *more) {
	const std::string text = foldedFilter(filter);
	// Along the index of the latest calls, read only until the limit: a peer written by hand since the store
	// opened is folded here.
	Statement query(*mDb, std::string("SELECT remote_address FROM call_log_peer ") +
	                          (text.empty() ? "" : "WHERE instr(coalesce(folded, fold(remote_address)), ?) > 0 ") +
	                          "ORDER BY latest DESC");
	if (!text.empty()) query.bind(1, text);
	if (more) *more = false;
	std::list<std::shared_ptr<const Address>> addresses;
	// The peers kept, by weak key: the same peer written differently (display name, parameters) is one peer.
	std::unordered_map<std::string, std::vector<std::shared_ptr<const Address>>> kept;
	while (query.step()) {
		auto address = Address::parse(query.text(0));
		if (!address) continue;
		auto &sameKey = kept[weakKey(*address)];
		if (weakEqualToOne(address, sameKey)) continue;
		// Tested after the duplicates are skipped, so that more is set only for a further distinct
		// peer. With limit 2, two peers followed by another form of the first leave it false; a
		// third peer sets it.
		if (limit && addresses.size() == limit) {
			if (more) *more = true;
			break;
		}
		// Copied here before the move below, which leaves address null.
		sameKey.push_back(address);
		addresses.push_back(std::move(address));
	}
	return addresses;
}

void CallLogStore::remove(const std::shared_ptr<CallLog> &log) {
	remove(std::list<std::shared_ptr<CallLog>>{log});
}

// Deletes the rows in one transaction and changes the objects only after its commit, so a failure
// leaves their ids as they were. The delete trigger updates the peers.
void CallLogStore::remove(const std::list<std::shared_ptr<CallLog>> &logs) {
	Database::Transaction transaction(*mDb);
	Statement remove(*mDb, "DELETE FROM call_log WHERE id = ?");
	std::list<std::shared_ptr<CallLog>> removed;
	for (const auto &log : logs) {
		// An id of 0 marks a log that was never stored or is already removed.
		if (!log->impl().id) continue;
		remove.reset();
		remove.bind(1, log->impl().id);
		if (!remove.run()) {
			log::error("call", "the call logs cannot be removed: " + mDb->lastError());
			return;
		}
		removed.push_back(log);
	}
	if (!transaction.commit()) {
		log::error("call", "the call logs cannot be removed: " + mDb->lastError());
		return;
	}
	for (const auto &log : removed) {
		// The map entry goes first, as the id is its key. The id must then be cleared: SQLite may
		// give a freed id to a later call, and an old object still carrying it would delete that
		// call if removed again.
		mHandedOut.erase(log->impl().id);
		log->impl().id = 0;
	}
}

void CallLogStore::removeAll() {
	// SQLite runs the delete trigger for each row even without a WHERE, so call_log_peer is
	// emptied as well.
	if (!mDb->exec("DELETE FROM call_log")) log::error("call", "the call logs cannot be removed: " + mDb->lastError());
	// Logs still held by callers stay readable but no longer name a row, as after remove().
	for (const auto &item : mHandedOut)
		if (auto log = item.second.lock()) log->impl().id = 0;
	mHandedOut.clear();
}

} // namespace tessaron
