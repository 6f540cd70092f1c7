// A second engine phone in a process of its own, for the tests and benchmarks that need phones in two network
// namespaces: a process's network thread stays in the namespace it was made in. It starts where the program that
// runs it is, registers <user>@test.local at the registrar as a phone at home (home-phone.hh), answers every call,
// and is driven by lines on its input:
//   call <uri>              calls (with video when it has video)
//   hangup                  ends its calls
//   message <uri> <text>    sends a text message
//   quit                    ends it (as does the end of its input)
// (a line it does not know, or a request its core refuses, is answered "refused <line>").
// It tells what happens in lines "peer <nanoseconds of the steady clock> <what>" on its output:
//   ready | failed <why>
//   registered
//   calling                 just before its INVITE leaves
//   call <state number>     each state of its calls (Call::State)
//   message <text>          a message received (line breaks as spaces)
//   log <text>              the engine's records of level message and above
//   heard <share> <time>    when a call ended: the share of its speaker file that carries the tone, and when the
//                           first sound came to the speaker (nanoseconds; 0 when none did)
//   video <frames>          with video, when a call ended: the test-pattern frames its window got in that call
// Usage: engine_test_peer <folder> <user> <registrar uri> <bind address> <traversal> [<STUN server> [video]
// [encryption=zrtp|dtls]] (with video: the test-pattern camera, and its calls' pictures go to a sink that counts
// them; with an encryption, its calls require it).
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>

#include "core/core-impl.hh"
#include "harness.hh"
#include "home-phone.hh"
#include "line-input.hh"
#include "media/audio-devices.hh"
#include "media/ticked-card.hh"
#include "pattern-sink.hh"

using tessaron::Call;
using tessaron::Core;

