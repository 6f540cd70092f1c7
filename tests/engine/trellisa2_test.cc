/*
 * Tests the C interface for sound cards, filters and media files, using WAV files as microphone
 * and speaker. The tests write their input with the tone helpers, run a graph or a player while
 * iterating the core, then read speaker.wav back and measure it. Sound is judged by level and by
 * its share at 1000 Hz, not sample by sample, so the timing of the run may vary. Two other tests
 * cover refused calls and the durations found in good and broken files.
 */
#include <gtest/gtest.h>

#include <tessaron/tessaron.h>
#include <trellisa2/trellisa2.h>

#include <cmath>

#include "harness.hh"
#include "media/matroska-writer.hh"
#include "tone.hh"

namespace trellisa2_test {

namespace {
// The microphone test graph, built and torn down the way the application's settings do it:
// reader -> volume -> resampler -> volume (gain 0) -> writer, driven by a ticker from the reader.
class MicrophoneGraph {
public:
	// Looks up both cards first and returns early when one is missing. The ticker is created last,
	// so a null ticker tells the caller that the graph was not built.
	MicrophoneGraph(TessaronCore *core, const char *captureId, const char *playbackId) {
		factory = tessaron_core_get_ts_factory(core);
		TSSndCardManager *manager = ts_factory_get_snd_card_manager(factory);
		playbackCard = ts_snd_card_manager_get_card(manager, playbackId);
		captureCard = ts_snd_card_manager_get_card(manager, captureId);
		if (!playbackCard || !captureCard) return;
		audioCapture = ts_snd_card_create_reader(captureCard);
		audioSink = ts_snd_card_create_writer(playbackCard);
		captureVolume = ts_factory_create_filter(factory, TS_VOLUME_ID);
		playbackVolume = ts_factory_create_filter(factory, TS_VOLUME_ID);
		resampler = ts_factory_create_filter(factory, TS_RESAMPLE_ID);
		// The resampler takes its input format from the capture card and its output format from
		// the playback card, and is set up before it is linked.
		int captureRate = 0, playbackRate = 0, captureChannels = 0, playbackChannels = 0;
		EXPECT_EQ(ts_filter_call_method(audioCapture, TS_FILTER_GET_SAMPLE_RATE, &captureRate), 0);
		EXPECT_EQ(ts_filter_call_method(audioSink, TS_FILTER_GET_SAMPLE_RATE, &playbackRate), 0);
		EXPECT_EQ(ts_filter_call_method(audioCapture, TS_FILTER_GET_NCHANNELS, &captureChannels), 0);
		EXPECT_EQ(ts_filter_call_method(audioSink, TS_FILTER_GET_NCHANNELS, &playbackChannels), 0);
		EXPECT_EQ(ts_filter_call_method(resampler, TS_FILTER_SET_SAMPLE_RATE, &captureRate), 0);
		EXPECT_EQ(ts_filter_call_method(resampler, TS_FILTER_SET_OUTPUT_SAMPLE_RATE, &playbackRate), 0);
		EXPECT_EQ(ts_filter_call_method(resampler, TS_FILTER_SET_NCHANNELS, &captureChannels), 0);
		EXPECT_EQ(ts_filter_call_method(resampler, TS_FILTER_SET_OUTPUT_NCHANNELS, &playbackChannels), 0);
		EXPECT_EQ(ts_filter_link(audioCapture, 0, captureVolume, 0), 0);
		EXPECT_EQ(ts_filter_link(captureVolume, 0, resampler, 0), 0);
		EXPECT_EQ(ts_filter_link(resampler, 0, playbackVolume, 0), 0);
		EXPECT_EQ(ts_filter_link(playbackVolume, 0, audioSink, 0), 0);
		// Muted before a ticker can run, so the microphone does not reach the speaker unless a
		// test raises this gain.
		float mute = 0.0f;
		EXPECT_EQ(ts_filter_call_method(playbackVolume, TS_VOLUME_SET_GAIN, &mute), 0);
		ticker = ts_ticker_new();
	}
	// Stops the ticker first, then unlinks, then destroys the filters, and the ticker last. After
	// an early return of the constructor the pointers are null and running is false, so nothing is
	// done.
	~MicrophoneGraph() {
		if (running) stop();
		if (audioSink) ts_filter_unlink(playbackVolume, 0, audioSink, 0);
		if (captureVolume && resampler) ts_filter_unlink(captureVolume, 0, resampler, 0);
		if (resampler && playbackVolume) ts_filter_unlink(resampler, 0, playbackVolume, 0);
		if (audioCapture) ts_filter_unlink(audioCapture, 0, captureVolume, 0);
		for (TSFilter *filter : {playbackVolume, captureVolume, resampler, audioSink, audioCapture})
			if (filter) ts_filter_destroy(filter);
		if (ticker) ts_ticker_destroy(ticker);
	}
	void start() {
		// running follows the result of the attach, so the destructor detaches only what was
		// attached. Attaching the reader is enough, as the other filters are reached through the
		// links.
		running = ts_ticker_attach(ticker, audioCapture) == 0;
	}
	void stop() {
		ts_ticker_detach(ticker, audioCapture);
		running = false;
	}
	// Asks the volume filter ahead of the resampler, so the level is that of the microphone even
	// though the second volume filter mutes the speaker.
	float levelDb() const {
		float level = 0;
		EXPECT_EQ(ts_filter_call_method(captureVolume, TS_VOLUME_GET, &level), 0);
		return level;
	}

