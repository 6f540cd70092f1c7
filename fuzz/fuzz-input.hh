// What the fuzz targets share: the input taken apart into a few choices and texts, the engine's log kept quiet
// (a target runs millions of inputs), and a file in memory for the readers that open a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace tessaron {
class Core;
namespace media {
class SoundFileReader;
}
namespace zrtp {
class Cache;
}
} // namespace tessaron

namespace fuzz {

// Reads the input from the front: single bytes for choices, texts up to a NUL byte, the rest as one text. Past
// the end every read gives 0 or "".
class Input {
public:
	Input(const uint8_t *data, size_t size) : mData(data), mSize(size) {}
	bool empty() const {
		return mPos >= mSize;
	}
	uint8_t byte() {
		return mPos < mSize ? mData[mPos++] : 0;
	}
	uint16_t u16() {
		const unsigned high = byte();
		return static_cast<uint16_t>(high << 8 | byte());
	}
	uint32_t u32() {
		const uint32_t high = u16();
		return high << 16 | u16();
	}
	// At most max bytes, fewer at the end.
	std::string bytes(size_t max) {
		const size_t count = max < mSize - mPos ? max : mSize - mPos;
		std::string out(reinterpret_cast<const char *>(mData + mPos), count);
		mPos += count;
		return out;
	}
	// The bytes up to the next NUL (which is passed), or to the end.
	std::string text() {
		std::string out;
		while (mPos < mSize && mData[mPos] != 0)
			out += static_cast<char>(mData[mPos++]);
		if (mPos < mSize) ++mPos;
		return out;
	}
	std::string rest() {
		return bytes(mSize - mPos);
	}

private:
	const uint8_t *mData;
	size_t mSize;
	size_t mPos = 0;
};

// Ends the run as a crash when a property of the parser does not hold (the input is then kept as a finding).
void check(bool condition, const char *what);

// Switches the engine's log off for the whole run (once).
void quietEngine();

// One engine core for the whole run, never started, its configuration in memory: for the readers that need one.
tessaron::Core &engineCore();

// Reads a sound file as the players do: through to its end (at most a few million frames, fewer than it declares),
// then from a seek to its middle and from its start again.
void readThrough(tessaron::media::SoundFileReader &reader);

// ZRTP caches (retained secrets, and a ZID of their own), in a temporary folder (in memory, /dev/shm, where there
// is one) made with the object and removed with it: nothing is left behind, and made for an input, its exchanges
// start from empty caches, as when the input runs alone. The caches are let go of first, so whatever uses one goes
// before the object.
class ZrtpCaches {
public:
	ZrtpCaches();
	~ZrtpCaches();
	ZrtpCaches(const ZrtpCaches &) = delete;
	ZrtpCaches &operator=(const ZrtpCaches &) = delete;
	// The cache of that name, opened on first use.
	std::shared_ptr<tessaron::zrtp::Cache> get(const std::string &name);

private:
	std::string mFolder;
	std::map<std::string, std::shared_ptr<tessaron::zrtp::Cache>> mCaches;
};

// Writes the CRC-32c that ends a ZRTP packet over the bytes before it, as a sender does (when there is room for it):
// a mutated packet reaches what reads its message.
void putZrtpCrc(std::string &packet);

// A UDP socket of the target's own on 127.0.0.1, at a port the system chose (given in port); -1 when none.
int loopbackUdpSocket(uint16_t &port);
// Sends datagram from socket to 127.0.0.1 at port; false when it did not go whole.
bool sendToLoopback(int socket, uint16_t port, const std::string &datagram);

// A file that lives in memory (memfd) with the given bytes; path() opens it like any file.
class MemoryFile {
public:
	MemoryFile(const uint8_t *data, size_t size);
	~MemoryFile();
	MemoryFile(const MemoryFile &) = delete;
	MemoryFile &operator=(const MemoryFile &) = delete;
	const std::string &path() const {
		return mPath;
	}

private:
	int mFd = -1;
	std::string mPath;
};

} // namespace fuzz
