// Two cores calling each other with video through the registrar, iterated the way the application does. Prints:
// the CPU of the video of a call (process time during a video call, minus the same during an audio-only call,
// with the idle cores as a further reference), and the glass-to-glass delay: pattern frame n is captured at the
// caller (a reader of the shared capture notes the time) and decoded at the callee (its window's sink notes the
// time and reads n back from the picture). The reference is the same encoder and decoder on one thread without
// the network: its CPU per second of video and its capture-to-decoded delay. --short: calls of 2 s.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <tessaron/tessaron.hh>
#include <tessaron/video-frame.hh>

#include "common/process-clock.hh"
#include "common/short-mode.hh"
#include "core/core-impl.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "video/pattern-source.hh"
#include "video/test-pattern.hh"
#include "video/vp8-codec.hh"

using bench::Clock;
using bench::cpuSeconds;
using bench::since;
using tessaron::Call;
using tessaron::Core;

namespace {
// How long each part measures.
struct Lengths {
	int callSeconds;
	int idleSeconds;
	int settleSeconds;
};
constexpr Lengths kFull{20, 10, 3};
constexpr Lengths kShort{2, 1, 1};
// The run's, set once at the start.
Lengths lengths = kFull;

// The times pattern frames were captured or decoded (the engine's steady clock, ms), by frame number.
class FrameTimes : public tessaron::VideoSink, public tessaron::video::VideoSource::Reader {
public:
	void onVideoFrame(const tessaron::VideoFrame &frame) override {
		note(frame, tessaron::video::steadyMs());
	}
	// The capture time given with the picture: the readers attached before this one (the call's encoder) have
	// already had it.
	void onPicture(tessaron::video::I420Image &picture, int64_t capturedMs) override {
		note(picture.frame(capturedMs), capturedMs);
	}
	// Milliseconds from each frame noted here to the same frame noted in `later`.
	std::vector<double> delaysTo(const FrameTimes &later) const {
		std::scoped_lock lock(mMutex, later.mMutex);
		std::vector<double> delays;
		for (const auto &[counter, at] : later.mTimes) {
			const auto found = mTimes.find(counter);
			if (found != mTimes.end()) delays.push_back(static_cast<double>(at - found->second));
		}
		return delays;
	}
	void clear() {
		std::lock_guard<std::mutex> lock(mMutex);
		mTimes.clear();
	}

private:
	void note(const tessaron::VideoFrame &frame, int64_t atMs) {
		const auto counter = tessaron::video::TestPattern::counterOf(frame);
		std::lock_guard<std::mutex> lock(mMutex);
		if (counter) mTimes.emplace(*counter, atMs);
	}

