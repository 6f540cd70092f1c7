/*
 * Binds the socket and learns its port before the thread starts, so the port can be read as soon
 * as the object exists. The thread then polls, receives and calls the handler until told to stop.
 * The mutex covers the last sender and is free while the handler runs, so a handler may itself
 * call sendToLast.
 */
#include "udp-stub-server.hh"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {

UdpStubServer::UdpStubServer(Handler handler) : mHandler(std::move(handler)), mLast(std::make_unique<sockaddr_in>()) {
	mFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof address;
	// The port in the address is still 0, so the kernel picks a free one and getsockname reads it
	// back.
	if (::bind(mFd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
	    ::getsockname(mFd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
		mPort = ntohs(address.sin_port);
	mThread = std::thread([this] { serve(); });
}

UdpStubServer::~UdpStubServer() {
	mStop = true;
	// Joined before the close, as the thread uses the descriptor until it ends.
	mThread.join();
	::close(mFd);
}

void UdpStubServer::sendToLast(const std::vector<uint8_t> &packet) {
	std::lock_guard<std::mutex> lock(mMutex);
	if (mHaveLast)
		::sendto(mFd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr *>(mLast.get()), sizeof *mLast);
}

void UdpStubServer::sendTo(int port, const std::vector<uint8_t> &packet) {
	sockaddr_in to{};
	to.sin_family = AF_INET;
	to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	to.sin_port = htons(static_cast<uint16_t>(port));
	::sendto(mFd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
}

void UdpStubServer::serve() {
	while (!mStop) {
		pollfd ready{mFd, POLLIN, 0};
		// The 20 ms limit lets the loop see mStop even when nothing arrives.
		if (::poll(&ready, 1, 20) <= 0) continue;
		uint8_t packet[2048];
		sockaddr_in from{};
		socklen_t length = sizeof from;
		const ssize_t got = ::recvfrom(mFd, packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&from), &length);
		if (got < 0) continue;
		{
			std::lock_guard<std::mutex> lock(mMutex);
			*mLast = from;
			mHaveLast = true;
		}
		// The reply refers to this iteration's locals, so it may be called only until the handler
		// returns.
		mHandler(std::vector<uint8_t>(packet, packet + got), [&](const std::vector<uint8_t> &answer) {
			::sendto(mFd, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr *>(&from), length);
		});
	}
}

} // namespace test
