// Calls carrying audio between two phones registered at the registrar, each with the file devices (a 1 kHz tone as
// the microphone, a WAV file as the speaker), who find the other's tone in what they play: for each codec and for
// a codec of a plug-in, with muting, the levels and the statistics; a device switched during the call; a lossy
// network; and a scripted peer that stops sending.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include "call-media-fixture.hh"
#include "call/call-media.hh"
#include "ports.hh"
#include "sipp.hh"
#include "test-paths.hh"
#include "tone.hh"

namespace call_audio_test {

using namespace test::call_media;

namespace {
// The mean quality of the last five reports, each from its loss, interarrival jitter and round trip.
float qualityOfLastReports(const std::vector<std::shared_ptr<const CallStats>> &reports) {
	const size_t count = std::min<size_t>(5, reports.size());
	double sum = 0;
	for (auto report = reports.end() - count; report != reports.end(); ++report)
		sum += tessaron::CallQuality::of((*report)->getReceiverLossRate(), (*report)->getReceiverInterarrivalJitter(),
		                                 (*report)->getRoundTripDelay());
	return static_cast<float>(sum / count);
}
} // namespace

TEST_F(CallMedia, TonesCrossBothWaysMutingSilencesAndStatisticsFollow) {
	const struct {
		const char *codec;
		const char *disabledAtCallee; // left out by the callee: neither offered nor accepted
		float bandwidth;              // kbit/s each way, RTP with its IP and UDP headers
	} cases[] = {{"PCMU/8000", "opus", 80}, {"opus/48000/2", nullptr, 46}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.codec);
		auto alice = phone("alice");
		auto bob = phone("bob");
		if (c.disabledAtCallee) bob->disable(c.disabledAtCallee);
		auto call = connect(*alice, *bob);
		ASSERT_TRUE(call && bob->call());
		const auto started = Clock::now();
		for (const auto &side : {call, bob->call()})
			EXPECT_EQ(usedCodec(side), c.codec);

		// Two reports a side: the tone is captured, the traffic flows at the codec's rate, nothing is lost.
		ASSERT_TRUE(run({alice->get(), bob->get()},
		                [&] { return alice->events->stats.size() >= 3 && bob->events->stats.size() >= 3; }));
		EXPECT_GT(call->getRecordVolume(), -30.0f);
		EXPECT_GT(call->getPlayVolume(), -30.0f);
		for (const auto *side : {alice.get(), bob.get()}) {
			const auto &report = side->events->stats.back();
			EXPECT_NEAR(report->getUploadBandwidth(), c.bandwidth, c.bandwidth * 0.2);
			EXPECT_NEAR(report->getDownloadBandwidth(), c.bandwidth, c.bandwidth * 0.2);
			EXPECT_EQ(report->getReceiverLossRate(), 0.0f);
			EXPECT_GT(report->getJitterBufferSizeMs(), 0.0f);
		}
		EXPECT_EQ(call->getAudioStats(), alice->events->stats.back());
		// The quality is that of the reports of the last five seconds: nothing lost, only a loaded machine's
		// jitter may lower it.
		EXPECT_FLOAT_EQ(call->getCurrentQuality(), qualityOfLastReports(alice->events->stats));
		EXPECT_GT(call->getCurrentQuality(), 4.0f);

		// Alice mutes: bob hears silence from then on.
		call->setMicrophoneMuted(true);
		EXPECT_TRUE(call->getMicrophoneMuted());
		const auto muted = Clock::now();
		const size_t reports = bob->events->stats.size();
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 2; }));
		EXPECT_EQ(call->getRecordVolume(), -120.0f);
		const double mutedAt = seconds(started, muted);
		const double endedAt = seconds(started, Clock::now());
		hangUp(*alice, *bob, call);
		EXPECT_EQ(call->getRecordVolume(), -120.0f) << "no media any more";
		EXPECT_GT(call->getCallLog()->getQuality(), 4.5f);

		const auto heardByBob = test::readWav(bob->output());
		const auto heardByAlice = test::readWav(alice->output());
		ASSERT_TRUE(heardByBob.valid && heardByAlice.valid);
		EXPECT_GE(test::toneWindows(test::slice(heardByBob, 0, mutedAt), 48000, 1000, 0.5), 0.8);
		EXPECT_LT(test::levelDb(test::slice(heardByBob, mutedAt + 0.5, endedAt - 0.2)), -50.0) << "alice was muted";
		EXPECT_GE(test::toneWindows(test::slice(heardByAlice, 0, endedAt - 0.2), 48000, 1000, 0.5), 0.8);
	}
}

