// The ZRTP cache (RFC 6189, section 4.9), in a SQLite file of its own (Core::getZrtpSecretsFile(), "zidcache" in
// the data folder): our ZID, made once, and for each peer's ZID the retained secrets rs1 and rs2 of the last
// exchanges, whether its SAS was verified, and the address it was called at. It lasts across restarts. The
// file holds secrets: it is readable by its owner only. Calls reach it from the network thread and the
// application's verdicts from the engine thread: every call takes its lock.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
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
		std::string address; // the peer's address as last called (URI)
	};
	struct Device {
		std::string zid; // hex
		bool verified = false;
	};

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
	Cache() = default;
	mutable std::mutex mMutex;
	std::unique_ptr<Database> mDb;
	Zid mZid{};
};

std::string toHex(const uint8_t *data, size_t size);
template <class T> std::string toHex(const T &bytes) {
	return toHex(bytes.data(), bytes.size());
}
// Empty when text is not hexadecimal.
Bytes fromHex(const std::string &text);

} // namespace zrtp
} // namespace tessaron
