// Loopback ports of the services the tests start: one free for both UDP and TCP right now, and whether a
// server accepts TCP connections on one yet.
#pragma once

#include <functional>
#include <string>

namespace test {

int freePort();
// Starts a service on a port found free. Another process can take that port before the service binds it: then
// the service is started on another one, three times at most. The port the service listens on, or 0.
int onFreePort(const std::function<bool(int port)> &start);
// A free port whose next one is free for TCP too (a server listening for SIP over TLS on the next port).
int freePortWithNext();
bool acceptsConnections(int port, const char *host = "127.0.0.1");
bool udpPortTaken(int port);
// An even loopback port free for UDP with the next one: room for an RTP and RTCP pair.
int freeRtpPorts();
// An even loopback port free for UDP with the three next ones: an audio and a video RTP and RTCP pair.
int freeMediaPorts();

// A UDP socket bound to a loopback address (host) at port, or at one of the system's choosing when port is 0 (port
// then receives it); -1 when none.
int boundUdp(const char *host, int &port);

// A UDP socket on the loopback of its own: sends to a loopback port and hears what comes back. It is bound to
// 127.0.0.1, or to another loopback address (another host, as far as the receiver knows), at a port of the
// system's choosing or the one given.
class LoopbackUdpSocket {
public:
	explicit LoopbackUdpSocket(const char *host = "127.0.0.1", int port = 0);
	~LoopbackUdpSocket();
	LoopbackUdpSocket(const LoopbackUdpSocket &) = delete;
	LoopbackUdpSocket &operator=(const LoopbackUdpSocket &) = delete;
	bool send(int port, const std::string &datagram) const;
	// A datagram came (it is read).
	bool received() const;
	// 0 when it could not be bound.
	int port() const {
		return mPort;
	}

private:
	int mFd = -1;
	int mPort = 0;
};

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

// A loopback TCP port held bound and not listening, while the object lives: a connection to it is refused, as
// nothing can listen on it meanwhile (another test's service could, on a port it found free at the same time).
class RefusingTcpPort {
public:
	explicit RefusingTcpPort(int port);
	~RefusingTcpPort();
	RefusingTcpPort(const RefusingTcpPort &) = delete;
	RefusingTcpPort &operator=(const RefusingTcpPort &) = delete;
	// The port was free to hold.
	bool held() const {
		return mFd >= 0;
	}

private:
	int mFd = -1;
};

} // namespace test
