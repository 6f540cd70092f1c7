// A program the tests run beside themselves (a server, a scripted peer): started with its output in a file,
// stopped (SIGTERM, then SIGKILL) when the object goes, and killed with the test if the test dies.
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test {

// The text a process wrote into its log file ("" when there is none).
std::string logText(const std::string &path);

// How long a service (or the files it needs) may take to start on a loaded machine. It only bounds waits that end
// as soon as the service is ready or has ended, so it is long.
constexpr std::chrono::seconds kServiceStart{120};

class ChildProcess {
public:
	// argv[0] is looked up in PATH; stdout and stderr go to logPath; its input is the descriptor `input` (the
	// read end of a pipe the caller writes to), or nothing.
	ChildProcess(const std::vector<std::string> &argv, const std::string &logPath, int input = -1);
	~ChildProcess();
	ChildProcess(const ChildProcess &) = delete;
	ChildProcess &operator=(const ChildProcess &) = delete;

	bool running();
	pid_t pid() const {
		return mPid;
	}
	// The exit status once it ended (-1 for a signal); waits at most timeout.
	bool wait(std::chrono::milliseconds timeout, int &status);
	void stop();
	// Stops it where it is (SIGSTOP: it answers nothing, holds its sockets and says nothing), or lets it go on.
	void suspend(bool suspended);
	// Waits until it, or a process it started, accepts TCP connections on the port of host (the loopback address);
	// false when it ended or timeout passed. Another process may have taken the port it was given meanwhile: its
	// listener does not count.
	bool
	waitUntilListening(int port, std::chrono::milliseconds timeout = kServiceStart, const char *host = "127.0.0.1");
	// It, or a process it started, holds a UDP or TCP socket bound to the port (another process may hold one the
	// port was free for).
	bool holdsPort(int port) const;

private:
	bool reap(bool block);
	// It, or a process it started, holds a socket bound to the port of one of its network's tables ("tcp", "udp6"...).
	bool holdsSocketOf(int port, std::initializer_list<const char *> tables) const;

	pid_t mPid = -1;
	bool mExited = false;
	int mStatus = -1;
};

} // namespace test
