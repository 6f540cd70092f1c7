#include "child-process.hh"

#include "ports.hh"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace test {

std::string logText(const std::string &path) {
	std::ifstream in(path);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

ChildProcess::ChildProcess(const std::vector<std::string> &argv, const std::string &logPath, int input) {
	std::vector<char *> args;
	for (const auto &arg : argv)
		args.push_back(const_cast<char *>(arg.c_str()));
	args.push_back(nullptr);
	const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	mPid = ::fork();
	if (mPid == 0) {
		::prctl(PR_SET_PDEATHSIG, SIGTERM);
		if (log >= 0) {
			::dup2(log, 1);
			::dup2(log, 2);
		}
		const int in = input >= 0 ? input : ::open("/dev/null", O_RDONLY);
		if (in >= 0) ::dup2(in, 0);
		::execvp(args[0], args.data());
		::_exit(127);
	}
	if (log >= 0) ::close(log);
}

ChildProcess::~ChildProcess() {
	stop();
}

bool ChildProcess::reap(bool block) {
	if (mPid <= 0 || mExited) return mExited;
	int status = 0;
	const pid_t done = ::waitpid(mPid, &status, block ? 0 : WNOHANG);
	if (done != mPid) return false;
	mExited = true;
	mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return true;
}

bool ChildProcess::running() {
	return mPid > 0 && !reap(false);
}

bool ChildProcess::wait(std::chrono::milliseconds timeout, int &status) {
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (!reap(false)) {
		if (mPid <= 0 || std::chrono::steady_clock::now() >= deadline) return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	status = mStatus;
	return true;
}

bool ChildProcess::waitUntilListening(int port, std::chrono::milliseconds timeout, const char *host) {
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (std::chrono::steady_clock::now() < deadline && running()) {
		if (acceptsConnections(port, host)) return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	return false;
}

void ChildProcess::stop() {
	if (mPid <= 0 || reap(false)) return;
	::kill(mPid, SIGTERM);
	int status;
	if (!wait(std::chrono::seconds(3), status)) {
		::kill(mPid, SIGKILL);
		reap(true);
	}
}

void ChildProcess::suspend(bool suspended) {
	if (mPid > 0 && !reap(false)) ::kill(mPid, suspended ? SIGSTOP : SIGCONT);
}

} // namespace test
