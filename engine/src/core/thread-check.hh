// The thread rule of the engine's objects: they are used from the engine thread alone. A call from another thread
// is a programming error: a debug build stops at it, a release build logs it and goes on. The function has internal
// linkage: each file that uses it follows its own build's NDEBUG.
#pragma once

#include <cassert>
#include <string>
#include <thread>

#include "logging/log.hh"

namespace tessaron {

static inline void checkCallingThread(std::thread::id owner, const char *method) {
	const bool ownThread = std::this_thread::get_id() == owner;
	if (!ownThread) log::error("tessaron", std::string(method) + " called from a foreign thread");
	assert(ownThread && "an engine object used from another thread than the engine's");
}

} // namespace tessaron
