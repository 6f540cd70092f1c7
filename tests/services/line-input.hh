// Lines as they come on a descriptor (a pipe between a program and the one that drives it), read by a loop that
// polls the descriptor beside its own work.
#pragma once

#include <optional>
#include <string>

namespace test {

class LineInput {
public:
	explicit LineInput(int fd) : mFd(fd) {}

	// Reads what the descriptor holds now (call it once poll says so); false at the end of the input or on an error.
	bool read();
	// The next whole line, without its end; nothing while none has come whole.
	std::optional<std::string> next();
	// The next whole line, waiting up to timeoutMs for each read; nothing when none came in time or the input ended.
	std::optional<std::string> wait(int timeoutMs);

private:
	int mFd;
	std::string mPending;
};

} // namespace test
