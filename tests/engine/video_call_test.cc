// Video calls: two cores registered at the registrar, both with video on, call each other with the test-pattern
// camera, in each codec (VP8 when both carry it, H.264 when one side enables only H.264). The callee's window
// gets the caller's frames decoded, in order and nearly all of them, the caller's preview shows the same capture,
// the statistics describe the stream; a picture loss reported by the callee gets a key frame from the caller; an
// audio call takes video on and off by re-INVITEs; a callee without video, or without a video codec enabled,
// refuses the video line and the call goes on with audio, and so does one with no video port free; video has
// ports of its own beside a single audio port; encrypted calls carry their video in SRTP and a lost
// packet comes back by NACK; the camera goes off and on again by re-INVITEs on the same video line; a stopped
// core stops its preview; the caller shares its screen, then a window that goes away. A recorded video call keeps
// the pictures received beside its sound, in its codec, as a standard tool reads them, and the player shows
// them again in order and in the pattern's colours, paced by the sound, also after a seek.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>
#include <tessaron/video-frame.hh>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "call/call-impl.hh"
#include "core/core-impl.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "pattern-sink.hh"
#include "ports.hh"

// Last: Xlib's macros clash with the names of the headers above.
#include <X11/Xlib.h>

using tessaron::Call;
using tessaron::Core;
using State = tessaron::Call::State;

namespace {
using test::PatternSink;

class Events : public tessaron::CoreListener {
public:
	void onCallStateChanged(const std::shared_ptr<Core> &,
	                        const std::shared_ptr<Call> &call,
	                        State state,
	                        const std::string &) override {
		calls[call.get()] = state;
		last = call;
		if (state == State::IncomingReceived) {
			if (sink) call->setNativeVideoWindowId(static_cast<tessaron::VideoSink *>(sink));
			call->accept();
		}
	}
	State state(const std::shared_ptr<Call> &call) const {
		const auto found = calls.find(call.get());
		return found == calls.end() ? State::Idle : found->second;
	}
	std::map<Call *, State> calls;
	std::shared_ptr<Call> last;
	PatternSink *sink = nullptr;
};

struct Phone {
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<Events> events = std::make_shared<Events>();
	std::shared_ptr<tessaron::Account> account;
	Core *get() const {
		return core->core().get();
	}
};

class VideoCall : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	}
	std::unique_ptr<Phone> phone(const std::string &user, bool video, const std::string &more = "") {
		auto phone = std::make_unique<Phone>();
		phone->core = std::make_unique<test::TestCore>(
		    std::string("[sound]\ndisable_ringing=1\ntone_indications=0\n[video]\ncapture=") + (video ? "1" : "0") +
		    "\ndisplay=" + (video ? "1" : "0") + "\n" + more);
		phone->get()->addListener(phone->events);
		EXPECT_EQ(phone->get()->start(), 0);
		phone->account = test::addAccount(*phone->get(), user, kamailio.uri(), test::Kamailio::password(user));
		EXPECT_TRUE(test::waitFor({phone->get()}, [&] {
			return phone->account->getState() == tessaron::RegistrationState::Ok;
		})) << kamailio.log();
		return phone;
	}
	// Alice calls bob, with video asked or not (and the file her recording goes to); both reach StreamsRunning.
	std::shared_ptr<Call> connect(Phone &alice, Phone &bob, bool video = true, const std::string &recordFile = "") {
		auto params = alice.get()->createCallParams(nullptr);
		params->enableVideo(video);
		params->setRecordFile(recordFile);
		auto call =
		    alice.get()->inviteAddressWithParams(bob.account->getParams()->getIdentityAddress()->clone(), params);
		EXPECT_TRUE(call);
		EXPECT_TRUE(call && test::waitFor({alice.get(), bob.get()}, [&] {
			            return (bob.events->last && alice.events->state(call) == State::StreamsRunning &&
			                    bob.events->state(bob.events->last) == State::StreamsRunning) ||
			                   alice.events->state(call) == State::Released;
		            }));
		EXPECT_TRUE(call && alice.events->state(call) == State::StreamsRunning) << kamailio.log();
		return call;
	}

	// Both pass through Updating back to StreamsRunning after alice's update.
	static void updated(Phone &alice,
	                    Phone &bob,
	                    const std::shared_ptr<Call> &call,
	                    const std::shared_ptr<tessaron::CallParams> &params) {
		ASSERT_EQ(call->update(params), 0);
		EXPECT_EQ(call->getState(), State::Updating);
		ASSERT_TRUE(test::waitFor({alice.get(), bob.get()}, [&] {
			return call->getState() == State::StreamsRunning &&
			       bob.events->state(bob.events->last) == State::StreamsRunning;
		}));
	}
	// Alice hangs up; her call is released.
	static void hangUp(Phone &alice, Phone &bob, const std::shared_ptr<Call> &call) {
		ASSERT_EQ(call->terminate(), 0);
		ASSERT_TRUE(
		    test::waitFor({alice.get(), bob.get()}, [&] { return alice.events->state(call) == State::Released; }));
	}
	// The engine's capture threads running in this process (the preview's camera, once the calls are gone).
	static int captureThreads() {
		int count = 0;
		for (const auto &task : std::filesystem::directory_iterator("/proc/self/task")) {
			std::ifstream comm(task.path() / "comm");
			std::string name;
			count += std::getline(comm, name) && name == "tsr-capture";
		}
		return count;
	}
	// Enables only the video codecs named.
	static void enableVideoCodecs(Phone &phone, const std::set<std::string> &names) {
		for (const auto &type : phone.get()->getVideoPayloadTypes())
			ASSERT_EQ(type->enable(names.count(type->getMimeType()) > 0), 0) << type->getMimeType();
	}

	test::TempDir services;
	test::Kamailio kamailio{services.path()};
};