	TSFactory *factory = nullptr;
	TSSndCard *captureCard = nullptr, *playbackCard = nullptr;
	TSFilter *audioCapture = nullptr, *audioSink = nullptr, *captureVolume = nullptr, *playbackVolume = nullptr,
	         *resampler = nullptr;
	TSTicker *ticker = nullptr;
	bool running = false;
};

// Configures the two files that the tests open as file:capture and file:playback. The speaker file
// has the same name whatever the capture is.
std::string fileDevices(const test::TempDir &dir, const std::string &capture) {
	return "[sound]\nfile_capture_path=" + dir.file(capture) + "\nfile_playback_path=" + dir.file("speaker.wav") + "\n";
}
} // namespace

// Runs the graph once with a tone and once with silence: the meter must follow the capture while
// the speaker stays silent. The tone case then opens the speaker's gain and looks for the tone
// there.
TEST(Trellisa2, MicrophoneGraphMeasuresTheCaptureLevelAndStaysSilent) {
	test::TempDir dir;
	test::writeToneWav(dir.file("tone.wav"), 1000, 1.0);
	test::writeToneWav(dir.file("silence.wav"), 0, 1.0);
	struct Case {
		const char *capture;
		bool tone;
	};
	for (const auto &c : std::vector<Case>{{"tone.wav", true}, {"silence.wav", false}}) {
		test::TestCore core(fileDevices(dir, c.capture));
		ASSERT_EQ(core->start(), 0);
		{
			// The inner block destroys the graph before speaker.wav is read.
			MicrophoneGraph graph(core->cPtr(), "file:capture", "file:playback");
			ASSERT_TRUE(graph.ticker) << c.capture;
			EXPECT_EQ(graph.levelDb(), -120.0f) << "nothing measured before the graph runs";
			graph.start();
			ASSERT_TRUE(graph.running);

			if (c.tone) {
				// A -12 dBFS sine has a power of -15 dBFS.
				ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return graph.levelDb() > -30.0f; }));
				EXPECT_NEAR(graph.levelDb(), -15.0f, 1.0f);
				EXPECT_NEAR(std::pow(10.0, graph.levelDb() / 10.0), 0.0316, 0.008) << "linear power for the meter";
			} else {
				// Silence gives no change to wait for, so the graph simply runs for a while and
				// the level must not have moved.
				test::iterateFor({core.core().get()}, std::chrono::milliseconds(300));
				EXPECT_EQ(graph.levelDb(), -120.0f);
			}

