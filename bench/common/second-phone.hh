// The second phone of the benchmarks: bob's engine core in a process of its own, forked before the benchmark starts
// any thread, that answers every call, and calls or sends bursts of text messages when asked; one that films sends
// the test pattern in its calls. Its work and memory are not the benchmark's.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "line-input.hh"

namespace bench {

class SecondPhone {
public:
	// Forks the phone and waits for its core; null when it did not start. Before any thread of this process.
	static std::unique_ptr<SecondPhone> start(bool filming = false);
	// Asks it to end and waits for it.
	~SecondPhone();

	// bob's address, "sip:bob@127.0.0.1:<port>".
	const std::string &address() const {
		return mAddress;
	}
	// Calls `target`, which answers or not.
	void call(const std::string &target);
	// Ends its calls: one still ringing is a missed call for the one called.
	void hangUp();
	// Starts sending `count` text messages ("burst <n>") to `target`, as fast as they go.
	void burst(const std::string &target, int count);
	// Once the last message of the burst has left, the time it left (the steady clock is the same in both
	// processes); nothing when the phone did not answer within a minute.
	std::optional<std::chrono::steady_clock::time_point> lastSent();

private:
	SecondPhone(pid_t pid, int toPhone, int fromPhone, std::string address);
	// The phone's next line; empty after 60 s without one or when it ended.
	std::string readLine();

	pid_t mPid;
	int mToPhone;
	int mFromPhone;
	test::LineInput mFromPhoneLines;
	std::string mAddress;
};

} // namespace bench