// Which codecs alice enables, and the codec both sides then use.
struct Codecs {
	std::set<std::string> aliceEnables;
	std::string used;
};

void PrintTo(const Codecs &codecs, std::ostream *out) {
	*out << codecs.used;
}

class VideoCallCodec : public VideoCall, public ::testing::WithParamInterface<Codecs> {};

// The most frames received one after another, none missing between them.
size_t longestRun(const std::vector<uint32_t> &counters) {
	size_t longest = 0, run = 0;
	for (size_t i = 0; i < counters.size(); ++i) {
		run = i > 0 && counters[i] == counters[i - 1] + 1 ? run + 1 : 1;
		longest = std::max(longest, run);
	}
	return longest;
}

class Ends : public tessaron::PlayerListener {
public:
	void onEofReached(const std::shared_ptr<tessaron::Player> &) override {
		++count;
	}
	int count = 0;
};

// What ffprobe reads of a file's first video stream, its frames decoded ("codec_name", "width", "height",
// "nb_read_frames"), and "errors": whatever else it printed.
std::map<std::string, std::string> probeVideo(const std::string &path) {
	std::map<std::string, std::string> found;
	const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
	                            "stream=codec_name,width,height,nb_read_frames -of default=noprint_wrappers=1 '" +
	                            path + "' 2>&1";
	FILE *out = ::popen(command.c_str(), "r");
	if (!out) return {{"errors", "ffprobe cannot run"}};
	char line[512];
	while (std::fgets(line, sizeof line, out)) {
		std::string text(line);
		while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
			text.pop_back();
		const auto equal = text.find('=');
		if (equal == std::string::npos)
			found["errors"] += text + "\n";
		else
			found[text.substr(0, equal)] = text.substr(equal + 1);
	}
	if (::pclose(out) != 0) found["errors"] += "ffprobe failed";
	return found;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Codecs,
                         VideoCallCodec,
                         ::testing::Values(Codecs{{"VP8", "H264"}, "VP8"}, Codecs{{"H264"}, "H264"}),
                         [](const ::testing::TestParamInfo<Codecs> &info) { return info.param.used; });

