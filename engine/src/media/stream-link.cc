#include "media/stream-link.hh"

#include <sys/eventfd.h>
#include <unistd.h>

#include "media/audio-format.hh"

namespace tessaron {
namespace media {

StreamLink::StreamLink() :
    recordLevelDb(kSilenceDb), playLevelDb(kSilenceDb), mDoorbell(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StreamLink::~StreamLink() {
	if (mDoorbell >= 0) close(mDoorbell);
}

void StreamLink::ringDoorbell() {
	const uint64_t one = 1;
	[[maybe_unused]] const ssize_t written = write(mDoorbell, &one, sizeof one);
}

void StreamLink::clearDoorbell() {
	uint64_t count;
	[[maybe_unused]] const ssize_t read = ::read(mDoorbell, &count, sizeof count);
}

} // namespace media
} // namespace tessaron
