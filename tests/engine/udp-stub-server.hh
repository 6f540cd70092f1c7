// A UDP server of the engine's tests on a loopback port of its own: a thread hands each datagram to a handler,
// which may answer its sender; it stops when the object goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct sockaddr_in;

namespace test {

class UdpStubServer {
public:
	using Reply = std::function<void(const std::vector<uint8_t> &packet)>;
	using Handler = std::function<void(const std::vector<uint8_t> &packet, const Reply &reply)>;

	explicit UdpStubServer(Handler handler);
	~UdpStubServer();
	UdpStubServer(const UdpStubServer &) = delete;
	UdpStubServer &operator=(const UdpStubServer &) = delete;

	// 0 when no port could be bound.
	int port() const {
		return mPort;
	}
	// To whoever sent the last datagram, from any thread (nothing before the first).
	void sendToLast(const std::vector<uint8_t> &packet);
	// To a loopback port, from any thread.
	void sendTo(int port, const std::vector<uint8_t> &packet);

private:
	void serve();

	Handler mHandler;
	int mFd = -1;
	int mPort = 0;
	std::mutex mMutex;
	// The sender of the last datagram (a sockaddr_in: the socket headers stay out of the tests that include this).
	std::unique_ptr<sockaddr_in> mLast;
	bool mHaveLast = false;
	std::atomic<bool> mStop{false};
	std::thread mThread;
};

} // namespace test
