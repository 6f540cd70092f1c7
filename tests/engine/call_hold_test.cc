// Holds: the held audio stopped and the silence timeout outlasted, the hold music (or silence) the held peer
// hears, a second call that holds the first and is held when the first is taken up again, and holds that cross
// each other.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include "call-media-fixture.hh"
#include "tone.hh"

namespace call_hold_test {

using namespace test::call_media;

TEST_F(CallMedia, AHoldStopsTheHeldAudioAndOutlastsTheSilenceTimeout) {
	// Both sides end a call whose peer sends nothing for a second; a hold is no such silence.
	auto alice = phone("alice", "[rtp]\nnortp_timeout=1\n");
	auto bob = phone("bob", "[rtp]\nnortp_timeout=1\n");
	bob->disable("opus");
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call && bob->call());
	const auto incoming = bob->call();

	ASSERT_EQ(call->pause(), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return alice->events->state(call) == State::Paused && bob->events->state(incoming) == State::PausedByRemote;
	}));
	// Three reports on hold: bob sends nothing to alice, alice still sends to bob.
	size_t reports = alice->events->stats.size();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return alice->events->stats.size() >= reports + 3; }));
	EXPECT_LT(alice->events->stats.back()->getDownloadBandwidth(), 10.0f);
	EXPECT_GT(bob->events->stats.back()->getDownloadBandwidth(), 40.0f);

	// Taken up again: audio flows both ways, and the call outlives the timeout after the long silence.
	ASSERT_EQ(call->resume(), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return alice->events->state(call) == State::StreamsRunning &&
		       bob->events->state(incoming) == State::StreamsRunning;
	}));
	reports = alice->events->stats.size();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return alice->events->stats.size() >= reports + 3; }));
	EXPECT_EQ(alice->events->state(call), State::StreamsRunning);
	EXPECT_EQ(bob->events->state(incoming), State::StreamsRunning);
	EXPECT_GT(alice->events->stats.back()->getDownloadBandwidth(), 40.0f);
	hangUp(*alice, *bob, call);
}

TEST_F(CallMedia, TheHeldPeerHearsTheHoldMusicOrSilenceThenTheToneAgain) {
	test::TempDir music;
	test::writeToneWav(music.file("hold.wav"), 1500, 1.0);
	const struct {
		const char *holdMusic;
		double tone; // what bob hears while held; 0 = silence
	} cases[] = {{"", 0}, {"hold.wav", 1500}, {"missing.wav", 0}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.holdMusic);
		auto alice = phone("alice");
		auto bob = phone("bob");
		if (*c.holdMusic) (*alice)->getConfig()->setString("sound", "hold_music", music.file(c.holdMusic));
		auto call = connect(*alice, *bob);
		ASSERT_TRUE(call && bob->call());
		const auto incoming = bob->call();
		const auto started = Clock::now();
		const auto waitForReports = [&](size_t count) {
			const size_t reports = bob->events->stats.size();
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + count; }));
		};
		ASSERT_EQ(call->pause(), 0);
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
			return alice->events->state(call) == State::Paused && bob->events->state(incoming) == State::PausedByRemote;
		}));
		const double heldAt = seconds(started, Clock::now());
		waitForReports(2);
		const double resumingAt = seconds(started, Clock::now());
		ASSERT_EQ(call->resume(), 0);
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
			return alice->events->state(call) == State::StreamsRunning &&
			       bob->events->state(incoming) == State::StreamsRunning;
		}));
		const double resumedAt = seconds(started, Clock::now());
		waitForReports(2);
		const double endedAt = seconds(started, Clock::now());
		hangUp(*alice, *bob, call);

		const auto heard = test::readWav(bob->output());
		ASSERT_TRUE(heard.valid);
		const auto held = test::slice(heard, heldAt + 0.5, resumingAt - 0.1);
		if (c.tone > 0) {
			EXPECT_GE(test::toneWindows(held, 48000, c.tone, 0), 0.8);
			EXPECT_LT(test::toneWindows(held, 48000, 1000, 0), 0.1) << "not alice's microphone";
		} else {
			EXPECT_LT(test::levelDb(held), -50.0);
		}
		EXPECT_GE(test::toneWindows(test::slice(heard, resumedAt + 0.5, endedAt - 0.2), 48000, 1000, 0), 0.8);
	}
}

