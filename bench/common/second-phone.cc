/*
 * Forks a child process that runs bob's core and drives it through two pipes, one line of text per
 * message. The parent's methods write commands to the first pipe; the child reads them between
 * turns of its core and handles them in order. Only its start-up result and the end of a burst are
 * answered on the second pipe, so the parent's reads must follow that same order.
 */
#include "second-phone.hh"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "cores.hh"
#include "ports.hh"

namespace bench {
namespace {
using Clock = std::chrono::steady_clock;

// A pipe may take only part of the text, so the rest is written in further turns; an error ends
// the writing without telling the caller.
void writeLine(int fd, const std::string &line) {
	const std::string text = line + "\n";
	size_t written = 0;
	while (written < text.size()) {
		const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
		if (n <= 0) return;
		written += size_t(n);
	}
}

// The phone's process: "burst <count> <target>" sends and answers the time of the last message (nanoseconds of the
// steady clock); "call <target>" calls (with video when it films); "hangup" ends its calls; "quit" or the end of its
// input ends it. The core turns every 5 ms in between.
void serve(int in, int out, int port, bool filming) {
	Folder folder;
	auto core = makeCore(folder, "sip:bob@127.0.0.1:" + std::to_string(port), port, filming);
	writeLine(out, core ? "ready" : "failed");
	if (!core) return;
	core->addListener(std::make_shared<Answerer>());
	test::LineInput input(in);
	for (bool running = true; running;) {
		core->iterate();
		pollfd ready{in, POLLIN, 0};
		// A timeout or a failed poll goes back to turn the core, so calls progress while no
		// command comes.
		if (::poll(&ready, 1, 5) <= 0) continue;
		if (!input.read()) break;
		// One read may bring several commands, and poll would not report those already taken from
		// the pipe.
		for (auto next = input.next(); running && next; next = input.next()) {
			const std::string &line = *next;
			int count = 0;
			char target[256] = {};
			if (std::sscanf(line.c_str(), "call %255s", target) == 1) {
				auto params = core->createCallParams(nullptr);
				params->enableVideo(filming);
				core->inviteAddressWithParams(tessaron::Factory::get()->createAddress(target), params);
				continue;
			}
			if (line == "hangup") {
				core->terminateAllCalls();
				continue;
			}
			// Whatever is not a complete burst command ends the phone, "quit" included.
			if (std::sscanf(line.c_str(), "burst %d %255s", &count, target) != 2) {
				running = false;
				break;
			}
			auto room = roomWith(*core, target);
			for (int i = 0; i < count; ++i) {
				room->createMessageFromUtf8("burst " + std::to_string(i))->send();
				// Turns the core during a long burst: with 50 messages, after those numbered 0, 20
				// and 40.
				if (i % 20 == 0) core->iterate();
			}
			const auto last = Clock::now().time_since_epoch();
			writeLine(out, std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(last).count()));
		}
	}
	core->stop();
}
} // namespace

std::unique_ptr<SecondPhone> SecondPhone::start(bool filming) {
	int toPhone[2], fromPhone[2];
	if (::pipe(toPhone) != 0 || ::pipe(fromPhone) != 0) return nullptr;
	// Chosen before the fork, so that the child's core and the parent's address use the same port.
	const int port = test::freePort();
	const pid_t pid = ::fork();
	if (pid < 0) return nullptr;
	if (pid == 0) {
		::close(toPhone[1]);
		::close(fromPhone[0]);
		serve(toPhone[0], fromPhone[1], port, filming);
		// The parent's exit handlers are not the child's.
		::_exit(0);
	}
	::close(toPhone[0]);
	::close(fromPhone[1]);
	std::unique_ptr<SecondPhone> phone(
	    new SecondPhone(pid, toPhone[1], fromPhone[0], "sip:bob@127.0.0.1:" + std::to_string(port)));
	if (phone->readLine() != "ready") return nullptr;
	return phone;
}

SecondPhone::SecondPhone(pid_t pid, int toPhone, int fromPhone, std::string address) :
    mPid(pid), mToPhone(toPhone), mFromPhone(fromPhone), mFromPhoneLines(fromPhone), mAddress(std::move(address)) {}

SecondPhone::~SecondPhone() {
	writeLine(mToPhone, "quit");
	::close(mToPhone);
	::close(mFromPhone);
	int status = 0;
	::waitpid(mPid, &status, 0);
}

std::string SecondPhone::readLine() {
	return mFromPhoneLines.wait(60000).value_or("");
}

void SecondPhone::call(const std::string &target) {
	writeLine(mToPhone, "call " + target);
}

void SecondPhone::hangUp() {
	writeLine(mToPhone, "hangup");
}

// Returns at once. Each burst, even of 0 messages, leaves one answer, to be taken by one
// lastSent() before the next burst's.
void SecondPhone::burst(const std::string &target, int count) {
	writeLine(mToPhone, "burst " + std::to_string(count) + " " + target);
}

std::optional<std::chrono::steady_clock::time_point> SecondPhone::lastSent() {
	const std::string line = readLine();
	if (line.empty()) return std::nullopt;
	return Clock::time_point(std::chrono::nanoseconds(std::stoll(line)));
}

} // namespace bench
