/*
 * Runs the peer program as a child process, writing commands to its standard input through a pipe
 * and reading what it says from the log file that takes its output. The constructor makes the pipe
 * and the process, send() writes lines, and said() parses the part of the log not yet read, which
 * find() searches. When the pipe cannot be made the object stays without a process, and its
 * methods then do nothing or find nothing.
 */
#include "engine-peer.hh"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace test {

EnginePeer::EnginePeer(const std::string &user,
                       const std::string &registrarUri,
                       const std::string &bindAddress,
                       Traversal traversal,
                       const std::string &stunServer,
                       bool video,
                       const std::string &encryption) {
	int input[2];
	if (::pipe2(input, O_CLOEXEC) != 0) return;
	// A peer gone early must not end the test with SIGPIPE.
	std::signal(SIGPIPE, SIG_IGN);
	mInput = input[1];
	std::vector<std::string> arguments{TEST_ENGINE_PEER_PROGRAM, mFiles.path(), user, registrarUri, bindAddress,
	                                   traversalText(traversal), stunServer};
	if (video) arguments.push_back("video");
	if (!encryption.empty()) arguments.push_back("encryption=" + encryption);
	mProcess = std::make_unique<ChildProcess>(arguments, mFiles.file("peer.log"), input[0]);
	::close(input[0]);
}

EnginePeer::~EnginePeer() {
	// The end of the input follows the "quit", and the wait is bounded, so a peer that is stuck
	// delays the test by five seconds at most.
	send("quit");
	if (mInput >= 0) ::close(mInput);
	int status = 0;
	if (mProcess) mProcess->wait(std::chrono::seconds(5), status);
}

void EnginePeer::send(const std::string &line) {
	const std::string text = line + "\n";
	for (size_t written = 0; mInput >= 0 && written < text.size();) {
		const ssize_t n = ::write(mInput, text.data() + written, text.size() - written);
		if (n <= 0) return;
		written += size_t(n);
	}
}

const std::vector<EnginePeer::Said> &EnginePeer::said() {
	// Only lines ended by a newline are consumed: a half-written last line stays for the next
	// call.
	const std::string text = logText(mFiles.file("peer.log"));
	for (size_t end; (end = text.find('\n', mRead)) != std::string::npos; mRead = end + 1) {
		const std::string line = text.substr(mRead, end - mRead);
		long long at = 0;
		int length = 0;
		// From "peer 1500 ringing", at becomes 1500 and length 10, leaving "ringing". %n does not
		// count in the result, so a length still 0 shows that the scan stopped early.
		if (std::sscanf(line.c_str(), "peer %lld %n", &at, &length) != 1 || length == 0) continue;
		mSaid.push_back({std::chrono::steady_clock::time_point(std::chrono::nanoseconds(at)), line.substr(length)});
	}
	return mSaid;
}

int EnginePeer::find(const std::string &what, size_t from) {
	const auto &lines = said();
	for (size_t i = from; i < lines.size(); ++i)
		if (lines[i].what.rfind(what, 0) == 0) return static_cast<int>(i);
	return -1;
}

std::string EnginePeer::log() const {
	return "the peer's output:\n" + logText(mFiles.file("peer.log"));
}

} // namespace test