TEST_P(VideoCallCodec, PatternFramesReachThePeerInOrderAndAPictureLossGetsAKeyFrame) {
	PatternSink received, preview;
	auto alice = phone("alice", true);
	auto bob = phone("bob", true);
	enableVideoCodecs(*alice, GetParam().aliceEnables);
	bob->events->sink = &received;
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call);
	// The preview, started after the call, joins the capture the call started (its numbers count from then).
	alice->get()->enableVideoPreview(true);
	alice->get()->setNativePreviewWindowId(static_cast<tessaron::VideoSink *>(&preview));
	auto bobCall = bob->events->last;
	for (const auto &side : {call, bobCall}) {
		EXPECT_TRUE(side->getCurrentParams()->videoEnabled());
		ASSERT_TRUE(side->getCurrentParams()->getUsedVideoPayloadType());
		EXPECT_EQ(side->getCurrentParams()->getUsedVideoPayloadType()->getMimeType(), GetParam().used);
	}
	EXPECT_EQ(bobCall->getNativeVideoWindowId(), &received);

	// Three seconds of frames at 25 a second, none missing. A loaded machine's decoder may fall behind before
	// (its frames are then given up until the next key frame).
	ASSERT_TRUE(test::waitFor(
	    {alice->get(), bob->get()}, [&] { return longestRun(received.counters()) >= 75; }, std::chrono::seconds(10)))
	    << received.count() << " frames";
	const auto counters = received.counters();
	EXPECT_LT(counters.front(), 25u) << "the first frames are not lost waiting for a key frame";
	for (size_t i = 1; i < counters.size(); ++i)
		ASSERT_LT(counters[i - 1], counters[i]) << "frame " << i << " out of order";
	EXPECT_EQ(received.unreadable(), 0);
	EXPECT_EQ(received.size(), std::make_pair(640, 480));
	EXPECT_GT(preview.count(), 0u);
	// The preview shows the capture the call sends.
	EXPECT_EQ(alice->get()->impl().preview->source(), call->impl().video->source());

	// The statistics of a second of video, and the sizes and rates in the current parameters (of a second in which
	// a loaded machine kept up).
	const auto atPace = [](float fps) { return std::abs(fps - 25.0f) <= 6.0f; };
	ASSERT_TRUE(test::waitFor({alice->get(), bob->get()}, [&] {
		return bobCall->getStats(tessaron::StreamType::Video) &&
		       bobCall->getCurrentParams()->getReceivedVideoDefinition() &&
		       call->getCurrentParams()->getSentVideoDefinition() &&
		       bobCall->getVideoStats()->getDownloadBandwidth() > 100.0f &&
		       atPace(bobCall->getCurrentParams()->getReceivedFramerate()) &&
		       atPace(call->getCurrentParams()->getSentFramerate());
	}));
	const auto stats = bobCall->getVideoStats();
	EXPECT_EQ(stats->getType(), tessaron::StreamType::Video);
	EXPECT_LT(stats->getDownloadBandwidth(), 2000.0f);
	const auto bobParams = bobCall->getCurrentParams();
	EXPECT_EQ(bobParams->getReceivedVideoDefinition()->getName(), "640x480");
	EXPECT_EQ(bobParams->getReceivedVideoDefinition()->getWidth(), 640u);
	EXPECT_EQ(call->getCurrentParams()->getSentVideoDefinition()->getHeight(), 480u);

	// Bob's decoder reports a lost picture: a PLI goes to alice, whose next frame is a key frame that bob decodes.
	// A loaded machine's decoder may have fallen behind and asked for one already.
	auto &sender = call->impl().video->link();
	auto &receiver = bobCall->impl().video->link();
	const uint64_t keyFrames = sender.keyFramesSent, asked = sender.keyFramesAsked;
	const uint64_t losses = receiver.pictureLossesSent;
	receiver.pictureLost = true;
	receiver.networkBell.ring();
	ASSERT_TRUE(test::waitFor({alice->get(), bob->get()},
	                          [&] { return sender.keyFramesAsked > asked && sender.keyFramesSent > keyFrames; }));
	EXPECT_GT(receiver.pictureLossesSent, losses);
	// Reported again within the 300 ms between two PLIs: it goes once they are over.
	const uint64_t pictureLosses = receiver.pictureLossesSent;
	receiver.pictureLost = true;
	receiver.networkBell.ring();
	ASSERT_TRUE(test::waitFor({alice->get(), bob->get()}, [&] { return receiver.pictureLossesSent > pictureLosses; }));
	const size_t before = received.count();
	ASSERT_TRUE(test::waitFor({alice->get(), bob->get()}, [&] { return received.count() > before + 5; }));

	ASSERT_EQ(call->terminate(), 0);
	ASSERT_TRUE(test::waitFor({alice->get(), bob->get()}, [&] {
		return alice->events->state(call) == State::Released && bob->events->state(bobCall) == State::Released;
	}));
	// A stopped core draws no preview; started again, it does.
	EXPECT_EQ(captureThreads(), 1);
	alice->get()->stop();
	// Joined by the stop; the kernel takes a joined thread off the process's task list a moment after the join.
	EXPECT_TRUE(test::waitFor({}, [] { return captureThreads() == 0; }));
	EXPECT_TRUE(alice->get()->videoPreviewEnabled());
	ASSERT_EQ(alice->get()->start(), 0);
	EXPECT_TRUE(test::waitFor({alice->get()}, [] { return captureThreads() == 1; }));
	alice->get()->setNativePreviewWindowId(nullptr);
}

