#include "udp-relay.hh"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ports.hh"

namespace test {

UdpRelay::UdpRelay(int dropEvery, std::function<void(std::string &packet)> rewrite, int callerPort) :
    mDropEvery(dropEvery), mCallerPort(callerPort), mRewrite(std::move(rewrite)) {
	for (int side = 0; side < 4; ++side)
		mFds[side] = boundUdp("127.0.0.1", mPorts[side]);
	mThread = std::thread([this] { run(); });
}

void UdpRelay::putCallerBehindNat(const char *host) {
	rebind(2, host);
	mCallerBehindNat = true;
}

void UdpRelay::putCalleeBehindNat(const char *host) {
	rebind(3, host);
	mCalleeBehindNat = true;
}

void UdpRelay::rebindCallerNat() {
	rebind(2, nullptr);
}

void UdpRelay::rebind(int nat, const char *host) {
	std::unique_lock<std::mutex> lock(mMutex);
	if (host) mNatHosts[nat - 2] = host;
	mRebind = nat;
	mRebound.wait(lock, [this] { return mRebind < 0; });
}

bool UdpRelay::rebindWanted() {
	std::lock_guard<std::mutex> lock(mMutex);
	if (mRebind < 0) return false;
	::close(mFds[mRebind]);
	mFds[mRebind] = boundUdp(mNatHosts[mRebind - 2].c_str(), mPorts[mRebind]);
	mToNat[mRebind - 2] = 0;
	mRebind = -1;
	mRebound.notify_all();
	return true;
}

UdpRelay::~UdpRelay() {
	mStop = true;
	mThread.join();
	for (int fd : mFds)
		if (fd >= 0) ::close(fd);
}

std::vector<std::string> UdpRelay::firstPackets() const {
	std::lock_guard<std::mutex> lock(mMutex);
	return mKept;
}

void UdpRelay::run() {
	// Each side's peer is learnt from the first packet it sends to the relay (the caller's may be known before).
	sockaddr_in peers[2]{};
	bool known[2] = {false, mCallerPort != 0};
	peers[1].sin_family = AF_INET;
	peers[1].sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	peers[1].sin_port = htons(static_cast<uint16_t>(mCallerPort));
	long counts[2] = {0, 0};
	char packet[2048];
	while (!mStop) {
		pollfd fds[4] = {{mFds[0], POLLIN, 0}, {mFds[1], POLLIN, 0}, {mFds[2], POLLIN, 0}, {mFds[3], POLLIN, 0}};
		const int ready = ::poll(fds, 4, 10);
		// What was polled is not what the sockets are now (a new one may even have the former's number).
		if (rebindWanted()) continue;
		if (mForget.exchange(false)) {
			known[0] = false;
			known[1] = mCallerPort != 0;
			peers[1].sin_port = htons(static_cast<uint16_t>(mCallerPort));
		}
		if (ready <= 0) continue;
		for (int fd = 0; fd < 4; ++fd) {
			if (!(fds[fd].revents & POLLIN)) continue;
			sockaddr_in from{};
			socklen_t size = sizeof from;
			const ssize_t length =
			    ::recvfrom(mFds[fd], packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&from), &size);
			if (length <= 0) continue;
			// The caller's NAT's port is on the callee's side, the callee's NAT's on the caller's.
			const int side = fd == 2 ? 0 : fd == 3 ? 1 : fd;
			if (side == 1 && mCallerSilent) continue;
			peers[side] = from;
			known[side] = true;
			if (fd >= 2) ++mToNat[fd - 2];
			// Sent to the private address of a peer behind a NAT: lost.
			if ((fd == 0 && mCallerBehindNat) || (fd == 1 && mCalleeBehindNat)) continue;
			const int other = 1 - side;
			if (!known[other]) continue;
			if (mDropEvery > 0 && ++counts[side] % mDropEvery == 0) {
				++mDropped;
				continue;
			}
			std::string forwarded(packet, static_cast<size_t>(length));
			if (mRewrite) mRewrite(forwarded);
			const int through = other == 0 && mCallerBehindNat ? 2 : other == 1 && mCalleeBehindNat ? 3 : other;
			::sendto(mFds[through], forwarded.data(), forwarded.size(), 0, reinterpret_cast<sockaddr *>(&peers[other]),
			         sizeof peers[other]);
			++mForwarded;
			std::lock_guard<std::mutex> lock(mMutex);
			if (mKept.size() < 100) mKept.push_back(forwarded);
		}
	}
}

} // namespace test
