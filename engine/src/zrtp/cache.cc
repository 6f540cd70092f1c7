/*
 * Keeps our ZID and each peer's retained secrets in SQLite behind a write-behind queue. store()
 * only puts an entry into mWaiting and wakes the writer thread, which saves it through its own
 * connection; mDb serves the reads and the verdicts on peers that are not waiting. A read looks
 * into mWaiting first and the file second: the writer drops an entry only after its commit, so an
 * entry gone from the queue is already on disk. mWaitingMutex and mMutex are never held together,
 * so no order between them can deadlock.
 */
#include "zrtp/cache.hh"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "logging/log.hh"
#include "storage/database.hh"

namespace tessaron {
namespace zrtp {

namespace {
// Both connections open with this list, which holds a single migration: the adjacent literals join
// into one string. The self table has no key, so open() itself keeps it to one row. The index
// serves the lookups by address in otherZidFor() and devicesOf().
std::vector<std::string> migrations() {
	return {"CREATE TABLE self (zid TEXT NOT NULL);"
	        "CREATE TABLE peers (zid TEXT PRIMARY KEY, address TEXT NOT NULL DEFAULT '', rs1 TEXT, rs2 TEXT,"
	        " verified INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL DEFAULT (strftime('%s','now')));"
	        "CREATE INDEX peers_address ON peers(address);"};
}

// A NULL column, an empty text and one that is not hexadecimal all read as no secret.
std::optional<Bytes> secretOf(const Statement &row, int column) {
	if (row.isNull(column)) return std::nullopt;
	Bytes secret = fromHex(row.text(column));
	if (secret.empty()) return std::nullopt;
	return secret;
}
} // namespace

// Lower case matters: ZIDs are compared as text, in SQL and against the waiting entries, so one
// ZID must have one spelling.
std::string toHex(const uint8_t *data, size_t size) {
	static const char digits[] = "0123456789abcdef";
	std::string text;
	text.reserve(size * 2);
	for (size_t i = 0; i < size; ++i) {
		text += digits[data[i] >> 4];
		text += digits[data[i] & 0xF];
	}
	return text;
}

// Takes both cases; "1f" gives 1 * 16 + 15 = 31. An odd length or one bad digit drops the whole
// text rather than returning a part of it.
Bytes fromHex(const std::string &text) {
	if (text.size() % 2) return {};
	Bytes bytes;
	bytes.reserve(text.size() / 2);
	for (size_t i = 0; i < text.size(); i += 2) {
		int value = 0;
		for (size_t j = i; j < i + 2; ++j) {
			const char c = text[j];
			const int digit = c >= '0' && c <= '9'   ? c - '0'
			                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
			                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
			                                         : -1;
			if (digit < 0) return {};
			value = value * 16 + digit;
		}
		bytes.push_back(static_cast<uint8_t>(value));
	}
	return bytes;
}

std::shared_ptr<Cache> Cache::open(const std::string &path, std::string &error) {
	std::shared_ptr<Cache> cache(new Cache);
	// With the mask 077 a file made here gets no rights for group or others from the start. The
	// old mask comes back before the result is looked at, so a failure restores it too.
	const mode_t before = umask(077);
	cache->mDb = Database::open(path, migrations(), error);
	umask(before);
	if (!cache->mDb) return nullptr;
	// A file made before (empty, by the application) may have been readable by others.
	chmod(path.c_str(), 0600);
	bool known = false;
	{
		Statement self(*cache->mDb, "SELECT zid FROM self LIMIT 1");
		if (self.step()) {
			const Bytes zid = fromHex(self.text(0));
			// A stored ZID that does not decode to the full size counts as unknown, and a new one
			// is made below.
			known = zid.size() == cache->mZid.size();
			if (known) std::memcpy(cache->mZid.data(), zid.data(), zid.size());
		}
	}
	if (!known && !randomBytes(cache->mZid.data(), cache->mZid.size())) {
		error = "no random ZID for " + path;
		return nullptr;
	}
	// The DELETE clears an unusable row; left there, the SELECT with LIMIT 1 could return it again
	// at the next start.
	if (!known && (!cache->mDb->exec("DELETE FROM self") ||
	               !Statement(*cache->mDb, "INSERT INTO self (zid) VALUES (?)").bind(1, toHex(cache->mZid)).run())) {
		error = "the ZID cannot be written into " + path + ": " + cache->mDb->lastError();
		return nullptr;
	}
	cache->mWriterDb = Database::open(path, migrations(), error);
	if (!cache->mWriterDb) return nullptr;
	// Started last, when mWriterDb is set, as the thread uses it without a check. It captures a
	// plain pointer: a shared_ptr would keep the cache alive from its own thread, and the
	// destructor would not run.
	cache->mWriter = std::thread([self = cache.get()] { self->writeWaiting(); });
	return cache;
}

Cache::~Cache() {
	// When open() gave up early there is no thread to stop.
	if (!mWriter.joinable()) return;
	{
		// Set under the lock, so that the writer cannot miss it between testing its condition and
		// falling asleep.
		std::lock_guard<std::mutex> lock(mWaitingMutex);
		mClosing = true;
	}
	mWake.notify_one();
	mWriter.join();
}

void Cache::writeWaiting() {
	std::unique_lock<std::mutex> lock(mWaitingMutex);
	for (;;) {
		mWake.wait(lock, [this] { return mDirty || mClosing; });
		mDirty = false;
		// Closing, what could not be written before is tried once more.
		if (mWaiting.empty()) {
			if (mClosing) return;
			continue;
		}
		// A copy, not a move: while the disk is busy without the lock, readers still find these
		// entries in mWaiting.
		const std::map<Zid, Waiting> taken = mWaiting;
		lock.unlock();
		bool written = true;
		{
			Database::Transaction transaction(*mWriterDb);
			for (const auto &[peer, waiting] : taken)
				written = written && write(*mWriterDb, peer, waiting.entry);
			// The entries are committed together, and only when each of them was written.
			written = written && transaction.commit();
		}
		lock.lock();
		if (!written) {
			// Kept in memory, where the calls still find it; written with the next entry, or as the cache goes.
			log::warning("media", "the ZRTP cache cannot be written: " + mWriterDb->lastError());
			if (mClosing) return;
			// mDirty stays false unless something new came meanwhile, so a failing disk is not
			// retried in a tight loop.
			continue;
		}
		for (const auto &[peer, waiting] : taken) {
			const auto found = mWaiting.find(peer);
			// If the entry taken had number 5 and the peer was stored again during the write, it
			// now has 6: it stays, and mDirty brings the loop round for it.
			if (found != mWaiting.end() && found->second.number == waiting.number) mWaiting.erase(found);
		}
	}
}

const std::string &Cache::path() const {
	return mDb->path();
}

std::optional<Cache::Entry> Cache::find(const Zid &peer) const {
	{
		std::lock_guard<std::mutex> waiting(mWaitingMutex);
		const auto found = mWaiting.find(peer);
		if (found != mWaiting.end()) return found->second.entry;
	}
	std::lock_guard<std::mutex> lock(mMutex);
	Statement row(*mDb, "SELECT rs1, rs2, verified, address FROM peers WHERE zid = ?");
	row.bind(1, toHex(peer));
	if (!row.step()) return std::nullopt;
	Entry entry;
	entry.rs1 = secretOf(row, 0);
	entry.rs2 = secretOf(row, 1);
	entry.verified = row.integer(2) != 0;
	entry.address = row.text(3);
	return entry;
}

bool Cache::otherZidFor(const std::string &address, const Zid &peer) const {
	if (address.empty()) return false;
	// What waits to be written replaces what the file has.
	std::vector<std::string> waiting;
	{
		std::lock_guard<std::mutex> lock(mWaitingMutex);
		for (const auto &[zid, entry] : mWaiting) {
			if (zid != peer && entry.entry.address == address && entry.entry.rs1) return true;
			// Remembered even without a match, since the file's row for this ZID is out of date
			// and must not count below.
			waiting.push_back(toHex(zid));
		}
	}
	std::lock_guard<std::mutex> lock(mMutex);
	Statement rows(*mDb, "SELECT zid FROM peers WHERE address = ? AND zid <> ? AND rs1 IS NOT NULL");
	rows.bind(1, address).bind(2, toHex(peer));
	while (rows.step())
		if (std::find(waiting.begin(), waiting.end(), rows.text(0)) == waiting.end()) return true;
	return false;
}

// Replaces the peer's whole entry and returns before anything is on disk, so a failed write is not
// reported to the caller.
void Cache::store(const Zid &peer, const Entry &entry) {
	{
		std::lock_guard<std::mutex> lock(mWaitingMutex);
		mWaiting[peer] = Waiting{entry, ++mNumber};
		mDirty = true;
	}
	mWake.notify_one();
}

// The update leaves created alone, so a peer keeps its place in devicesOf(). A missing secret is
// bound as NULL and thereby erases the one the row had.
bool Cache::write(Database &db, const Zid &peer, const Entry &entry) {
	Statement upsert(db, "INSERT INTO peers (zid, address, rs1, rs2, verified) VALUES (?, ?, ?, ?, ?)"
	                       " ON CONFLICT(zid) DO UPDATE SET address = excluded.address, rs1 = excluded.rs1,"
	                       " rs2 = excluded.rs2, verified = excluded.verified");
	upsert.bind(1, toHex(peer)).bind(2, entry.address);
	if (entry.rs1)
		upsert.bind(3, toHex(*entry.rs1));
	else
		upsert.bindNull(3);
	if (entry.rs2)
		upsert.bind(4, toHex(*entry.rs2));
	else
		upsert.bindNull(4);
	return upsert.bind(5, entry.verified ? 1 : 0).run();
}

bool Cache::setVerified(const Zid &peer, bool verified) {
	{
		std::lock_guard<std::mutex> lock(mWaitingMutex);
		const auto found = mWaiting.find(peer);
		if (found != mWaiting.end()) {
			found->second.entry.verified = verified;
			// A new number, because the writer may be saving the old verdict right now and would
			// otherwise drop this one with it.
			found->second.number = ++mNumber;
			mDirty = true;
			mWake.notify_one();
			return true;
		}
	}
	std::lock_guard<std::mutex> lock(mMutex);
	Statement update(*mDb, "UPDATE peers SET verified = ? WHERE zid = ?");
	// An UPDATE that matches no row still succeeds; the count of changes tells that the peer is
	// unknown.
	return update.bind(1, verified ? 1 : 0).bind(2, toHex(peer)).run() && mDb->changes() > 0;
}

// User "100" at "host" gives "sip:100@host", an empty user "sip:host". Letter case is kept, so two
// spellings are two addresses.
std::string Cache::addressKey(const std::string &user, const std::string &host) {
	return "sip:" + (user.empty() ? std::string() : user + "@") + host;
}

// Merges the file's rows with a snapshot of the waiting entries, which win: a waiting peer gives
// its newer verdict, or is left out if it has moved to another address.
std::vector<Cache::Device> Cache::devicesOf(const std::string &address) const {
	std::map<std::string, Entry> waiting;
	{
		std::lock_guard<std::mutex> lock(mWaitingMutex);
		for (const auto &[zid, entry] : mWaiting)
			waiting.emplace(toHex(zid), entry.entry);
	}
	std::vector<Device> devices;
	{
		std::lock_guard<std::mutex> lock(mMutex);
		Statement rows(*mDb, "SELECT zid, verified FROM peers WHERE address = ? ORDER BY created, zid");
		rows.bind(1, address);
		while (rows.step()) {
			const auto found = waiting.find(rows.text(0));
			if (found == waiting.end())
				devices.push_back({rows.text(0), rows.integer(1) != 0});
			else if (found->second.address == address)
				devices.push_back({found->first, found->second.verified});
		}
	}
	// Those met for the first time come last.
	for (const auto &pending : waiting) {
		const std::string &zid = pending.first;
		// A peer already listed from its row must not appear twice.
		if (pending.second.address == address &&
		    std::none_of(devices.begin(), devices.end(), [&](const Device &device) { return device.zid == zid; }))
			devices.push_back({zid, pending.second.verified});
	}
	return devices;
}

} // namespace zrtp
} // namespace tessaron
