// The second phone of the message burst: bob's engine core in a process of its own, forked before the benchmark
// starts any thread, that sends bursts of text messages when asked. Its work and memory are not the benchmark's.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace bench {

class Sender {
public:
	// Forks the sender and waits for its core; null when it did not start. Before any thread of this process.
	static std::unique_ptr<Sender> start();
	// Asks it to end and waits for it.
	~Sender();

	// bob's address, "sip:bob@127.0.0.1:<port>".
	const std::string &address() const {
		return mAddress;
	}
	// Starts sending `count` text messages ("burst <n>") to `target`, as fast as they go.
	void burst(const std::string &target, int count);
	// Once the last message of the burst has left, the time it left (the steady clock is the same in both
	// processes); nothing when the sender did not answer within a minute.
	std::optional<std::chrono::steady_clock::time_point> lastSent();

private:
	Sender(pid_t pid, int toSender, int fromSender, std::string address);
	// The sender's next line; empty after 60 s without one or when it ended.
	std::string readLine();

	pid_t mPid;
	int mToSender;
	int mFromSender;
	std::string mAddress;
	std::string mPending;
};

} // namespace bench
