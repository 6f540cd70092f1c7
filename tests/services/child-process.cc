/*
 * Starts a program with fork and exec and follows it through one pid and one cached exit status.
 * running(), wait(), stop() and suspend() first go through reap(), which collects the ended child
 * once and remembers the result. Who owns a port is settled through /proc: the inodes of the
 * sockets bound to it are matched against the descriptors of the process and its descendants.
 */
#include "child-process.hh"

#include "ports.hh"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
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
	// execvp needs a closing null pointer. The array points into argv's strings and is built
	// before the fork, so the child only passes it on.
	args.push_back(nullptr);
	// Close-on-exec drops this descriptor in the child, while its dup2 copies on 1 and 2 lack the
	// flag and survive.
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
	// Once collected, the pid may be reused, so it is not waited for again. A failed fork leaves
	// -1, which waitpid would take as any child of the test.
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
	// Reaping comes before the deadline check, so even a zero timeout reports a process that has
	// already ended.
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
		// /proc is searched only once something answers. The tcp6 table counts too, as a
		// dual-stack IPv6 listener also accepts IPv4 connections.
		if (acceptsConnections(port, host) && holdsSocketOf(port, {"tcp", "tcp6"})) return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	return false;
}

namespace {
// The inodes of the sockets of a table of /proc's net folder whose local address has the port.
void socketInodes(const char *table, int port, std::set<std::string> &inodes) {
	std::ifstream in(table);
	std::string line;
	std::getline(in, line);
	char wanted[8];
	// The tables print ports as four upper-case hex digits: 5060 becomes ":13C4", the end of
	// "0100007F:13C4" for 127.0.0.1.
	std::snprintf(wanted, sizeof wanted, ":%04X", port);
	while (std::getline(in, line)) {
		std::istringstream fields(line);
		std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
		fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
		if (local.size() > 5 && local.compare(local.size() - 5, 5, wanted) == 0) inodes.insert(inode);
	}
}

// The process and those it started, and those they started: a service may hand its sockets to its workers.
std::vector<pid_t> familyOf(pid_t pid) {
	std::multimap<pid_t, pid_t> children;
	DIR *processes = ::opendir("/proc");
	if (!processes) return {pid};
	while (const dirent *entry = ::readdir(processes)) {
		const pid_t child = static_cast<pid_t>(std::atoi(entry->d_name));
		// Entries that are not processes, such as "self", give 0 from atoi.
		if (child <= 0) continue;
		const std::string stat = logText("/proc/" + std::string(entry->d_name) + "/stat");
		// "pid (name) state ppid ...", where the name may hold spaces and parentheses.
		const size_t name = stat.rfind(')');
		if (name == std::string::npos) continue;
		std::istringstream fields(stat.substr(name + 1));
		std::string state;
		pid_t parent = 0;
		if (fields >> state >> parent) children.emplace(parent, child);
	}
	::closedir(processes);
	std::vector<pid_t> family{pid};
	// The list grows while it is walked, so each child added has its own children looked up in
	// turn; an index stays valid when push_back reallocates.
	for (size_t i = 0; i < family.size(); ++i) {
		const auto range = children.equal_range(family[i]);
		for (auto it = range.first; it != range.second; ++it)
			family.push_back(it->second);
	}
	return family;
}

// One of the process's descriptors is a socket of the set.
bool holdsSocket(pid_t pid, const std::set<std::string> &inodes) {
	const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
	DIR *fds = ::opendir(folder.c_str());
	if (!fds) return false;
	bool held = false;
	while (const dirent *entry = ::readdir(fds)) {
		char target[64];
		const ssize_t size = ::readlink((folder + "/" + entry->d_name).c_str(), target, sizeof target - 1);
		if (size <= 0) continue;
		const std::string link(target, static_cast<size_t>(size));
		// For "socket:[12345]", 14 characters long, substr(8, 5) leaves the inode "12345".
		if (link.rfind("socket:[", 0) == 0 && inodes.count(link.substr(8, link.size() - 9)) > 0) {
			held = true;
			break;
		}
	}
	::closedir(fds);
	return held;
}
} // namespace

bool ChildProcess::holdsPort(int port) const {
	return holdsSocketOf(port, {"udp", "tcp", "udp6", "tcp6"});
}

bool ChildProcess::holdsSocketOf(int port, std::initializer_list<const char *> tables) const {
	if (mPid <= 0) return false;
	std::set<std::string> inodes;
	// Read where the process sees its network: a service may run in a network namespace of its own.
	for (const char *table : tables)
		socketInodes(("/proc/" + std::to_string(mPid) + "/net/" + table).c_str(), port, inodes);
	if (inodes.empty()) return false;
	for (const pid_t pid : familyOf(mPid))
		if (holdsSocket(pid, inodes)) return true;
	return false;
}

void ChildProcess::stop() {
	// Reaping first keeps the signals from reaching a pid that no longer belongs to this child.
	if (mPid <= 0 || reap(false)) return;
	::kill(mPid, SIGTERM);
	int status;
	if (!wait(std::chrono::seconds(3), status)) {
		::kill(mPid, SIGKILL);
		// SIGKILL also ends a suspended process, for which SIGTERM stays pending, so this blocking
		// wait can collect it.
		reap(true);
	}
}

void ChildProcess::suspend(bool suspended) {
	if (mPid > 0 && !reap(false)) ::kill(mPid, suspended ? SIGSTOP : SIGCONT);
}

} // namespace test
