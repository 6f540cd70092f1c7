// A program the tests run beside themselves (a server, a scripted peer): started with its output in a file,
// stopped (SIGTERM, then SIGKILL) when the object goes, and killed with the test if the test dies.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test {

class ChildProcess {
public:
	// argv[0] is looked up in PATH; stdout and stderr go to logPath.
	ChildProcess(const std::vector<std::string> &argv, const std::string &logPath);
	~ChildProcess();
	ChildProcess(const ChildProcess &) = delete;
	ChildProcess &operator=(const ChildProcess &) = delete;

	bool running();
	// The exit status once it ended (-1 for a signal); waits at most timeout.
	bool wait(std::chrono::milliseconds timeout, int &status);
	void stop();
	pid_t pid() const {
		return mPid;
	}

private:
	bool reap(bool block);

	pid_t mPid = -1;
	bool mExited = false;
	int mStatus = -1;
};

} // namespace test
