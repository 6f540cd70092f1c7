#include "call/call-log-store.hh"

#include <tessaron/address.hh>

#include "call/call-log-impl.hh"
#include "logging/log.hh"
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
)sql"};
	return steps;
}

constexpr const char *kColumns = "id, call_id, direction, from_address, to_address, local_address, remote_address, "
                                 "start_time, connected_time, duration, status, quality, was_conference, "
                                 "error_protocol, error_code, error_phrase";

std::string text(const std::shared_ptr<const Address> &address) {
	return address ? address->asString() : "";
}
} // namespace

CallLogStore::CallLogStore(std::unique_ptr<Database> db, std::weak_ptr<Core> core) :
    mDb(std::move(db)), mCore(std::move(core)) {}

std::unique_ptr<CallLogStore>
CallLogStore::open(const std::string &path, std::weak_ptr<Core> core, std::string &error) {
	auto db = Database::open(path, migrations(), error);
	if (!db) return nullptr;
	return std::unique_ptr<CallLogStore>(new CallLogStore(std::move(db), std::move(core)));
}

bool CallLogStore::insert(const std::shared_ptr<CallLog> &log) {
	const CallLog::Impl &v = log->impl();
	Statement insert(*mDb, "INSERT INTO call_log (call_id, direction, from_address, to_address, local_address, "
	                       "remote_address, start_time, connected_time, duration, status, quality, was_conference, "
	                       "error_protocol, error_code, error_phrase) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
	                       "?, ?)");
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

std::list<std::shared_ptr<CallLog>> CallLogStore::all() {
	for (auto it = mHandedOut.begin(); it != mHandedOut.end();)
		it = it->second.expired() ? mHandedOut.erase(it) : std::next(it);
	std::list<std::shared_ptr<CallLog>> logs;
	Statement query(*mDb, std::string("SELECT ") + kColumns + " FROM call_log ORDER BY start_time DESC, id DESC");
	while (query.step())
		if (auto log = load(query)) logs.push_back(log);
	return logs;
}

void CallLogStore::remove(const std::shared_ptr<CallLog> &log) {
	const int64_t id = log->impl().id;
	if (!id) return;
	Statement remove(*mDb, "DELETE FROM call_log WHERE id = ?");
	remove.bind(1, id);
	if (!remove.run()) log::error("call", "a call log cannot be removed: " + mDb->lastError());
	mHandedOut.erase(id);
	log->impl().id = 0;
}

void CallLogStore::removeAll() {
	if (!mDb->exec("DELETE FROM call_log")) log::error("call", "the call logs cannot be removed: " + mDb->lastError());
	for (const auto &item : mHandedOut)
		if (auto log = item.second.lock()) log->impl().id = 0;
	mHandedOut.clear();
}

} // namespace tessaron
