/*
 * Finds ports by trying to bind them: a port counts as free when a bind to it succeeds, and the
 * probing socket is then closed. Searches and socket classes alike go through bound(), where port
 * 0 lets the kernel choose. A number returned by a search is therefore a snapshot, not a
 * reservation, while the classes keep their descriptor and hold the port until they are destroyed.
 */
#include "ports.hh"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {

namespace {
sockaddr_in loopback(int port) {
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_port = htons(static_cast<uint16_t>(port));
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	return address;
}

// A socket of that type bound to the loopback port (0: any) of host, or -1; port receives the bound one.
int bound(int type, int &port, const char *host = "127.0.0.1") {
	const int fd = ::socket(AF_INET, type, 0);
	sockaddr_in address = loopback(port);
	::inet_pton(AF_INET, host, &address.sin_addr);
	socklen_t size = sizeof address;
	// The first failure stops the chain, so a missing descriptor never reaches bind; port is left
	// as it was.
	if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
	    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
		if (fd >= 0) ::close(fd);
		return -1;
	}
	port = ntohs(address.sin_port);
	return fd;
}

bool bindable(int type, int port) {
	const int fd = bound(type, port);
	if (fd >= 0) ::close(fd);
	return fd >= 0;
}
} // namespace

bool acceptsConnections(int port, const char *host) {
	const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address = loopback(port);
	::inet_pton(AF_INET, host, &address.sin_addr);
	const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
	::close(fd);
	return ok;
}

bool udpPortTaken(int port) {
	return !bindable(SOCK_DGRAM, port);
}

int boundUdp(const char *host, int &port) {
	return bound(SOCK_DGRAM, port, host);
}

LoopbackUdpSocket::LoopbackUdpSocket(const char *host, int port) : mPort(port) {
	mFd = boundUdp(host, mPort);
	// boundUdp leaves mPort at the requested number on failure, and port() must then say 0.
	if (mFd < 0) mPort = 0;
}

LoopbackUdpSocket::~LoopbackUdpSocket() {
	if (mFd >= 0) ::close(mFd);
}

bool LoopbackUdpSocket::send(int port, const std::string &datagram) const {
	const sockaddr_in to = loopback(port);
	return ::sendto(mFd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to) ==
	       static_cast<ssize_t>(datagram.size());
}

bool LoopbackUdpSocket::received() const {
	char packet[2048];
	// Does not wait: false at once when nothing is queued. Each call consumes one datagram, and an
	// empty one counts as none.
	return ::recv(mFd, packet, sizeof packet, MSG_DONTWAIT) > 0;
}

namespace {
// An even loopback port free for UDP with the count - 1 next ones.
int freeUdpRun(int count) {
	for (;;) {
		// Clearing the low bit can give a port freePort did not check (40001 becomes 40000), so
		// the loop below tests from the first one. A 0 from freePort fails the lower limit and
		// another is tried.
		const int port = freePort() & ~1;
		bool free = port >= 1024;
		for (int i = 0; free && i < count; ++i)
			free = !udpPortTaken(port + i);
		if (free) return port;
	}
}
} // namespace

int freeRtpPorts() {
	return freeUdpRun(2);
}

int freeMediaPorts() {
	return freeUdpRun(4);
}

int freePort() {
	for (int attempt = 0; attempt < 50; ++attempt) {
		// The kernel picks a free TCP port; it must be free for UDP too.
		int port = 0;
		const int fd = bound(SOCK_STREAM, port);
		if (fd < 0) continue;
		::close(fd);
		if (bindable(SOCK_DGRAM, port) && bindable(SOCK_STREAM, port)) return port;
	}
	return 0;
}

int onFreePort(const std::function<bool(int port)> &start) {
	for (int attempt = 0; attempt < 3; ++attempt)
		if (const int port = freePort(); start(port)) return port;
	return 0;
}

int freePortWithNext() {
	for (int attempt = 0; attempt < 50; ++attempt) {
		const int port = freePort();
		// Port 65536 would wrap to 0 in loopback(), which binds anywhere and would look free.
		if (port > 0 && port < 65535 && bindable(SOCK_STREAM, port + 1)) return port;
	}
	return 0;
}

// mPort must stay declared before mFd: its initializer would otherwise reset the number bound()
// stored.
SilentUdpPort::SilentUdpPort() : mFd(bound(SOCK_DGRAM, mPort)) {}

SilentUdpPort::~SilentUdpPort() {
	if (mFd >= 0) ::close(mFd);
}

RefusingTcpPort::RefusingTcpPort(int port) : mFd(bound(SOCK_STREAM, port)) {}

RefusingTcpPort::~RefusingTcpPort() {
	if (mFd >= 0) ::close(mFd);
}

} // namespace test
