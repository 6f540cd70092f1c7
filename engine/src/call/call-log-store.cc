#include "call/call-log-store.hh"

#include <tessaron/address.hh>

#include <algorithm>

#include "call/call-log-impl.hh"
#include "logging/log.hh"
#include "sip/address-impl.hh"
#include "sip/reason.hh"

namespace tessaron {

namespace {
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
)sql"};
	return steps;
}

constexpr const char *kColumns = "id, call_id, direction, from_address, to_address, local_address, remote_address, "
                                 "start_time, connected_time, duration, status, quality, was_conference, "
                                 "error_protocol, error_code, error_phrase";

std::string text(const std::shared_ptr<const Address> &address) {
	return address ? address->asString() : "";
}

std::string key(const std::shared_ptr<const Address> &address) {
	return address ? weakKey(*address) : "";
}

std::string key(const std::string &text) {
	const auto address = Address::parse(text);
	return address ? weakKey(*address) : "";
}
} // namespace

CallLogStore::CallLogStore(std::unique_ptr<Database> db, std::weak_ptr<Core> core) :
    mDb(std::move(db)), mCore(std::move(core)) {}

std::unique_ptr<CallLogStore>
CallLogStore::open(const std::string &path, std::weak_ptr<Core> core, std::string &error) {
	auto db = Database::open(path, migrations(), error);
	if (!db) return nullptr;
	std::unique_ptr<CallLogStore> store(new CallLogStore(std::move(db), std::move(core)));
	store->fillKeys();
	return store;
}

void CallLogStore::fillKeys() {
	std::vector<std::pair<int64_t, std::pair<std::string, std::string>>> rows;
	{
		Statement query(*mDb, "SELECT id, remote_address, local_address FROM call_log WHERE remote_key IS NULL");
		while (query.step())
			rows.push_back({query.int64(0), {key(query.text(1)), key(query.text(2))}});
	}
	if (rows.empty()) return;
	Database::Transaction transaction(*mDb);
	Statement update(*mDb, "UPDATE call_log SET remote_key = ?, local_key = ? WHERE id = ?");
	for (const auto &row : rows) {
		update.reset();
		update.bind(1, row.second.first).bind(2, row.second.second).bind(3, row.first);
		update.run();
	}
	if (!transaction.commit()) log::error("call", "the call logs cannot be indexed: " + mDb->lastError());
}

bool CallLogStore::insert(const std::shared_ptr<CallLog> &log) {
	const CallLog::Impl &v = log->impl();
	Statement insert(*mDb, "INSERT INTO call_log (call_id, direction, from_address, to_address, local_address, "
	                       "remote_address, start_time, connected_time, duration, status, quality, was_conference, "
	                       "error_protocol, error_code, error_phrase, remote_key, local_key) VALUES (?, ?, ?, ?, ?, ?, "
	                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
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
	if (v.errorInfo->getProtocolCode() != 0) {
		insert.bind(13, v.errorInfo->getProtocol()).bind(14, v.errorInfo->getProtocolCode());
		insert.bind(15, v.errorInfo->getPhrase());
	} else {
		insert.bindNull(13).bindNull(14).bindNull(15);
	}
	insert.bind(16, key(v.remote)).bind(17, key(v.local));
	if (!insert.run()) {
		log::error("call", "a call log cannot be stored: " + mDb->lastError());
		return false;
	}
	log->impl().id = mDb->lastInsertId();
	mHandedOut[log->impl().id] = log;
	return true;
}

std::shared_ptr<CallLog> CallLogStore::load(Statement &row) {
	const int64_t id = row.int64(0);
	const auto known = mHandedOut.find(id);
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
	if (!v.local || !v.remote) {
		log::warning("call", "call log " + std::to_string(id) + " has no readable address: left out");
		return nullptr;
	}
	v.startTime = static_cast<time_t>(row.int64(7));
	v.connectedTime = static_cast<time_t>(row.int64(8));
	v.duration = row.integer(9);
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

std::list<std::shared_ptr<CallLog>> CallLogStore::select(Statement &query) {
	for (auto it = mHandedOut.begin(); it != mHandedOut.end();)
		it = it->second.expired() ? mHandedOut.erase(it) : std::next(it);
	std::list<std::shared_ptr<CallLog>> logs;
	while (query.step())
		if (auto log = load(query)) logs.push_back(log);
	return logs;
}

std::list<std::shared_ptr<CallLog>> CallLogStore::all() {
	Statement query(*mDb, std::string("SELECT ") + kColumns + " FROM call_log ORDER BY start_time DESC, id DESC");
	return select(query);
}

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

std::shared_ptr<CallLog> CallLogStore::withCallId(const std::string &callId) {
	Statement query(*mDb, std::string("SELECT ") + kColumns +
	                          " FROM call_log WHERE call_id = ? ORDER BY start_time DESC, id DESC LIMIT 1");
	query.bind(1, callId);
	auto logs = select(query);
	return logs.empty() ? nullptr : logs.front();
}

std::list<std::shared_ptr<const Address>> CallLogStore::peers(size_t limit) {
	Statement query(*mDb, "SELECT remote_address, MAX(start_time) AS latest FROM call_log GROUP BY remote_address "
	                      "ORDER BY latest DESC");
	std::list<std::shared_ptr<const Address>> addresses;
	while (query.step() && (!limit || addresses.size() < limit)) {
		auto address = Address::parse(query.text(0));
		if (!address) continue;
		// The same peer written differently (display name, parameters) is one peer.
		const bool known =
		    std::any_of(addresses.begin(), addresses.end(),
		                [&](const std::shared_ptr<const Address> &kept) { return kept->weakEqual(address); });
		if (!known) addresses.push_back(std::move(address));
	}
	return addresses;
}

void CallLogStore::remove(const std::shared_ptr<CallLog> &log) {
	remove(std::list<std::shared_ptr<CallLog>>{log});
}

void CallLogStore::remove(const std::list<std::shared_ptr<CallLog>> &logs) {
	Database::Transaction transaction(*mDb);
	Statement remove(*mDb, "DELETE FROM call_log WHERE id = ?");
	std::list<std::shared_ptr<CallLog>> removed;
	for (const auto &log : logs) {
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
		mHandedOut.erase(log->impl().id);
		log->impl().id = 0;
	}
}

void CallLogStore::removeAll() {
	if (!mDb->exec("DELETE FROM call_log")) log::error("call", "the call logs cannot be removed: " + mDb->lastError());
	for (const auto &item : mHandedOut)
		if (auto log = item.second.lock()) log->impl().id = 0;
	mHandedOut.clear();
}

} // namespace tessaron
