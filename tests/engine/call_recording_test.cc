// The recording of a call, in WAV and in Matroska: both sides for as long as it ran, the peer told of it, and the
// file played back.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include "call-media-fixture.hh"
#include "tone.hh"

namespace call_recording_test {

using namespace test::call_media;

TEST_F(CallMedia, ARecordingHoldsBothSidesForAsLongAsItRanAndPlaysBack) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	test::TempDir files;
	for (const char *name : {"call.wav", "call.mkv"}) {
		SCOPED_TRACE(name);
		auto params = (*alice)->createCallParams(nullptr);
		params->setRecordFile(files.file(name));
		auto call = connect(*alice, *bob, params);
		ASSERT_TRUE(call && bob->call());
		bob->call()->startRecording();
		EXPECT_FALSE(bob->call()->getCurrentParams()->isRecording()) << "bob has no file to record into";

		// Bob silent for a second, then alice: only a recording of both sides carries the tone all along.
		const auto waitASecond = [&] {
			const size_t reports = alice->events->stats.size();
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return alice->events->stats.size() >= reports + 1; }));
		};
		bob->events->remoteRecording.clear();
		bob->call()->setMicrophoneMuted(true);
		call->startRecording();
		const auto started = Clock::now();
		EXPECT_TRUE(call->getCurrentParams()->isRecording());
		waitASecond();
		bob->call()->setMicrophoneMuted(false);
		call->setMicrophoneMuted(true);
		waitASecond();
		call->stopRecording();
		const double ran = seconds(started, Clock::now());
		EXPECT_FALSE(call->getCurrentParams()->isRecording());
		// Bob was told (a=record) when it started and when it stopped.
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->remoteRecording.size() >= 2; }));
		EXPECT_EQ(bob->events->remoteRecording, (std::vector<bool>{true, false}));
		EXPECT_TRUE(alice->events->remoteRecording.empty());
		hangUp(*alice, *bob, call);

		// Played back on alice's speaker: as long as it ran, with the tone throughout.
		const auto player = (*alice)->createLocalPlayer("file:playback", "", nullptr);
		ASSERT_EQ(player->open(files.file(name)), 0);
		EXPECT_NEAR(player->getDuration() / 1000.0, ran, 0.1);
		player->addListener(alice->events);
		ASSERT_EQ(player->start(), 0);
		ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->ends > 0; }));
		alice->events->ends = 0;
		test::Wav played;
		ASSERT_TRUE(run({alice->get()}, [&] {
			played = test::readWav(alice->output());
			return played.valid && played.samples.size() >= (ran - 0.1) * played.rate;
		}));
		EXPECT_GE(test::toneWindows(played.samples, played.rate, 1000, 0.1), 0.8);
	}
}

} // namespace call_recording_test