	mutable std::mutex mMutex;
	std::map<uint32_t, int64_t> mTimes;
};

class Listener : public tessaron::CoreListener {
public:
	void onCallStateChanged(const std::shared_ptr<Core> &,
	                        const std::shared_ptr<Call> &call,
	                        Call::State state,
	                        const std::string &) override {
		if (state == Call::State::IncomingReceived) {
			if (sink) call->setNativeVideoWindowId(static_cast<tessaron::VideoSink *>(sink));
			call->accept();
		}
		if (state == Call::State::StreamsRunning) running = call;
		if (state == Call::State::Released) ++released;
	}
	std::shared_ptr<Call> running;
	int released = 0;
	tessaron::VideoSink *sink = nullptr;
};

struct Phone {
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<Listener> listener = std::make_shared<Listener>();
	Core *get() const {
		return core->core().get();
	}
};

std::unique_ptr<Phone> phone(const std::string &user, const test::Kamailio &registrar) {
	auto phone = std::make_unique<Phone>();
	phone->core = std::make_unique<test::TestCore>(
	    "[sound]\ndisable_ringing=1\ntone_indications=0\n[video]\ncapture=1\ndisplay=1\ndevice=Test pattern\n");
	phone->get()->addListener(phone->listener);
	phone->get()->start();
	auto account = test::addAccount(*phone->get(), user, registrar.uri(), test::Kamailio::password(user));
	test::waitFor(
	    {phone->get()}, [&] { return account->getState() == tessaron::RegistrationState::Ok; },
	    std::chrono::seconds(10));
	return phone;
}

void print(const char *what, std::vector<double> values, const char *unit) {
	if (values.empty()) {
		std::printf("  %-52s none measured\n", what);
		return;
	}
	std::sort(values.begin(), values.end());
	std::printf("  %-52s min %7.1f  median %7.1f  p95 %7.1f  max %7.1f %s  (%zu frames)\n", what, values.front(),
	            values[values.size() / 2], values[values.size() * 95 / 100], values.back(), unit, values.size());
}

// Process CPU, as a share of one core, while the cores run a call (or none) for `seconds`.
double cpuDuring(Phone &alice, Phone &bob, int seconds) {
	const double cpu = cpuSeconds();
	const auto start = Clock::now();
	test::waitFor(
	    {alice.get(), bob.get()}, [&] { return since(start) >= seconds; }, std::chrono::seconds(seconds + 5));
	return (cpuSeconds() - cpu) / since(start);
}

// A call from alice to bob, with video or not: the CPU share over the call, and the glass-to-glass delays.
double call(Phone &alice, Phone &bob, bool video, std::vector<double> *delays) {
	FrameTimes captured, decoded;
	bob.listener->sink = &decoded;
	alice.listener->running.reset();
	bob.listener->running.reset();
	auto params = alice.get()->createCallParams(nullptr);
	params->enableVideo(video);
	auto placed =
	    alice.get()->inviteAddressWithParams(tessaron::Factory::get()->createAddress("sip:bob@test.local"), params);
	test::waitFor(
	    {alice.get(), bob.get()}, [&] { return alice.listener->running && bob.listener->running; },
	    std::chrono::seconds(10));
	// The capture the call sends, read beside it.
	std::string error;
	auto camera = alice.get()->impl().videoDevices.camera("Test pattern", error);
	camera->attach(&captured, error);
	cpuDuring(alice, bob, lengths.settleSeconds);
	decoded.clear();
	const double rate = cpuDuring(alice, bob, lengths.callSeconds);
	camera->detach(&captured);
	if (delays) *delays = captured.delaysTo(decoded);
	const int released = alice.listener->released;
	placed->terminate();
	test::waitFor({alice.get(), bob.get()}, [&] { return alice.listener->released > released; });
	bob.listener->sink = nullptr;
	return rate;
}

// The reference: the pattern encoded and decoded on one thread at the call's size, rate and bit rate, paced
// like the capture. Returns the CPU share; `delays` gets capture to decoded for each frame.
double encoderAndDecoderAlone(std::vector<double> &delays) {
	using namespace tessaron::video;
	std::string error;
	auto encoder = Vp8Encoder::create(640, 480, 25, 1000, error);
	auto decoder = Vp8Decoder::create(error);
	I420Image image(640, 480);
	FrameTimes captured, decoded;
	const double cpu = cpuSeconds();
	const auto start = Clock::now();
	const int frames = 25 * lengths.callSeconds;
	for (int n = 0; n < frames; ++n) {
		std::this_thread::sleep_until(start + std::chrono::milliseconds(40 * n));
		TestPattern::draw(image, static_cast<uint32_t>(n));
		const int64_t now = tessaron::video::steadyMs();
		captured.onPicture(image, now);
		auto show = [&](const tessaron::VideoFrame &frame) { decoded.onVideoFrame(frame); };
		auto decode = [&](const uint8_t *data, size_t size, bool) { decoder->decode(data, size, now, show); };
		encoder->encode(image, now, n == 0, decode);
	}
	const double rate = (cpuSeconds() - cpu) / since(start);
	delays = captured.delaysTo(decoded);
	return rate;
}
} // namespace

int main(int argc, char *argv[]) {
	if (bench::shortMode(argc, argv)) lengths = kShort;
	test::TempDir services;
	test::Kamailio registrar(services.path());
	if (!registrar.isRunning()) {
		std::fprintf(stderr, "the registrar did not start:\n%s\n", registrar.log().c_str());
		return 1;
	}
	std::printf("One-to-one calls of %d s between two cores through the registrar on loopback: VP8, 640x480, 25 "
	            "frames a second, test-pattern camera at both ends\n",
	            lengths.callSeconds);
	std::vector<double> aloneDelays;
	const double alone = encoderAndDecoderAlone(aloneDelays);

	auto alice = phone("alice", registrar);
	auto bob = phone("bob", registrar);
	const double idle = cpuDuring(*alice, *bob, lengths.idleSeconds);
	const double audio = call(*alice, *bob, false, nullptr);
	std::vector<double> delays;
	const double video = call(*alice, *bob, true, &delays);

	std::printf("  %-52s %7.1f %% of one core\n", "CPU, the two cores idle (reference)", idle * 100);
	std::printf("  %-52s %7.1f %% of one core\n", "CPU, the two cores in an audio-only call (reference)", audio * 100);
	std::printf("  %-52s %7.1f %% of one core\n", "CPU, the two cores in a video call", video * 100);
	std::printf("  %-52s %7.1f %% of one core (%.1f %% each end)\n", "CPU of the video (video call - audio call)",
	            (video - audio) * 100, (video - audio) * 50);
	std::printf("  %-52s %7.1f %% of one core\n", "CPU, one encoder + one decoder alone (reference)", alone * 100);
	print("glass to glass, capture to decoded at the peer", delays, "ms");
	print("capture to decoded, encoder + decoder alone (reference)", aloneDelays, "ms");
	std::printf("Goals: the video of a call (encode plus decode at each end) under 25 %% of one core, glass to glass "
	            "under 150 ms.\n");
	return 0;
}