namespace {
std::mutex gOutput;
volatile std::sig_atomic_t gStopped = 0;

long long nanoseconds(std::chrono::steady_clock::time_point at) {
	return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

void say(const std::string &what) {
	std::string line = what;
	std::replace(line.begin(), line.end(), '\n', ' ');
	std::lock_guard<std::mutex> lock(gOutput);
	std::printf("peer %lld %s\n", nanoseconds(std::chrono::steady_clock::now()), line.c_str());
	std::fflush(stdout);
}

class Logs : public tessaron::LoggingServiceListener {
public:
	void onLogMessageWritten(const std::shared_ptr<tessaron::LoggingService> &,
	                         const std::string &,
	                         tessaron::LogLevel level,
	                         const std::string &message) override {
		if (level >= tessaron::LogLevel::Message) say("log " + message);
	}
};

// Answers every call; says the states of its calls, what its speaker heard (and with video, the frames its window
// got) once one ended, and the messages.
class Phone : public tessaron::CoreListener {
public:
	Phone(std::string folder, test::PatternSink *window) : mFolder(std::move(folder)), mWindow(window) {}
	void onCallStateChanged(const std::shared_ptr<Core> &core,
	                        const std::shared_ptr<Call> &call,
	                        Call::State state,
	                        const std::string &) override {
		say("call " + std::to_string(static_cast<int>(state)));
		if (mWindow && (state == Call::State::IncomingReceived || state == Call::State::OutgoingInit))
			call->setNativeVideoWindowId(static_cast<tessaron::VideoSink *>(mWindow));
		if (state == Call::State::IncomingReceived) call->accept();
		if (state != Call::State::Released) return;
		if (mWindow) {
			say("video " + std::to_string(mWindow->count() - mFramesBefore));
			mFramesBefore = mWindow->count();
		}
		// The speaker's n-th sample is played one frame after the device started plus its position.
		const auto card =
		    std::dynamic_pointer_cast<tessaron::media::TickedCard>(core->impl().audio->card("file:playback"));
		const std::string heard = test::lastSpeakerFile(mFolder);
		const double first = test::firstSound(heard);
		const auto at = card && first >= 0 ? card->startedAt() + std::chrono::milliseconds(20) +
		                                         std::chrono::microseconds(static_cast<long long>(first * 1e6))
		                                   : std::chrono::steady_clock::time_point();
		say("heard " + std::to_string(test::toneShare(heard)) + " " +
		    std::to_string(card && first >= 0 ? nanoseconds(at) : 0));
	}
	void onMessageReceived(const std::shared_ptr<Core> &,
	                       const std::shared_ptr<tessaron::ChatRoom> &,
	                       const std::shared_ptr<tessaron::ChatMessage> &message) override {
		say("message " + message->getUtf8Text());
	}

private:
	std::string mFolder;
	test::PatternSink *mWindow;
	size_t mFramesBefore = 0;
};

// Runs one line of the input; false for a line it does not know or a request the core refused.
bool run(Core &core, const std::string &line, bool video) {
	const size_t space = line.find(' ');
	const std::string command = line.substr(0, space);
	const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
	if (command == "call") {
		say("calling");
		auto params = core.createCallParams(nullptr);
		auto address = tessaron::Factory::get()->createAddress(rest);
		if (!params || !address) return false;
		params->enableVideo(video);
		return core.inviteAddressWithParams(address, params) != nullptr;
	}
	if (command == "hangup") {
		core.terminateAllCalls();
		return true;
	}
	if (command == "message") {
		const size_t split = rest.find(' ');
		auto params = core.createConferenceParams(nullptr);
		params->enableChat(true);
		auto room = core.createChatRoom(params, {tessaron::Factory::get()->createAddress(rest.substr(0, split))});
		if (!room || split == std::string::npos) return false;
		room->createMessageFromUtf8(rest.substr(split + 1))->send();
		return true;
	}
	return false;
}
} // namespace

int main(int argc, char **argv) {
	test::Traversal traversal;
	if (argc < 6 || !test::traversalFromText(argv[5], traversal)) {
		std::fprintf(stderr,
		             "usage: %s <folder> <user> <registrar uri> <bind address> "
		             "none|stun|relay|stored-key|ice|ice-relay [<STUN server> [video] [encryption=zrtp|dtls]]\n",
		             argv[0]);
		return 2;
	}
	const std::string folder = argv[1], user = argv[2];
	bool video = false;
	std::string sipLines;
	for (int i = 7; i < argc; ++i) {
		const std::string flag = argv[i];
		if (flag == "video") video = true;
		if (flag.rfind("encryption=", 0) == 0)
			sipLines = "media_encryption=" + flag.substr(11) + "\nmedia_encryption_mandatory=1\n";
	}
	// Stopped from outside, it still removes its core's folder.
	std::signal(SIGTERM, [](int) { gStopped = 1; });
	auto logs = std::make_shared<Logs>();
	tessaron::LoggingService::get()->addListener(logs);
	// Before the core: its calls hand frames to it until the core goes.
	test::PatternSink window;
	test::TestCore core(test::homePhoneConfig(folder, argv[4], user, traversal, sipLines, video));
	auto phone = std::make_shared<Phone>(folder, video ? &window : nullptr);
	core->addListener(phone);
	if (core->start() != 0) {
		say("failed the core did not start");
		return 1;
	}
	auto account = test::addHomeAccount(*core.core(), user, argv[3], argc > 6 ? argv[6] : "", traversal);
	if (!account) {
		say("failed the account was refused");
		return 1;
	}
	say("ready");
	bool registered = false;
	test::LineInput input(STDIN_FILENO);
	for (bool running = true; running && !gStopped;) {
		core->iterate();
		if (!registered && account->getState() == tessaron::RegistrationState::Ok) {
			registered = true;
			say("registered");
		}
		pollfd fds[] = {{STDIN_FILENO, POLLIN, 0}, {core->getWakeUpFd(), POLLIN, 0}};
		const int next = core->getNextTimerDelayMs();
		if (::poll(fds, 2, next >= 0 ? std::min(next, 10) : 10) <= 0 || !(fds[0].revents & (POLLIN | POLLHUP)))
			continue;
		if (!input.read()) break;
		for (auto line = input.next(); running && line; line = input.next()) {
			if (*line == "quit")
				running = false;
			else if (!run(*core.core(), *line, video))
				say("refused " + *line);
		}
	}
	tessaron::LoggingService::get()->removeListener(logs);
	return 0;
}