TEST_P(VideoCallCodec, ARecordingKeepsThePicturesReceivedAndPlaysThemBackPacedBySound) {
	PatternSink atAlice, played(true);
	test::TempDir files;
	const std::string path = files.file("call.mkv");
	auto alice = phone("alice", true);
	auto bob = phone("bob", true);
	enableVideoCodecs(*alice, GetParam().aliceEnables);
	auto call = connect(*alice, *bob, true, path);
	ASSERT_TRUE(call);
	call->setNativeVideoWindowId(static_cast<tessaron::VideoSink *>(&atAlice));
	ASSERT_TRUE(test::waitFor({alice->get(), bob->get()}, [&] { return atAlice.count() >= 10; }));

	// Two seconds of bob's pictures recorded: the first is a key frame asked of bob.
	const uint64_t keyFrames = bob->events->last->impl().video->link().keyFramesSent;
	call->startRecording();
	ASSERT_TRUE(call->getCurrentParams()->isRecording());
	const size_t from = atAlice.count();
	const auto started = std::chrono::steady_clock::now();
	// As long as that, and fifty pictures at least (pictures held up by a loaded machine may come faster).
	ASSERT_TRUE(test::waitFor({alice->get(), bob->get()}, [&] {
		return atAlice.count() >= from + 50 && std::chrono::steady_clock::now() - started >= std::chrono::seconds(2);
	}));
	call->stopRecording();
	EXPECT_GT(bob->events->last->impl().video->link().keyFramesSent, keyFrames);
	ASSERT_NO_FATAL_FAILURE(hangUp(*alice, *bob, call));

	// A standard tool reads the pictures in the call's codec and decodes every one.
	auto probed = probeVideo(path);
	EXPECT_EQ(probed["errors"], "");
	EXPECT_EQ(probed["codec_name"], GetParam().used == "VP8" ? "vp8" : "h264");
	EXPECT_EQ(probed["width"], "640");
	EXPECT_EQ(probed["height"], "480");
	const int frames = std::atoi(probed["nb_read_frames"].c_str());
	EXPECT_GE(frames, 40);

	// Played back: the pictures come as the sound reaches them, each one, in order, in the pattern's colours.
	const auto player = alice->get()->createLocalPlayer("", "", nullptr);
	ASSERT_EQ(player->open(path), 0);
	EXPECT_TRUE(player->getIsVideoAvailable());
	player->setWindowId(static_cast<tessaron::VideoSink *>(&played));
	EXPECT_EQ(player->createWindowId(), &played);
	auto ends = std::make_shared<Ends>();
	player->addListener(ends);
	const int duration = player->getDuration();
	EXPECT_GE(duration, 1900);
	ASSERT_EQ(player->start(), 0);
	ASSERT_TRUE(test::waitFor({alice->get()}, [&] { return player->getCurrentPosition() >= duration / 2; }));
	const size_t halfway = played.count();
	EXPECT_GT(halfway, static_cast<size_t>(frames / 4));
	EXPECT_LT(halfway, static_cast<size_t>(frames * 3 / 4));
	ASSERT_TRUE(test::waitFor(
	    {alice->get()}, [&] { return ends->count > 0; }, std::chrono::seconds(10)));
	// Those after the sound's last frame (written as the recording closed) are not reached.
	EXPECT_GE(played.count(), static_cast<size_t>(frames - 3));
	EXPECT_EQ(played.unreadable(), 0);
	auto counters = played.counters();
	for (size_t i = 1; i < counters.size(); ++i)
		ASSERT_LT(counters[i - 1], counters[i]) << "picture " << i << " out of order";
	EXPECT_LT(played.worstColourError(), 12.0);

	// From the middle: the pictures of the second half, decoded from the key frame before it.
	const size_t before = played.count();
	ASSERT_EQ(player->seek(duration / 2), 0);
	ASSERT_EQ(player->start(), 0);
	ASSERT_TRUE(test::waitFor(
	    {alice->get()}, [&] { return ends->count > 1; }, std::chrono::seconds(10)));
	counters = played.counters();
	ASSERT_GT(counters.size(), before);
	EXPECT_NEAR(static_cast<double>(counters.size() - before), frames / 2.0, frames / 5.0);
	EXPECT_GT(counters[before], counters[frames / 4]);
	player->removeListener(ends);
	player->close();
	EXPECT_FALSE(player->getIsVideoAvailable());
}

