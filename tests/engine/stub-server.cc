#include "stub-server.hh"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test-paths.hh"

namespace test {

StubServer::StubServer(const std::string &script, const std::vector<std::string> &arguments) {
	// Debian's own interpreter, started at once: a "python3" found first on the path may be a version manager's
	// script that takes seconds to hand over on a loaded machine.
	std::vector<std::string> words{"/usr/bin/python3", std::string(TESTS_SOURCE_DIR) + "/fixtures/" + script};
	words.insert(words.end(), arguments.begin(), arguments.end());
	std::vector<char *> argv;
	for (auto &word : words)
		argv.push_back(word.data());
	argv.push_back(nullptr);

	int pipeFds[2];
	if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
	mPid = ::fork();
	if (mPid == 0) {
		::dup2(pipeFds[1], STDOUT_FILENO);
		::prctl(PR_SET_PDEATHSIG, SIGTERM);
		::execv(argv[0], argv.data());
		::_exit(127);
	}
	::close(pipeFds[1]);
	mOutput = pipeFds[0];
	if (mPid < 0) return;

	// The first line is the port, written once the server listens. A loaded machine may take long to start the
	// interpreter: the wait ends with that line, the end of the server, or a minute, and a signal does not end it.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	std::string line;
	while (line.find('\n') == std::string::npos) {
		const auto left =
		    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
		if (left.count() <= 0) {
			std::fprintf(stderr, "stub server %s: no port within a minute\n", script.c_str());
			break;
		}
		pollfd readable{mOutput, POLLIN, 0};
		const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
		if (ready < 0 && errno != EINTR) break;
		if (ready <= 0) continue;
		char buffer[64];
		const ssize_t n = ::read(mOutput, buffer, sizeof buffer);
		if (n < 0 && errno == EINTR) continue;
		if (n <= 0) {
			std::fprintf(stderr, "stub server %s ended before telling its port\n", script.c_str());
			break;
		}
		line.append(buffer, static_cast<size_t>(n));
	}
	mPort = std::atoi(line.c_str());
}

StubServer::~StubServer() {
	if (mPid > 0) {
		::kill(mPid, SIGTERM);
		::waitpid(mPid, nullptr, 0);
	}
	if (mOutput >= 0) ::close(mOutput);
}

std::string StubServer::url(const std::string &path, const std::string &scheme) const {
	return scheme + "://127.0.0.1:" + std::to_string(mPort) + path;
}

} // namespace test