TEST_F(CallMedia, APluginCodecAloneCarriesTheToneBothWays) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	for (const auto *side : {alice.get(), bob.get()}) {
		(*side)->reloadTsPlugins(TEST_CODEC_PLUGINS_DIR);
		for (const auto &type : (*side)->getAudioPayloadTypes())
			if (type->getMimeType() != "telephone-event") EXPECT_EQ(type->enable(type->getMimeType() == "L16"), 0);
	}
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call && bob->call());
	const auto started = Clock::now();
	for (const auto &side : {call, bob->call()})
		EXPECT_EQ(usedCodec(side), "L16/8000");
	ASSERT_TRUE(run({alice->get(), bob->get()},
	                [&] { return alice->events->stats.size() >= 2 && bob->events->stats.size() >= 2; }));
	const double endedAt = seconds(started, Clock::now());
	hangUp(*alice, *bob, call);
	for (const auto *side : {alice.get(), bob.get()}) {
		const auto heard = test::readWav(side->output());
		ASSERT_TRUE(heard.valid);
		EXPECT_GE(test::toneWindows(test::slice(heard, 0, endedAt - 0.2), 48000, 1000, 0.5), 0.8);
	}
}

TEST(ScriptedCallees, APeerThatSendsNothingEndsTheCallAfterTheTimeout) {
	test::TempDir folder;
	auto alice = makePhone("alice", "[rtp]\nnortp_timeout=1\n", nullptr);
	test::Sipp callee(folder.path(), "uas_answer.xml", "", {"-mp", std::to_string(test::freeMediaPorts())});
	auto call = (*alice)->invite(callee.uri("service"));
	ASSERT_TRUE(call);
	ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::StreamsRunning; }))
	    << callee.log();
	ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::Released; }));
	EXPECT_EQ(call->getReason(), tessaron::Reason::IOError);
	EXPECT_EQ(alice->events->messages[call.get()], "No RTP received");
	EXPECT_EQ(call->getCallLog()->getStatus(), Call::Status::Success);
	ASSERT_TRUE(run({alice->get()}, [&] { return callee.finished(); }));
	EXPECT_EQ(callee.exitCode(), 0) << "the peer got its BYE: " << callee.log();
}

TEST(LossyNetwork, TheLossShowsInTheStatisticsAndTheToneStillPasses) {
	// The relay drops one packet in ten.
	Relayed net(10, "");
	auto &alice = net.alice;
	auto &bob = net.bob;
	auto call = net.connect();
	ASSERT_TRUE(call && bob->call());
	const auto &relay = net.relay;
	const auto started = Clock::now();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return alice->events->stats.size() >= 7; }));
	const double endedAt = seconds(started, Clock::now());
	for (const auto *side : {alice.get(), bob.get()}) {
		EXPECT_NEAR(side->events->stats.back()->getReceiverLossRate(), 10.0f, 3.0f);
		EXPECT_LT(side->call()->getCurrentQuality(), 4.0f);
	}
	EXPECT_GT(relay.dropped(), 0);
	hangUp(*alice, *bob, call);
	for (const auto *side : {alice.get(), bob.get()})
		EXPECT_GE(test::toneWindows(test::slice(test::readWav(side->output()), 0, endedAt - 0.2), 48000, 1000, 0.5),
		          0.8);
}

TEST_F(CallMedia, DevicesSwitchDuringTheCall) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call && bob->call());
	const auto incoming = bob->call();
	const auto file = incoming->getOutputAudioDevice();
	ASSERT_EQ(file->getId(), "file:playback");
	const auto silent = (*bob)->getExtendedAudioDevices().back();
	ASSERT_EQ(silent->getId(), "null:playback");

	// To the null device: the speaker file is closed at once; back: a new one fills with the tone.
	incoming->setOutputAudioDevice(silent);
	EXPECT_EQ(incoming->getOutputAudioDevice(), silent);
	incoming->setOutputAudioDevice(file);
	incoming->setInputAudioDevice(silent);
	EXPECT_NE(incoming->getInputAudioDevice(), silent) << "a device that cannot record is refused";
	const auto back = Clock::now();
	const size_t reports = bob->events->stats.size();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return bob->events->devices == std::vector<std::string>{"null:playback", "file:playback"} &&
		       bob->events->stats.size() >= reports + 2;
	}));
	const double played = seconds(back, Clock::now());
	hangUp(*alice, *bob, call);
	const auto again = test::readWav(bob->output());
	EXPECT_NEAR(static_cast<double>(again.samples.size()) / 48000, played, 0.3);
	EXPECT_GE(test::toneWindows(again.samples, 48000, 1000, 0.2), 0.8);
}

} // namespace call_audio_test
