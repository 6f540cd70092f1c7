/*
 * Gives fuzz targets a common way to fail, engine state that lasts the whole process, and
 * resources for a single input. check() aborts on a broken property, and also when a ZRTP folder
 * or cache cannot be made. The log switch and the core are function-local statics, set up on first
 * call and kept for later inputs. ZrtpCaches and MemoryFile release what they hold in their
 * destructors, while a socket from loopbackUdpSocket() is the caller's to close.
 */
#include "fuzz-input.hh"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <tessaron/config.hh>
#include <tessaron/core.hh>
#include <tessaron/factory.hh>
#include <tessaron/logging.hh>

#include "config/config-impl.hh"

#include "media/sound-file.hh"
#include "zrtp/cache.hh"
#include "zrtp/packet.hh"

namespace fuzz {

void check(bool condition, const char *what) {
	if (condition) return;
	std::fprintf(stderr, "property broken: %s\n", what);
	std::abort();
}

void quietEngine() {
	static const bool quiet = [] {
		tessaron::LoggingService::get()->setLogLevelMask(0);
		tessaron::LoggingService::get()->setStandardOutputEnabled(false);
		return true;
	}();
	(void)quiet;
}

tessaron::Core &engineCore() {
	// Left to the end of the process: a core is not destroyed among the static objects.
	static auto *core = new std::shared_ptr<tessaron::Core>(tessaron::Factory::get()->createCoreWithConfig(
	    std::make_shared<tessaron::Config>(std::make_unique<tessaron::Config::Impl>()), nullptr));
	return **core;
}

void readThrough(tessaron::media::SoundFileReader &reader) {
	reader.durationMs();
	tessaron::media::Samples samples;
	uint64_t total = 0;
	// The limit is tested before a read, so the last one may pass it: with full reads of 4096, the
	// 977th starts at 3,997,696 and ends at 4,001,792.
	for (size_t got; total < 4'000'000 && (got = reader.read(samples, 4096)) > 0; total += got)
		samples.clear();
	check(total <= reader.frames(), "a sound file gives no more frames than it declares");
	for (const uint64_t frame : {reader.frames() / 2, uint64_t{0}})
		if (reader.seek(frame)) {
			samples.clear();
			reader.read(samples, 4096);
		}
}

ZrtpCaches::ZrtpCaches() {
	// In memory where the system has it: SQLite's writes wait for no disk, and a run makes caches by the thousand.
	char memory[] = "/dev/shm/zrtp-fuzz-XXXXXX";
	char disk[] = "/tmp/zrtp-fuzz-XXXXXX";
	// mkdtemp fills in the X's in place, so the templates are writable arrays, and folder points
	// into one of them until mFolder copies it.
	const char *folder = mkdtemp(memory);
	if (!folder) folder = mkdtemp(disk);
	check(folder != nullptr, "a temporary folder");
	mFolder = folder;
}

ZrtpCaches::~ZrtpCaches() {
	// Each cache writes what waits before it goes: its files are whole when they are removed.
	mCaches.clear();
	std::error_code error;
	// The error_code overload reports a failed removal without throwing a filesystem error out of
	// the destructor.
	std::filesystem::remove_all(mFolder, error);
}

std::shared_ptr<tessaron::zrtp::Cache> ZrtpCaches::get(const std::string &name) {
	// A new name inserts a null pointer, which is what marks the cache as still to be opened.
	auto &cache = mCaches[name];
	if (!cache) {
		std::string error;
		cache = tessaron::zrtp::Cache::open(mFolder + "/" + name + ".db", error);
		check(cache != nullptr, "a ZRTP cache opens");
	}
	return cache;
}

void putZrtpCrc(std::string &packet) {
	namespace zrtp = tessaron::zrtp;
	if (packet.size() < zrtp::kHeaderSize + zrtp::kCrcSize) return;
	zrtp::putCrc(reinterpret_cast<uint8_t *>(packet.data()), packet.size());
}

int loopbackUdpSocket(uint16_t &port) {
	const int udp = socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in local{};
	// The port stays 0 from the zeroed struct, so bind picks a free one and getsockname reads it
	// back.
	local.sin_family = AF_INET;
	local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof local;
	if (udp < 0 || bind(udp, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
	    getsockname(udp, reinterpret_cast<sockaddr *>(&local), &length) != 0) {
		if (udp >= 0) close(udp);
		return -1;
	}
	port = ntohs(local.sin_port);
	return udp;
}

bool sendToLoopback(int socket, uint16_t port, const std::string &datagram) {
	sockaddr_in to{};
	to.sin_family = AF_INET;
	to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	to.sin_port = htons(port);
	// The size is cast to signed so that a failure, -1, never equals it; an empty datagram
	// succeeds with 0.
	return sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to) ==
	       static_cast<ssize_t>(datagram.size());
}

MemoryFile::MemoryFile(const uint8_t *data, size_t size) {
	mFd = memfd_create("fuzz-input", 0);
	if (mFd < 0) return;
	// write may take only part of the data, so the loop goes on from there; an error leaves the
	// file shorter.
	for (size_t written = 0; written < size;) {
		const ssize_t count = write(mFd, data + written, size - written);
		if (count <= 0) break;
		written += static_cast<size_t>(count);
	}
	// On Linux, opening this path starts at offset 0 although mFd stands at the end; it works only
	// while mFd is open.
	mPath = "/proc/self/fd/" + std::to_string(mFd);
}

MemoryFile::~MemoryFile() {
	if (mFd >= 0) close(mFd);
}

} // namespace fuzz
