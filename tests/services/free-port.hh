// A loopback port that is free for both UDP and TCP right now, for a server the test is about to start.
#pragma once

namespace test {

int freePort();

} // namespace test