			// The card gains the settings read back while the graph runs.
			float gain = 0.5f, read = 0;
			// 0.5 and 0.25 are exact as floats, so reading them back can be compared for equality.
			EXPECT_EQ(ts_filter_call_method(graph.audioCapture, TS_AUDIO_CAPTURE_SET_VOLUME_GAIN, &gain), 0);
			EXPECT_EQ(ts_filter_call_method(graph.audioCapture, TS_AUDIO_CAPTURE_GET_VOLUME_GAIN, &read), 0);
			EXPECT_EQ(read, 0.5f);
			// A value other than the capture's, so a leftover in read or a gain shared by both
			// cards would be noticed.
			gain = 0.25f;
			EXPECT_EQ(ts_filter_call_method(graph.audioSink, TS_AUDIO_PLAYBACK_SET_VOLUME_GAIN, &gain), 0);
			EXPECT_EQ(ts_filter_call_method(graph.audioSink, TS_AUDIO_PLAYBACK_GET_VOLUME_GAIN, &read), 0);
			EXPECT_EQ(read, 0.25f);
			if (c.tone) {
				// Half the amplitude: a quarter of the power.
				ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return graph.levelDb() < -19.0f; }));
				EXPECT_NEAR(graph.levelDb(), -21.0f, 1.0f);
			}
			test::iterateFor({core.core().get()}, std::chrono::milliseconds(200));
		}
		// The speaker played all along, and only silence.
		const auto speaker = test::readWav(dir.file("speaker.wav"));
		ASSERT_TRUE(speaker.valid) << c.capture;
		// 4800 samples are 0.1 s at 48000 Hz. Without this check an empty recording would pass as
		// silent below.
		EXPECT_GT(speaker.samples.size(), 4800u) << c.capture;
		// levelDb returns -120 for samples that are all zero, so even a faint leak through the
		// muted filter would fail here.
		EXPECT_EQ(test::levelDb(speaker.samples), -120.0) << c.capture;
		if (!c.tone) continue;

		// The same chain with the speaker's volume up does carry the microphone to the speaker. A stalled machine
		// leaves gaps (the device plays on while the graph waits): what reaches the speaker is the tone.
		const auto sound = [&dir] {
			std::vector<int16_t> frames;
			const auto heard = test::readWav(dir.file("speaker.wav"));
			for (size_t at = 0; at + 960 <= heard.samples.size(); at += 960) {
				const std::vector<int16_t> frame(heard.samples.begin() + at, heard.samples.begin() + at + 960);
				if (test::levelDb(frame) > -100.0) frames.insert(frames.end(), frame.begin(), frame.end());
			}
			return frames;
		};
		{
			MicrophoneGraph graph(core->cPtr(), "file:capture", "file:playback");
			float full = 1.0f;
			// Undoes the mute set by the constructor, before the graph starts.
			EXPECT_EQ(ts_filter_call_method(graph.playbackVolume, TS_VOLUME_SET_GAIN, &full), 0);
			graph.start();
			// 14400 samples are 15 frames, or 0.3 s of sound with the gaps left out.
			EXPECT_TRUE(test::waitFor({core.core().get()}, [&] { return sound().size() >= 14400; }));
		}
		const auto heard = sound();
		EXPECT_GE(heard.size(), 14400u);
		// Above -1 dB means that at least 79 % of the power lies at 1000 Hz.
		EXPECT_GT(test::toneShareDb(heard, 48000, 1000), -1.0);
	}
}

// Asks for cards, filters, methods and links that cannot be had. Lookups and creations answer
// null, the other calls -1, and a refused call must leave the existing graph working.
TEST(Trellisa2, RefusesWhatDoesNotExist) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	EXPECT_EQ(tessaron_core_get_ts_factory(nullptr), nullptr);
	TSFactory *factory = tessaron_core_get_ts_factory(core->cPtr());
	ASSERT_NE(factory, nullptr);
	TSSndCardManager *manager = ts_factory_get_snd_card_manager(factory);
	EXPECT_EQ(ts_snd_card_manager_get_card(manager, "pulse:source:nothing"), nullptr);
	EXPECT_EQ(ts_factory_create_filter(factory, 99), nullptr);
	TSSndCard *microphone = ts_snd_card_manager_get_card(manager, "null:capture");
	ASSERT_NE(microphone, nullptr);
	EXPECT_EQ(ts_snd_card_manager_get_card(manager, "null:capture"), microphone) << "one handle per card";
	EXPECT_EQ(ts_snd_card_create_writer(microphone), nullptr) << "a microphone cannot play";

	// Methods and links are checked.
	TSFilter *reader = ts_snd_card_create_reader(microphone);
	TSFilter *volume = ts_factory_create_filter(factory, TS_VOLUME_ID);
	TSFilter *other = ts_factory_create_filter(factory, TS_VOLUME_ID);
	float level = 0;
	EXPECT_EQ(ts_filter_call_method(reader, TS_VOLUME_GET, &level), -1) << "not a reader method";
	EXPECT_EQ(ts_filter_call_method(volume, TS_VOLUME_GET, nullptr), -1);
	EXPECT_EQ(ts_filter_link(reader, 1, volume, 0), -1) << "a reader has one output";
	EXPECT_EQ(ts_filter_link(reader, 0, volume, 0), 0);
	// The reader keeps its link to volume through both refusals, so the graph started below is
	// still whole.
	EXPECT_EQ(ts_filter_link(other, 0, volume, 0), -1) << "the input is taken";
	EXPECT_EQ(ts_filter_unlink(other, 0, volume, 0), -1) << "not linked";
	TSTicker *ticker = ts_ticker_new();
	EXPECT_EQ(ts_ticker_attach(ticker, reader), 0);
	// A second attach of the same reader is refused, and the first stays in force.
	EXPECT_EQ(ts_ticker_attach(ticker, reader), -1);
	// Lets the ticker run, so that the reader is destroyed while in use.
	test::iterateFor({core.core().get()}, std::chrono::milliseconds(100));
	// Destroying a running, linked filter detaches and unlinks it.
	ts_filter_destroy(reader);
	// volume was never attached itself, only reached through the reader's link.
	EXPECT_EQ(ts_ticker_detach(ticker, volume), -1);
	// Succeeds only if destroying the reader removed its link, since the same call was refused
	// above.
	EXPECT_EQ(ts_filter_link(other, 0, volume, 0), 0) << "the destroyed reader freed the input";
	ts_ticker_destroy(ticker);
	// Both filters are still linked to each other here; destroying them takes care of that.
	ts_filter_destroy(volume);
	ts_filter_destroy(other);
}

