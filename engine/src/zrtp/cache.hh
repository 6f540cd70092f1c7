// The ZRTP cache (RFC 6189, section 4.9), in a SQLite file of its own (Core::getZrtpSecretsFile(), "zidcache" in
// the data folder): our ZID, made once, and for each peer's ZID the retained secrets rs1 and rs2 of the last
// exchanges, whether its SAS was verified, and the address it was called at. It lasts across restarts. The
// file holds secrets: it is readable by its owner only. Calls reach it from the network thread and the
// application's verdicts from the engine thread. What is stored is written by a writer thread of its own (a
// synchronous SQLite write waits for the disk, which the network thread's media must not): until it is on disk
// the entry waits in memory, where every read sees it; the writer writes what waits before the cache goes.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "zrtp/packet.hh"

namespace tessaron {

class Database;

namespace zrtp {

class Cache {
public:
	struct Entry {
		std::optional<Bytes> rs1, rs2;
		bool verified = false;
		std::string address; // the peer's address as last called (addressKey)
	};
	struct Device {
		std::string zid; // hex
		bool verified = false;
	};

	// The address of a peer as the cache keeps it, "sip:user@host": a call's address and a contact's address name
	// the same peer whatever their scheme, port, parameters or display name.
	static std::string addressKey(const std::string &user, const std::string &host);
	// Null with error when the file cannot be opened or made.
	static std::shared_ptr<Cache> open(const std::string &path, std::string &error);
	~Cache();

	const Zid &zid() const {
		return mZid;
	}
	const std::string &path() const;
	std::optional<Entry> find(const Zid &peer) const;
	// The address spoke with another ZID whose secrets we keep: the peer at the address changed.
	bool otherZidFor(const std::string &address, const Zid &peer) const;
	void store(const Zid &peer, const Entry &entry);
	// False when the peer is not in the cache.
	bool setVerified(const Zid &peer, bool verified);
	// The ZIDs met at an address, oldest first.
	std::vector<Device> devicesOf(const std::string &address) const;

private:
	// An entry stored and not yet written, numbered: the writer lets it go once the number it wrote is still its.
	struct Waiting {
		Entry entry;
		uint64_t number = 0;
	};

	Cache() = default;
	void writeWaiting();
	static bool write(Database &db, const Zid &peer, const Entry &entry);

	mutable std::mutex mMutex; // mDb's
	std::unique_ptr<Database> mDb;
	Zid mZid{};
	// ---- the writer
	std::unique_ptr<Database> mWriterDb; // its own connection: the readers do not wait for its writes
	mutable std::mutex mWaitingMutex;
	std::condition_variable mWake;
	std::map<Zid, Waiting> mWaiting;
	uint64_t mNumber = 0;
	bool mDirty = false; // something waits that the writer has not taken
	bool mClosing = false;
	std::thread mWriter;
};

std::string toHex(const uint8_t *data, size_t size);
template <class T> std::string toHex(const T &bytes) {
	return toHex(bytes.data(), bytes.size());
}
// Empty when text is not hexadecimal.
Bytes fromHex(const std::string &text);

} // namespace zrtp
} // namespace tessaron
