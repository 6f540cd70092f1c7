// Loopback ports of the services the tests start: one free for both UDP and TCP right now, and whether a
// server accepts TCP connections on one yet.
#pragma once

namespace test {

int freePort();
bool acceptsConnections(int port);

} // namespace test