// Opens files of several formats with one player and compares the durations in milliseconds. The
// core is not started, as probing a file does not need it.
TEST(Trellisa2, MediaPlayerProbesDurations) {
	test::TempDir dir;
	test::writeToneWav(dir.file("voice.wav"), 440, 1.5, 16000, 1);
	test::writeToneWav(dir.file("music.wav"), 440, 2.0, 44100, 2);
	test::writeToneWav(dir.file("blip.wav"), 440, 0.25, 8000, 1);
	// Begins as a Matroska file does and goes on as plain text, so a look at the first bytes alone
	// would accept it.
	test::writeFile(dir.file("broken.mkv"), std::string("\x1a\x45\xdf\xa3", 4) + "not Matroska after all");
	{
		// Puts the samples of voice.wav into a Matroska file: 24000 at 16000 Hz, hence the same
		// 1500 ms. The writer is closed before the player opens the file.
		const auto tone = test::readWav(dir.file("voice.wav"));
		tessaron::media::MatroskaWriter writer;
		std::string error;
		ASSERT_TRUE(writer.open(dir.file("recording.mkv"), 16000, tessaron::media::MatroskaWriter::Codec::Pcm, error));
		writer.write(tone.samples.data(), tone.samples.size());
		writer.close();
	}
	test::writeFile(dir.file("garbage.wav"), "garbage");
	test::TestCore core;
	TSMediaPlayer *player = ts_media_player_new(tessaron_core_get_ts_factory(core->cPtr()), nullptr, nullptr, nullptr);
	ASSERT_NE(player, nullptr);
	EXPECT_EQ(ts_media_player_new(nullptr, nullptr, nullptr, nullptr), nullptr);
	// A duration of -1 also means that opening must fail. The stereo file shows that frames are
	// counted and not single samples, which would give 4000 ms.
	const std::vector<std::pair<std::string, int>> cases = {
	    {"voice.wav", 1500}, {"music.wav", 2000}, {"blip.wav", 250},  {"recording.mkv", 1500},
	    {"broken.mkv", -1},  {"garbage.wav", -1}, {"missing.wav", -1}};
	for (const auto &[file, duration] : cases) {
		EXPECT_EQ(ts_media_player_open(player, dir.file(file).c_str()), duration >= 0) << file;
		EXPECT_EQ(ts_media_player_get_duration(player), duration) << file;
		EXPECT_EQ(ts_media_player_has_video_track(player), 0) << file;
		// Closing between files, also after a failed open, must reset the duration to -1, so no
		// value carries over to the next file.
		ts_media_player_close(player);
		EXPECT_EQ(ts_media_player_get_duration(player), -1) << file;
	}
	EXPECT_EQ(ts_media_player_start(player), -1) << "nothing open";
	ts_media_player_free(player);
}

// Plays a file to a card chosen by its id and looks for the tone in what the speaker recorded.
TEST(Trellisa2, MediaPlayerPlaysOnTheChosenCard) {
	test::TempDir dir;
	test::writeToneWav(dir.file("voice.wav"), 1000, 0.4);
	test::TestCore core("[sound]\nfile_playback_path=" + dir.file("speaker.wav") + "\n");
	ASSERT_EQ(core->start(), 0);
	TSMediaPlayer *player =
	    ts_media_player_new(tessaron_core_get_ts_factory(core->cPtr()), "file:playback", nullptr, nullptr);
	ASSERT_TRUE(ts_media_player_open(player, dir.file("voice.wav").c_str()));
	EXPECT_EQ(ts_media_player_start(player), 0);
	EXPECT_EQ(ts_media_player_start(player), -1) << "already playing";
	// Longer than the 0.4 s of the file, to leave room for a late start.
	test::iterateFor({core.core().get()}, std::chrono::milliseconds(600));
	// The player is freed before the recording is read.
	ts_media_player_free(player);
	const auto speaker = test::readWav(dir.file("speaker.wav"));
	ASSERT_TRUE(speaker.valid);
	// From 0.1 to 0.3 s at 48000 Hz: the middle of the tone, with 0.1 s left at either end for the
	// start and the stop.
	const std::vector<int16_t> tone(speaker.samples.begin() + 4800, speaker.samples.begin() + 14400);
	EXPECT_GT(test::toneShareDb(tone, 48000, 1000), -1.0);
}

} // namespace trellisa2_test
