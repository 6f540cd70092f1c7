#include "zrtp/cache.hh"

#include <sys/stat.h>

#include <cstring>

#include "storage/database.hh"

namespace tessaron {
namespace zrtp {

namespace {
std::vector<std::string> migrations() {
	return {"CREATE TABLE self (zid TEXT NOT NULL);"
	        "CREATE TABLE peers (zid TEXT PRIMARY KEY, address TEXT NOT NULL DEFAULT '', rs1 TEXT, rs2 TEXT,"
	        " verified INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL DEFAULT (strftime('%s','now')));"
	        "CREATE INDEX peers_address ON peers(address);"};
}

std::optional<Bytes> secretOf(const Statement &row, int column) {
	if (row.isNull(column)) return std::nullopt;
	Bytes secret = fromHex(row.text(column));
	if (secret.empty()) return std::nullopt;
	return secret;
}
} // namespace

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
	const mode_t before = umask(077);
	cache->mDb = Database::open(path, migrations(), error);
	umask(before);
	if (!cache->mDb) return nullptr;
	// A file made before (empty, by the application) may have been readable by others.
	chmod(path.c_str(), 0600);
	{
		Statement self(*cache->mDb, "SELECT zid FROM self LIMIT 1");
		if (self.step()) {
			const Bytes zid = fromHex(self.text(0));
			if (zid.size() == cache->mZid.size()) {
				std::memcpy(cache->mZid.data(), zid.data(), zid.size());
				return cache;
			}
		}
	}
	if (!randomBytes(cache->mZid.data(), cache->mZid.size())) {
		error = "no random ZID for " + path;
		return nullptr;
	}
	if (!cache->mDb->exec("DELETE FROM self") ||
	    !Statement(*cache->mDb, "INSERT INTO self (zid) VALUES (?)").bind(1, toHex(cache->mZid)).run()) {
		error = "the ZID cannot be written into " + path + ": " + cache->mDb->lastError();
		return nullptr;
	}
	return cache;
}

Cache::~Cache() = default;

const std::string &Cache::path() const {
	return mDb->path();
}

std::optional<Cache::Entry> Cache::find(const Zid &peer) const {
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
	std::lock_guard<std::mutex> lock(mMutex);
	Statement row(*mDb, "SELECT 1 FROM peers WHERE address = ? AND zid <> ? AND rs1 IS NOT NULL LIMIT 1");
	row.bind(1, address).bind(2, toHex(peer));
	return row.step();
}

void Cache::store(const Zid &peer, const Entry &entry) {
	std::lock_guard<std::mutex> lock(mMutex);
	Statement upsert(*mDb, "INSERT INTO peers (zid, address, rs1, rs2, verified) VALUES (?, ?, ?, ?, ?)"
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
	upsert.bind(5, entry.verified ? 1 : 0).run();
}

bool Cache::setVerified(const Zid &peer, bool verified) {
	std::lock_guard<std::mutex> lock(mMutex);
	Statement update(*mDb, "UPDATE peers SET verified = ? WHERE zid = ?");
	return update.bind(1, verified ? 1 : 0).bind(2, toHex(peer)).run() && mDb->changes() > 0;
}

std::vector<Cache::Device> Cache::devicesOf(const std::string &address) const {
	std::lock_guard<std::mutex> lock(mMutex);
	std::vector<Device> devices;
	Statement rows(*mDb, "SELECT zid, verified FROM peers WHERE address = ? ORDER BY created, zid");
	rows.bind(1, address);
	while (rows.step())
		devices.push_back({rows.text(0), rows.integer(1) != 0});
	return devices;
}

} // namespace zrtp
} // namespace tessaron
