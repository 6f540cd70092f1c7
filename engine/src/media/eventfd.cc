/*
 * Each ring adds one to a kernel counter and clear reads it back to zero, so several rings before
 * one clear make a single wake-up.
 */
#include "media/eventfd.hh"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace tessaron {
namespace media {

Eventfd::Eventfd() : mFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Eventfd::~Eventfd() {
	if (mFd >= 0) close(mFd);
}

void Eventfd::ring() {
	const uint64_t one = 1;
	[[maybe_unused]] const ssize_t written = write(mFd, &one, sizeof one);
}

void Eventfd::clear() {
	uint64_t count;
	[[maybe_unused]] const ssize_t read = ::read(mFd, &count, sizeof count);
}

} // namespace media
} // namespace tessaron