TEST_F(VideoCall, EncryptedVideoDecodesAndALostPacketComesBackWithoutAPictureLoss) {
	PatternSink received;
	auto alice = phone("alice", true, "[sip]\nmedia_encryption=srtp\n");
	auto bob = phone("bob", true);
	bob->events->sink = &received;
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call);
	auto bobCall = bob->events->last;
	for (const auto &side : {call, bobCall}) {
		EXPECT_EQ(side->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::SRTP);
		EXPECT_TRUE(side->getCurrentParams()->videoEnabled());
		EXPECT_EQ(side->impl().videoMedia.srtpSuite, "AES_CM_128_HMAC_SHA1_80");
	}
	ASSERT_TRUE(test::waitFor(
	    {alice->get(), bob->get()}, [&] { return received.count() >= 25; }, std::chrono::seconds(10)));

	// One of alice's packets is lost: bob asks for it again, alice sends it again, and no frame is given up. A
	// loaded machine's decoder may fall behind meanwhile and give frames up itself: the loss is then tried again.
	auto &sender = call->impl().video->link();
	auto &receiver = bobCall->impl().video->link();
	std::string missing;
	for (int attempt = 0; attempt < 3; ++attempt) {
		const uint64_t losses = receiver.pictureLossesSent, lostFrames = receiver.framesLost;
		const uint64_t resent = sender.packetsResent, askedAgain = receiver.packetsAskedAgain;
		const size_t before = received.count();
		sender.dropOutgoing = 1;
		ASSERT_TRUE(test::waitFor({alice->get(), bob->get()},
		                          [&] { return sender.packetsResent > resent && received.count() > before + 25; }));
		EXPECT_GT(receiver.packetsAskedAgain, askedAgain);
		const auto counters = received.counters();
		missing.clear();
		for (size_t i = before; i < counters.size() && missing.empty(); ++i)
			if (counters[i - 1] + 1 != counters[i])
				missing = "frame " + std::to_string(counters[i - 1] + 1) + " missing";
		if (receiver.pictureLossesSent == losses && receiver.framesLost == lostFrames && missing.empty()) break;
		missing += " (" + std::to_string(receiver.framesLost - lostFrames) + " frames lost)";
	}
	EXPECT_EQ(missing, "");

	ASSERT_NO_FATAL_FAILURE(hangUp(*alice, *bob, call));
}

