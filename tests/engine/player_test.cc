// Players and recorders of a core with the file devices: files play to their end on the playback device (the
// output file then holds them), positions follow seeks and the end, and a voice recorded from the microphone
// file lasts as long as it ran and plays back with its tone.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include <fstream>
#include <thread>

#include "harness.hh"
#include "media/matroska-writer.hh"
#include "tone.hh"

namespace player_test {

using tessaron::MediaFileFormat;
using tessaron::Player;
using tessaron::Recorder;
using PlayerState = tessaron::Player::State;
using RecorderState = tessaron::Recorder::State;

namespace {
class Ends : public tessaron::PlayerListener {
public:
	void onEofReached(const std::shared_ptr<Player> &) override {
		++count;
	}
	int count = 0;
};

// A core whose microphone plays a 1 kHz tone and whose speaker writes out-<n>.wav (one file per opening).
struct Fixture {
	test::TempDir files;
	std::unique_ptr<test::TestCore> core;

	Fixture() {
		test::writeToneWav(files.file("mic.wav"), 1000, 1.0, 48000);
		core = std::make_unique<test::TestCore>("[sound]\nfile_capture_path=" + files.file("mic.wav") +
		                                        "\nfile_playback_path=" + files.file("out-%n.wav") + "\n");
		EXPECT_EQ((*core)->start(), 0);
	}
	tessaron::Core *get() const {
		return core->core().get();
	}
	tessaron::Core *operator->() const {
		return get();
	}
	// Plays the file to its end; what the speaker wrote (invalid when the player did not reach the end). The core
	// may first be left alone for a while, as a loaded machine does, so that it notices the end late.
	test::Wav playToTheEnd(const std::shared_ptr<Player> &player,
	                       int opening,
	                       std::chrono::milliseconds unattended = std::chrono::milliseconds(0)) {
		auto ends = std::make_shared<Ends>();
		player->addListener(ends);
		EXPECT_EQ(player->start(), 0);
		EXPECT_EQ(player->getState(), PlayerState::Playing);
		std::this_thread::sleep_for(unattended);
		const bool ended = test::waitFor(
		    {get()}, [&] { return ends->count > 0; }, std::chrono::seconds(10));
		player->removeListener(ends);
		if (!ended) return {};
		EXPECT_EQ(ends->count, 1);
		EXPECT_EQ(player->getState(), PlayerState::Paused);
		EXPECT_EQ(player->getCurrentPosition(), player->getDuration());
		// The device closes its file once nothing plays on it.
		test::Wav out;
		test::waitFor({get()}, [&] {
			out = test::readWav(files.file("out-" + std::to_string(opening) + ".wav"));
			return out.valid && !std::ifstream(files.file("out-" + std::to_string(opening + 1) + ".wav")).good();
		});
		return out;
	}
};

} // namespace

TEST(Player, PlaysWavAndMatroskaToTheEndOnItsDevice) {
	Fixture phone;
	test::writeToneWav(phone.files.file("tone.wav"), 1000, 0.6, 16000);
	{
		const auto tone = test::readWav(phone.files.file("tone.wav"));
		tessaron::media::MatroskaWriter writer;
		std::string error;
		ASSERT_TRUE(writer.open(phone.files.file("tone.mka"), 16000, writer.defaultCodec(), error));
		writer.write(tone.samples.data(), tone.samples.size());
		writer.close();
	}
	int opening = 0;
	for (const char *file : {"tone.wav", "tone.mka"}) {
		SCOPED_TRACE(file);
		const auto player = phone->createLocalPlayer("file:playback", "", nullptr);
		ASSERT_TRUE(player);
		EXPECT_EQ(player->getCore().get(), phone.get());
		EXPECT_EQ(player->getState(), PlayerState::Closed);
		ASSERT_EQ(player->open(phone.files.file(file)), 0);
		EXPECT_EQ(player->getState(), PlayerState::Paused);
		EXPECT_NEAR(player->getDuration(), 600, 10);
		EXPECT_EQ(player->getCurrentPosition(), 0);
		const auto out = phone.playToTheEnd(player, ++opening);
		ASSERT_TRUE(out.valid);
		EXPECT_NEAR(out.samples.size() / 48000.0, 0.6, 0.06);
		EXPECT_GE(test::toneWindows(out.samples, 48000, 1000, 0.05), 0.8);
	}
	// The output device by default, at the player's gain.
	const auto player = phone->createLocalPlayer("", "", nullptr);
	ASSERT_EQ(player->open(phone.files.file("tone.wav")), 0);
	player->setVolumeGain(0.1f);
	EXPECT_FLOAT_EQ(player->getVolumeGain(), 0.1f);
	// The end noticed long after it was played: the file holds the sound and no silence after it.
	const auto quiet = phone.playToTheEnd(player, ++opening, std::chrono::milliseconds(1000));
	EXPECT_NEAR(test::levelDb(test::slice(quiet, 0.1, 0.5)), -15.0 - 20.0, 1.0);
	EXPECT_NEAR(quiet.samples.size() / 48000.0, 0.6, 0.06);
}

TEST(Player, SeeksPausesAndRefusesWhenClosed) {
	Fixture phone;
	test::writeToneWav(phone.files.file("tone.wav"), 1000, 2.0, 16000);
	const auto player = phone->createLocalPlayer("file:playback", "", nullptr);
	EXPECT_EQ(player->start(), -1);
	EXPECT_EQ(player->pause(), -1);
	EXPECT_EQ(player->seek(100), -1);
	EXPECT_EQ(player->getDuration(), 0);
	EXPECT_FALSE(player->getIsVideoAvailable());
	EXPECT_EQ(player->createWindowId(), nullptr);

	ASSERT_EQ(player->open(phone.files.file("tone.wav")), 0);
	for (const auto &[asked, position] : std::vector<std::pair<int, int>>{{1500, 1500}, {9999, 2000}, {-5, 0}}) {
		EXPECT_EQ(player->seek(asked), 0);
		EXPECT_EQ(player->getCurrentPosition(), position) << asked;
	}
	// From 1.7 s, 300 ms are left to play.
	EXPECT_EQ(player->seek(1700), 0);
	const auto rest = phone.playToTheEnd(player, 1);
	ASSERT_TRUE(rest.valid);
	EXPECT_NEAR(rest.samples.size() / 48000.0, 0.3, 0.06);

	// After the end, start begins again; a pause keeps the place, a seek while playing plays on.
	EXPECT_EQ(player->start(), 0);
	ASSERT_TRUE(test::waitFor({phone.get()}, [&] { return player->getCurrentPosition() >= 200; }));
	EXPECT_LT(player->getCurrentPosition(), 1000);
	EXPECT_EQ(player->seek(1900), 0);
	EXPECT_EQ(player->getState(), PlayerState::Playing);
	EXPECT_GE(player->getCurrentPosition(), 1900);
	EXPECT_EQ(player->pause(), 0);
	EXPECT_EQ(player->getState(), PlayerState::Paused);
	EXPECT_GE(player->getCurrentPosition(), 1900);

	player->close();
	EXPECT_EQ(player->getState(), PlayerState::Closed);
	EXPECT_EQ(player->getDuration(), 0);
	EXPECT_EQ(player->start(), -1);
	test::writeFile(phone.files.file("text.mkv"), "words, not sound");
	for (const char *file : {"missing.wav", "text.mkv"}) {
		EXPECT_EQ(player->open(phone.files.file(file)), -1) << file;
		EXPECT_EQ(player->getState(), PlayerState::Closed) << file;
	}
}

TEST(Recorder, RecordsTheMicrophoneIntoAFileThePlayerPlays) {
	Fixture phone;
	struct Case {
		MediaFileFormat format;
		const char *file;
	};
	int opening = 0;
	for (const auto &c :
	     std::vector<Case>{{MediaFileFormat::Mkv, "voice.mkv"}, {MediaFileFormat::Unknown, "voice.wav"}}) {
		SCOPED_TRACE(c.file);
		auto params = phone->createRecorderParams();
		params->setFileFormat(c.format);
		const auto recorder = phone->createRecorder(params);
		ASSERT_TRUE(recorder);
		EXPECT_EQ(recorder->getState(), RecorderState::Closed);
		EXPECT_EQ(recorder->start(), -1);
		ASSERT_EQ(recorder->open(phone.files.file(c.file)), 0);
		EXPECT_EQ(recorder->getFile(), phone.files.file(c.file));
		EXPECT_EQ(recorder->getState(), RecorderState::Paused);
		ASSERT_EQ(recorder->start(), 0);
		EXPECT_EQ(recorder->getState(), RecorderState::Running);
		ASSERT_TRUE(test::waitFor({phone.get()}, [&] { return recorder->getDuration() >= 1000; }));
		EXPECT_NEAR(recorder->getCaptureVolume(), 0.18, 0.03) << "the tone's RMS at -12 dBFS peak";
		// Paused and started again: the file goes on.
		EXPECT_EQ(recorder->pause(), 0);
		EXPECT_EQ(recorder->getCaptureVolume(), 0.0f);
		EXPECT_EQ(recorder->start(), 0);
		ASSERT_TRUE(test::waitFor({phone.get()}, [&] { return recorder->getDuration() >= 2000; }));
		EXPECT_EQ(recorder->close(), 0);
		EXPECT_EQ(recorder->close(), -1);
		EXPECT_EQ(recorder->getState(), RecorderState::Closed);
		const int recorded = recorder->getDuration();
		EXPECT_NEAR(recorded, 2000, 100);

		const auto player = phone->createLocalPlayer("file:playback", "", nullptr);
		ASSERT_EQ(player->open(phone.files.file(c.file)), 0);
		EXPECT_NEAR(player->getDuration(), recorded, 100);
		const auto out = phone.playToTheEnd(player, ++opening);
		EXPECT_GE(test::toneWindows(out.samples, 48000, 1000, 0.1), 0.8);
	}

	auto video = phone->createRecorderParams();
	video->setVideoCodec("video/vp8");
	EXPECT_FALSE(phone->createRecorder(video));
	auto smff = phone->createRecorderParams();
	smff->setFileFormat(MediaFileFormat::Smff);
	EXPECT_FALSE(phone->createRecorder(smff));
	const auto recorder = phone->createRecorder(phone->createRecorderParams());
	EXPECT_EQ(recorder->open(phone.files.file("voice.ogg")), -1) << "a name that tells no format";
	EXPECT_EQ(recorder->getState(), RecorderState::Closed);
}

} // namespace player_test
