#include "ports.hh"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {

namespace {
bool bindable(int type, int port) {
	const int fd = ::socket(AF_INET, type, 0);
	if (fd < 0) return false;
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_port = htons(static_cast<uint16_t>(port));
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
	::close(fd);
	return ok;
}
} // namespace

bool acceptsConnections(int port) {
	const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_port = htons(static_cast<uint16_t>(port));
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
	::close(fd);
	return ok;
}

int freePort() {
	for (int attempt = 0; attempt < 50; ++attempt) {
		// The kernel picks a free TCP port; it must be free for UDP too.
		const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t size = sizeof address;
		::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
		::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
		const int port = ntohs(address.sin_port);
		::close(fd);
		if (bindable(SOCK_DGRAM, port) && bindable(SOCK_STREAM, port)) return port;
	}
	return 0;
}

} // namespace test