TEST_F(VideoCall, TheCameraGoesOffAndOnAgainAndTheLayoutChangesOnTheVideoLine) {
	PatternSink atBob, atAlice;
	auto alice = phone("alice", true);
	auto bob = phone("bob", true);
	bob->events->sink = &atBob;
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call);
	call->setNativeVideoWindowId(static_cast<tessaron::VideoSink *>(&atAlice));
	auto bobCall = bob->events->last;
	ASSERT_TRUE(test::waitFor(
	    {alice->get(), bob->get()}, [&] { return atBob.count() >= 10; }, std::chrono::seconds(10)));
	auto &sender = call->impl().video->link();

	// Off: the line stays, recvonly on alice's side; no picture leaves while bob's keep coming.
	auto params = alice->get()->createCallParams(call);
	params->enableCamera(false);
	updated(*alice, *bob, call, params);
	EXPECT_TRUE(call->getCurrentParams()->videoEnabled());
	EXPECT_FALSE(call->getCurrentParams()->cameraEnabled());
	EXPECT_EQ(call->getCurrentParams()->getVideoDirection(), tessaron::MediaDirection::RecvOnly);
	ASSERT_TRUE(test::waitFor({alice->get(), bob->get()}, [&] {
		return bobCall->getCurrentParams()->videoEnabled() &&
		       bobCall->getCurrentParams()->getVideoDirection() == tessaron::MediaDirection::SendOnly;
	}));
	// A picture may have been under way as the camera went off: counted from a few of bob's frames later.
	size_t fromBob = atAlice.count();
	ASSERT_TRUE(test::waitFor({alice->get(), bob->get()}, [&] { return atAlice.count() > fromBob + 5; }));
	const uint64_t sent = sender.framesSent, keyFrames = sender.keyFramesSent;
	fromBob = atAlice.count();
	ASSERT_TRUE(test::waitFor({alice->get(), bob->get()}, [&] { return atAlice.count() > fromBob + 25; }));
	EXPECT_EQ(sender.framesSent, sent);

	// On again: pictures leave again, starting with a key frame.
	params = alice->get()->createCallParams(call);
	params->enableCamera(true);
	updated(*alice, *bob, call, params);
	EXPECT_EQ(call->getCurrentParams()->getVideoDirection(), tessaron::MediaDirection::SendRecv);
	const size_t before = atBob.count();
	ASSERT_TRUE(test::waitFor({alice->get(), bob->get()}, [&] { return atBob.count() > before + 10; }));
	EXPECT_GT(sender.keyFramesSent, keyFrames);

	// The layout goes into the current parameters by the same renewal of the session.
	params = alice->get()->createCallParams(call);
	params->setConferenceVideoLayout(tessaron::Conference::Layout::ActiveSpeaker);
	updated(*alice, *bob, call, params);
	EXPECT_EQ(call->getCurrentParams()->getConferenceVideoLayout(), tessaron::Conference::Layout::ActiveSpeaker);
	EXPECT_EQ(alice->get()->createCallParams(call)->getConferenceVideoLayout(),
	          tessaron::Conference::Layout::ActiveSpeaker);

	call->setNativeVideoWindowId(nullptr);
	ASSERT_NO_FATAL_FAILURE(hangUp(*alice, *bob, call));
}

TEST_F(VideoCall, AnAudioCallTakesVideoOnAndOffAgain) {
	PatternSink received;
	auto alice = phone("alice", true);
	auto bob = phone("bob", true);
	bob->events->sink = &received;
	auto call = connect(*alice, *bob, false);
	ASSERT_TRUE(call);
	auto bobCall = bob->events->last;
	EXPECT_FALSE(call->getCurrentParams()->videoEnabled());
	EXPECT_FALSE(bobCall->getCurrentParams()->videoEnabled());

	for (const bool video : {true, false}) {
		SCOPED_TRACE(video);
		auto params = alice->get()->createCallParams(call);
		params->enableVideo(video);
		ASSERT_EQ(call->update(params), 0);
		EXPECT_EQ(call->getState(), State::Updating);
		ASSERT_TRUE(test::waitFor({alice->get(), bob->get()}, [&] {
			return call->getState() == State::StreamsRunning && bobCall->getCurrentParams()->videoEnabled() == video &&
			       call->getCurrentParams()->videoEnabled() == video;
		}));
		if (video) {
			const size_t before = received.count();
			ASSERT_TRUE(test::waitFor(
			    {alice->get(), bob->get()}, [&] { return received.count() > before + 25; }, std::chrono::seconds(10)));
		}
	}
	// Off: both streams are gone.
	EXPECT_FALSE(bobCall->impl().video->running());
	EXPECT_FALSE(call->impl().video->running());
	ASSERT_NO_FATAL_FAILURE(hangUp(*alice, *bob, call));
}

TEST_F(VideoCall, ACalleeWithoutVideoOrWithoutVideoCodecsRefusesTheVideoLineAndTalks) {
	auto alice = phone("alice", true);
	// Bob has video off; carol has it on without a video codec.
	for (const bool codecsOff : {false, true}) {
		SCOPED_TRACE(codecsOff ? "no video codec enabled" : "video off");
		auto bob = phone(codecsOff ? "carol" : "bob", codecsOff);
		if (codecsOff) enableVideoCodecs(*bob, {});
		auto call = connect(*alice, *bob);
		ASSERT_TRUE(call);
		for (const auto &side : {call, bob->events->last}) {
			EXPECT_FALSE(side->getCurrentParams()->videoEnabled());
			EXPECT_TRUE(side->getCurrentParams()->getUsedAudioPayloadType());
			EXPECT_FALSE(side->getVideoStats());
		}
		ASSERT_NO_FATAL_FAILURE(hangUp(*alice, *bob, call));
	}
}

