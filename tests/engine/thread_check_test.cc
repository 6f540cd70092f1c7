// The engine's thread rule in a debug build: a call from the engine thread goes on, a call from another thread stops
// the program at the call.
#include <gtest/gtest.h>

#include <thread>

#include "core/thread-check.hh"

namespace {

TEST(ThreadCheckDeathTest, aCallFromAnotherThreadStopsADebugBuild) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const auto engineThread = std::this_thread::get_id();
	tessaron::checkCallingThread(engineThread, "Core::iterate");
	EXPECT_DEATH(std::thread([engineThread] { tessaron::checkCallingThread(engineThread, "Core::iterate"); }).join(),
	             "an engine object used from another thread");
}

} // namespace
