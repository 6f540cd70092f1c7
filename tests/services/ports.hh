// Loopback ports of the services the tests start: one free for both UDP and TCP right now, and whether a
// server accepts TCP connections on one yet.
#pragma once

namespace test {

int freePort();
bool acceptsConnections(int port, const char *host = "127.0.0.1");
bool udpPortTaken(int port);

// A UDP port held open on the loopback and never read: a server that does not answer.
class SilentUdpPort {
public:
	SilentUdpPort();
	~SilentUdpPort();
	SilentUdpPort(const SilentUdpPort &) = delete;
	SilentUdpPort &operator=(const SilentUdpPort &) = delete;
	int port() const {
		return mPort;
	}

private:
	int mPort = 0;
	int mFd = -1;
};

} // namespace test
