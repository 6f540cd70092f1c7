/*
 * Buffers raw reads and cuts them into lines, so a line split over several reads comes out whole
 * and several lines from one read come out one by one.
 */
#include "line-input.hh"

#include <poll.h>
#include <unistd.h>

namespace test {

bool LineInput::read() {
	char chunk[1024];
	const ssize_t n = ::read(mFd, chunk, sizeof chunk);
	if (n <= 0) return false;
	mPending.append(chunk, size_t(n));
	return true;
}

std::optional<std::string> LineInput::next() {
	const size_t end = mPending.find('\n');
	if (end == std::string::npos) return std::nullopt;
	std::string line = mPending.substr(0, end);
	mPending.erase(0, end + 1);
	return line;
}

std::optional<std::string> LineInput::wait(int timeoutMs) {
	for (;;) {
		// Buffered lines go first: poll would not report them.
		if (auto line = next()) return line;
		pollfd input{mFd, POLLIN, 0};
		if (::poll(&input, 1, timeoutMs) <= 0 || !read()) return std::nullopt;
	}
}

} // namespace test