TEST_F(VideoCall, VideoHasPortsOfItsOwnAndACalleeWithoutOneFreeAnswersWithAudio) {
	auto alice = phone("alice", true);
	// Bob's audio has one port, his video the default range; carol's video has the port her audio takes.
	for (const bool videoPortFree : {true, false}) {
		SCOPED_TRACE(videoPortFree ? "video ports of its own" : "no video port free");
		test::onFreeRtpPorts([&](int free) {
			const std::string port = std::to_string(free);
			auto callee =
			    phone(videoPortFree ? "bob" : "carol", true,
			          "[rtp]\naudio_rtp_port=" + port + (videoPortFree ? "" : "\nvideo_rtp_port=" + port) + "\n");
			auto call = connect(*alice, *callee);
			ASSERT_TRUE(call && callee->events->last);
			for (const auto &side : {call, callee->events->last}) {
				EXPECT_EQ(side->getCurrentParams()->videoEnabled(), videoPortFree);
				EXPECT_TRUE(side->getCurrentParams()->getUsedAudioPayloadType());
			}
			ASSERT_NO_FATAL_FAILURE(hangUp(*alice, *callee, call));
		});
	}
}

TEST_F(VideoCall, TheCallerSharesItsScreenThenAWindowUntilItGoesAway) {
	PatternSink received;
	auto alice = phone("alice", true);
	auto bob = phone("bob", true);
	bob->events->sink = &received;
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call);
	auto cores = {alice->get(), bob->get()};
	ASSERT_TRUE(test::waitFor(cores, [&] { return received.size() == std::make_pair(640, 480); }));
	EXPECT_FALSE(call->getCurrentParams()->screenSharingEnabled());

	Display *display = XOpenDisplay(nullptr);
	ASSERT_TRUE(display) << "no X display";
	// As the application does: screen sharing asked in the parameters (a new offer when it was not), then, with the
	// call running again, the source chosen.
	const auto share = [&](tessaron::VideoSourceScreenSharingType type, uintptr_t handle) {
		auto params = alice->get()->createCallParams(call);
		params->enableScreenSharing(true);
		ASSERT_EQ(call->update(params), 0);
		ASSERT_TRUE(test::waitFor(cores, [&] { return call->getState() == State::StreamsRunning; }));
		auto source = tessaron::Factory::get()->createVideoSourceDescriptor();
		source->setScreenSharing(type, reinterpret_cast<void *>(handle));
		call->setVideoSource(source);
	};

	share(tessaron::VideoSourceScreenSharingType::Display, 0);
	const std::pair<int, int> screen{DisplayWidth(display, 0), DisplayHeight(display, 0)};
	ASSERT_TRUE(test::waitFor(
	    cores, [&] { return received.size() == screen; }, std::chrono::seconds(10)))
	    << received.size().first << "x" << received.size().second;
	EXPECT_TRUE(call->getCurrentParams()->screenSharingEnabled());

	// A window of odd size is sent at its even size.
	const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 40, 30, 321, 241, 0, 0, 0xff0000);
	XMapWindow(display, window);
	XSync(display, False);
	share(tessaron::VideoSourceScreenSharingType::Window, window);
	ASSERT_TRUE(test::waitFor(
	    cores, [&] { return received.size() == std::make_pair(320, 240); }, std::chrono::seconds(10)));

	// The window closes: the sharing ends, the camera's pictures come again.
	XDestroyWindow(display, window);
	XSync(display, False);
	ASSERT_TRUE(test::waitFor(
	    cores, [&] { return received.size() == std::make_pair(640, 480); }, std::chrono::seconds(10)));
	EXPECT_FALSE(call->getCurrentParams()->screenSharingEnabled());
	EXPECT_FALSE(call->getVideoSource());
	const size_t before = received.count();
	ASSERT_TRUE(test::waitFor(cores, [&] { return received.count() > before + 10; }));
	XCloseDisplay(display);

	ASSERT_NO_FATAL_FAILURE(hangUp(*alice, *bob, call));
}