TEST_F(CallMedia, ASecondCallPlacedOrAnsweredHoldsTheFirstWhichTakenUpHoldsTheSecond) {
	for (const bool alicePlaces : {true, false}) {
		SCOPED_TRACE(alicePlaces ? "alice calls carol" : "carol calls alice");
		auto alice = phone("alice");
		auto bob = phone("bob");
		auto carol = phone("carol");
		auto toBob = connect(*alice, *bob);
		ASSERT_TRUE(toBob && bob->call());
		const auto fromAlice = bob->call();
		const auto started = Clock::now();
		auto second = alicePlaces ? connect(*alice, *carol) : connect(*carol, *alice);
		ASSERT_TRUE(second);
		// About when carol's speaker file began, with the call's media.
		const auto carolStarted = Clock::now();
		ASSERT_TRUE(run({alice->get(), bob->get(), carol->get()}, [&] {
			return alice->events->state(toBob) == State::Paused &&
			       bob->events->state(fromAlice) == State::PausedByRemote;
		}));
		const double heldAt = seconds(started, Clock::now());
		// Two reports of bob's call on hold: on the wire, bob's RTP no longer reaches alice; carol's does.
		const auto reportsOf = [&] { return bob->events->stats.size(); };
		size_t reports = reportsOf();
		ASSERT_TRUE(run({alice->get(), bob->get(), carol->get()}, [&] { return reportsOf() >= reports + 3; }));
		EXPECT_LT(toBob->getAudioStats()->getDownloadBandwidth(), 10.0f);
		const auto toCarol = alicePlaces ? second : alice->call();
		const auto fromAliceToCarol = alicePlaces ? carol->call() : second;
		EXPECT_EQ(alice->events->state(toCarol), State::StreamsRunning);
		EXPECT_GT(toCarol->getAudioStats()->getDownloadBandwidth(), 40.0f);
		const double endedAt = seconds(started, Clock::now());
		const std::string bobsSpeaker = bob->output();

		// Alice takes bob up again: carol's call goes on hold in turn. Carol no longer hears alice's microphone, nor
		// alice carol's; bob's and alice's flow again.
		const double resumingAt = seconds(carolStarted, Clock::now());
		ASSERT_EQ(toBob->resume(), 0);
		ASSERT_TRUE(run({alice->get(), bob->get(), carol->get()}, [&] {
			return alice->events->state(toBob) == State::StreamsRunning &&
			       bob->events->state(fromAlice) == State::StreamsRunning &&
			       alice->events->state(toCarol) == State::Paused &&
			       carol->events->state(fromAliceToCarol) == State::PausedByRemote;
		}));
		const double carolHeldAt = seconds(carolStarted, Clock::now());
		const auto carolsReports = [&] { return carol->events->stats.size(); };
		reports = carolsReports();
		ASSERT_TRUE(run({alice->get(), bob->get(), carol->get()}, [&] { return carolsReports() >= reports + 3; }));
		const double carolEndedAt = seconds(carolStarted, Clock::now());
		EXPECT_LT(toCarol->getAudioStats()->getDownloadBandwidth(), 10.0f);
		EXPECT_GT(toBob->getAudioStats()->getDownloadBandwidth(), 40.0f);
		EXPECT_GT(fromAlice->getAudioStats()->getDownloadBandwidth(), 40.0f);
		hangUp(*alice, *bob, toBob);
		if (alicePlaces)
			hangUp(*alice, *carol, second);
		else
			hangUp(*carol, *alice, second);

		// Bob no longer heard alice's microphone (her tone) once held; carol heard it until bob was taken up again,
		// then no more.
		const auto heard = test::readWav(bobsSpeaker);
		ASSERT_TRUE(heard.valid);
		EXPECT_LT(test::toneWindows(test::slice(heard, heldAt + 0.5, endedAt - 0.2), 48000, 1000, 0), 0.1);
		const auto carolHeard = test::readWav(carol->output());
		ASSERT_TRUE(carolHeard.valid);
		EXPECT_GE(test::toneWindows(test::slice(carolHeard, 0.5, resumingAt - 0.2), 48000, 1000, 0), 0.8);
		const auto carolHeld = test::slice(carolHeard, carolHeldAt + 1.0, carolEndedAt - 0.2);
		ASSERT_GT(carolHeld.size(), 48000u / 2);
		EXPECT_LT(test::toneWindows(carolHeld, 48000, 1000, 0), 0.1);
	}
}

TEST_F(CallMedia, HoldsThatCrossEachOtherAreBothMadeAfterTheRequestPendingAnswer) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call && bob->call());
	const auto incoming = bob->call();
	using tessaron::MediaDirection;

	// When the re-INVITEs meet, each gets 491 Request Pending and the first sent again is answered with the
	// direction the other side asked for: both calls end up held, neither side sending.
	ASSERT_EQ(call->pause(), 0);
	ASSERT_EQ(incoming->pause(), 0);
	ASSERT_TRUE(run(
	    {alice->get(), bob->get()},
	    [&] { return alice->events->state(call) == State::Paused && bob->events->state(incoming) == State::Paused; },
	    std::chrono::seconds(15)));
	EXPECT_EQ(call->getCurrentParams()->getAudioDirection(), MediaDirection::Inactive);
	EXPECT_EQ(incoming->getCurrentParams()->getAudioDirection(), MediaDirection::Inactive);

	// One takes it up again and is still held by the other, until the other does too.
	ASSERT_EQ(call->resume(), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return alice->events->state(call) == State::PausedByRemote && bob->events->state(incoming) == State::Paused;
	}));
	ASSERT_EQ(incoming->resume(), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return alice->events->state(call) == State::StreamsRunning &&
		       bob->events->state(incoming) == State::StreamsRunning;
	}));
	EXPECT_EQ(call->getCurrentParams()->getAudioDirection(), MediaDirection::SendRecv);
	hangUp(*alice, *bob, call);
}

} // namespace call_hold_test
