// The engine's own Matroska writer and reader: what is written reads back (PCM exactly, Opus as the tone it
// was), a file whose writer never finished still reads up to its last flushed cluster, any sample can be reached,
// files made elsewhere (other tracks, block groups, fixed-size lacing, stereo) read, and what cannot be played
// is refused with a reason. Pictures written beside the sound (VP8, H.264 kept in AVC form) read back with their
// times and key frames, the track declared at the first key frame.
#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

#include "harness.hh"
#include "media/ebml.hh"
#include "media/h264-avc.hh"
#include "media/matroska-reader.hh"
#include "media/matroska-writer.hh"
#include "media/sound-file.hh"
#include "tone.hh"
#include "video/h264-payload.hh"

namespace matroska_test {

using tessaron::media::MatroskaReader;
using tessaron::media::MatroskaWriter;
using tessaron::media::Samples;
using tessaron::media::SoundFileReader;
namespace ebml = tessaron::media::ebml;

namespace {
// 1 kHz at 16 kHz, -12 dBFS.
Samples tone(double seconds) {
	Samples samples(static_cast<size_t>(seconds * 16000));
	for (size_t i = 0; i < samples.size(); ++i)
		samples[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 1000 * i / 16000.0));
	return samples;
}

// Writes the samples in uneven pieces, as a recorder thread would hand them.
void writeInPieces(MatroskaWriter &writer, const Samples &samples) {
	for (size_t at = 0; at < samples.size(); at += 333)
		ASSERT_TRUE(writer.write(samples.data() + at, std::min<size_t>(333, samples.size() - at)));
}

Samples readAll(SoundFileReader &reader) {
	Samples out;
	while (reader.read(out, 1000) > 0) {
	}
	return out;
}

// A Matroska file around the given tracks and clusters.
std::string
matroska(const ebml::Buffer &tracks, const ebml::Buffer &clusters, const std::string &docType = "matroska") {
	ebml::Buffer header;
	header.string(ebml::DocType, docType);
	ebml::Buffer file;
	file.master(ebml::Header, header);
	ebml::Buffer segment;
	segment.master(ebml::Tracks, tracks);
	segment.bytes.insert(segment.bytes.end(), clusters.bytes.begin(), clusters.bytes.end());
	file.master(ebml::Segment, segment);
	return std::string(file.bytes.begin(), file.bytes.end());
}

ebml::Buffer
track(uint64_t number, uint64_t type, const std::string &codec, uint64_t channels = 1, uint64_t bitDepth = 16) {
	ebml::Buffer audio;
	audio.real(ebml::SamplingFrequency, 8000.0);
	audio.uint(ebml::Channels, channels);
	audio.uint(ebml::BitDepth, bitDepth);
	ebml::Buffer entry;
	entry.uint(ebml::TrackNumber, number);
	entry.uint(ebml::TrackType, type);
	entry.string(ebml::CodecId, codec);
	entry.master(ebml::Audio, audio);
	ebml::Buffer tracks;
	tracks.master(ebml::TrackEntry, entry);
	return tracks;
}

// A block's header (track, time 0, flags) and its frames' bytes.
std::vector<uint8_t> block(uint8_t trackNumber, uint8_t flags, const std::vector<uint8_t> &data) {
	std::vector<uint8_t> bytes{static_cast<uint8_t>(0x80 | trackNumber), 0, 0, flags};
	bytes.insert(bytes.end(), data.begin(), data.end());
	return bytes;
}

std::string mkvOpenError(const std::string &path) {
	MatroskaReader reader;
	std::string error;
	EXPECT_FALSE(reader.open(path, error));
	return error;
}
} // namespace

TEST(Matroska, WhatIsWrittenReadsBack) {
	test::TempDir dir;
	const Samples written = tone(1.5);
	for (const auto codec : {MatroskaWriter::Codec::Pcm, MatroskaWriter::Codec::Opus}) {
		const bool opus = codec == MatroskaWriter::Codec::Opus;
		SCOPED_TRACE(opus ? "opus" : "pcm");
		const std::string path = dir.file(opus ? "opus.mka" : "pcm.mkv");
		MatroskaWriter writer;
		std::string error;
		ASSERT_TRUE(writer.open(path, 16000, codec, error)) << error;
		writeInPieces(writer, written);
		writer.close();

		MatroskaReader reader;
		ASSERT_TRUE(reader.open(path, error)) << error;
		EXPECT_FALSE(reader.hasVideo());
		EXPECT_EQ(reader.sampleRate(), opus ? 48000 : 16000);
		EXPECT_NEAR(reader.durationMs(), 1500, opus ? 20 : 0);
		const Samples read = readAll(reader);
		EXPECT_EQ(read.size(), reader.frames());
		if (opus) {
			const Samples middle(read.begin() + 4800, read.end() - 4800);
			EXPECT_GT(test::toneShareDb(middle, 48000, 1000), -1.0);
			EXPECT_NEAR(test::levelDb(middle), -15.0, 1.5);
		} else {
			EXPECT_EQ(read, written);
		}

		// Seeking lands on the sample asked, and reading goes on to the end from there.
		ASSERT_TRUE(reader.seek(reader.frames() * 7 / 15));
		Samples rest = readAll(reader);
		EXPECT_EQ(rest.size(), reader.frames() - reader.frames() * 7 / 15);
		if (!opus) EXPECT_TRUE(std::equal(rest.begin(), rest.end(), written.begin() + 11200));
		if (opus) EXPECT_GT(test::toneShareDb(Samples(rest.begin() + 480, rest.end() - 4800), 48000, 1000), -1.0);
		ASSERT_TRUE(reader.seek(reader.frames() + 100));
		EXPECT_TRUE(readAll(reader).empty()) << "a seek past the end stops there";
	}
}

TEST(Matroska, AnUnfinishedOrCutFileReadsUpToWhatItHolds) {
	test::TempDir dir;
	const Samples written = tone(6.0);
	std::string error;
	{
		// Still being written: the first cluster (5 s) is flushed, sizes are unknown.
		MatroskaWriter writer;
		ASSERT_TRUE(writer.open(dir.file("open.mkv"), 16000, MatroskaWriter::Codec::Pcm, error));
		writeInPieces(writer, written);
		MatroskaReader reader;
		ASSERT_TRUE(reader.open(dir.file("open.mkv"), error)) << error;
		EXPECT_GE(reader.durationMs(), 5000);
		EXPECT_LE(reader.durationMs(), 6000);
		const Samples read = readAll(reader);
		EXPECT_TRUE(std::equal(read.begin(), read.end(), written.begin()));
	}
	// Finished, then cut in its second cluster: the blocks before the cut are kept.
	std::string whole = test::readFile(dir.file("open.mkv"));
	test::writeFile(dir.file("cut.mkv"), whole.substr(0, whole.size() - 16000));
	MatroskaReader reader;
	ASSERT_TRUE(reader.open(dir.file("cut.mkv"), error)) << error;
	EXPECT_GT(reader.durationMs(), 5000);
	EXPECT_LT(reader.durationMs(), 6000);
}

TEST(Matroska, FilesMadeElsewhereReadAndTheUnplayableAreRefused) {
	test::TempDir dir;
	// A video track first, then stereo PCM in a block group with two frames laced at fixed size, and a
	// SimpleBlock: left and right are averaged.
	ebml::Buffer tracks = track(1, ebml::kTrackVideo, "V_VP8");
	const ebml::Buffer audio = track(2, ebml::kTrackAudio, "A_PCM/INT/LIT", 2);
	tracks.bytes.insert(tracks.bytes.end(), audio.bytes.begin(), audio.bytes.end());
	ebml::Buffer group;
	const auto laced = block(2, 0x04, {1, 100, 0, 200, 0, 10, 0, 30, 0});
	group.binary(ebml::Block, laced.data(), laced.size());
	ebml::Buffer cluster;
	cluster.uint(ebml::Timecode, 0);
	const auto picture = block(1, 0x80, {9, 9, 9, 9});
	cluster.binary(ebml::SimpleBlock, picture.data(), picture.size());
	cluster.master(ebml::BlockGroup, group);
	cluster.binary(ebml::Void, "\0\0", 2);
	const auto simple = block(2, 0x80, {0xF0, 0xFF, 0x10, 0x00});
	cluster.binary(ebml::SimpleBlock, simple.data(), simple.size());
	ebml::Buffer clusters;
	clusters.master(ebml::Cluster, cluster);
	test::writeFile(dir.file("foreign.webm"), matroska(tracks, clusters, "webm"));

	std::string error;
	auto reader = SoundFileReader::open(dir.file("foreign.webm"), error);
	ASSERT_TRUE(reader) << error;
	EXPECT_TRUE(reader->hasVideo());
	EXPECT_EQ(reader->sampleRate(), 8000);
	EXPECT_EQ(readAll(*reader), (Samples{150, 20, 0}));

	ebml::Buffer oneCluster;
	oneCluster.master(ebml::Cluster, cluster);
	ebml::Buffer xiphCluster;
	const auto xiph = block(2, 0x02, {1, 2, 0, 0, 0, 0});
	xiphCluster.binary(ebml::SimpleBlock, xiph.data(), xiph.size());
	ebml::Buffer xiphClusters;
	xiphClusters.master(ebml::Cluster, xiphCluster);
	const std::vector<std::pair<std::string, std::string>> refused = {
	    {"garbage.mkv", "\x1A\x45\xDF\xA3garbage"},
	    {"other.mkv", matroska(audio, oneCluster, "quicktime")},
	    {"video.mkv", matroska(track(1, ebml::kTrackVideo, "V_VP8"), oneCluster)},
	    {"vorbis.mkv", matroska(track(2, ebml::kTrackAudio, "A_VORBIS"), oneCluster)},
	    {"24bit.mkv", matroska(track(2, ebml::kTrackAudio, "A_PCM/INT/LIT", 1, 24), oneCluster)},
	    {"xiph.mkv", matroska(audio, xiphClusters)},
	};
	const std::vector<std::string> reasons = {"not a Matroska file", "not a Matroska file",
	                                          "no audio track",      "unsupported audio codec A_VORBIS",
	                                          "only 16-bit PCM",     "lacing"};
	for (size_t i = 0; i < refused.size(); ++i) {
		test::writeFile(dir.file(refused[i].first), refused[i].second);
		EXPECT_NE(mkvOpenError(dir.file(refused[i].first)).find(reasons[i]), std::string::npos) << refused[i].first;
	}
	EXPECT_FALSE(SoundFileReader::open(dir.file("missing.mkv"), error));
	EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(Matroska, PicturesWrittenBesideTheSoundReadBackInEachCodec) {
	using tessaron::media::EncodedPicture;
	using tessaron::video::VideoCodec;
	test::TempDir dir;
	// H.264 in Annex B with start codes of three and four bytes: a key frame with its parameter sets, then slices.
	const std::vector<uint8_t> sps{0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x02, 0x80}, pps{0x68, 0xCE, 0x3C, 0x80};
	auto annexB = [](std::initializer_list<std::vector<uint8_t>> units) {
		std::vector<uint8_t> out;
		bool shortCode = false;
		for (const auto &unit : units) {
			out.insert(out.end(), shortCode ? 3 : 4, 0);
			out.back() = 1;
			out.insert(out.end(), unit.begin(), unit.end());
			shortCode = !shortCode;
		}
		return out;
	};
	struct Case {
		VideoCodec codec;
		std::string codecId;
		std::vector<uint8_t> key, delta;
	};
	const std::vector<Case> cases = {
	    {VideoCodec::Vp8, "vp8", {0x10, 0x02, 0x00, 0x9D, 0x01, 0x2A}, {0x31, 0x07, 0x00, 0x04}},
	    {VideoCodec::H264, "h264", annexB({sps, pps, {0x65, 0x88, 0x84, 0x21}}), annexB({{0x41, 0x9A, 0x02}})},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.codecId);
		const std::string path = dir.file(c.codecId + ".mkv");
		MatroskaWriter writer;
		std::string error;
		ASSERT_TRUE(writer.open(path, 16000, MatroskaWriter::Codec::Pcm, error, true)) << error;
		EXPECT_TRUE(writer.takesPictures());
		EncodedPicture picture;
		picture.codec = c.codec;
		picture.width = 320;
		picture.height = 240;
		const auto put = [&](const std::vector<uint8_t> &bytes, bool key, uint64_t ms) {
			picture.data = bytes.data();
			picture.size = bytes.size();
			picture.keyFrame = key;
			picture.timeMs = ms;
			return writer.writePicture(picture);
		};
		// A delta picture before any key frame has nothing to refer to.
		EXPECT_FALSE(put(c.delta, false, 0));
		// A second of sound, a picture every 40 ms from a key frame on (one late, kept in order), a key frame
		// again at 6 s, in the second cluster.
		const Samples sound = tone(1.0);
		for (int i = 0; i < 25; ++i) {
			ASSERT_TRUE(writer.write(sound.data() + i * 640, 640));
			ASSERT_TRUE(put(i == 0 ? c.key : c.delta, i == 0, i == 10 ? 0 : i * 40));
		}
		ASSERT_TRUE(put(c.key, true, 6000));
		picture.codec = c.codec == VideoCodec::Vp8 ? VideoCodec::H264 : VideoCodec::Vp8;
		EXPECT_FALSE(put(c.key, true, 6040)) << "a second codec";
		writer.close();

		MatroskaReader reader;
		ASSERT_TRUE(reader.open(path, error)) << error;
		EXPECT_TRUE(reader.hasVideo());
		EXPECT_NEAR(reader.durationMs(), 1000, 20) << "the sound's length";
		const auto &video = reader.video();
		ASSERT_TRUE(video);
		EXPECT_EQ(video->codec, c.codec);
		EXPECT_EQ(std::make_pair(video->width, video->height), std::make_pair(320, 240));
		ASSERT_EQ(video->pictures.size(), 26u);
		std::vector<uint8_t> bytes(video->largest), back(video->largest * 4);
		for (size_t i = 0; i < video->pictures.size(); ++i) {
			const auto &read = video->pictures[i];
			EXPECT_EQ(read.timeMs, i == 25 ? 6000 : i == 10 ? 360 : static_cast<int64_t>(i) * 40) << i;
			EXPECT_EQ(read.keyFrame, i == 0 || i == 25) << i;
			ASSERT_TRUE(reader.readPicture(read, bytes.data()));
			std::vector<uint8_t> got(bytes.begin(), bytes.begin() + read.size);
			const auto &wanted = read.keyFrame ? c.key : c.delta;
			if (c.codec == VideoCodec::H264) {
				// Back in Annex B, every start code of four bytes.
				const size_t size = tessaron::video::avcToAnnexB(got.data(), got.size(),
				                                                 tessaron::video::avcLengthSize(video->configuration),
				                                                 back.data(), back.size());
				got.assign(back.begin(), back.begin() + size);
				std::vector<uint8_t> longCodes;
				size_t from = 0;
				const uint8_t *nal;
				size_t nalSize;
				while (tessaron::video::nextH264Nal(wanted.data(), wanted.size(), from, nal, nalSize)) {
					longCodes.insert(longCodes.end(), {0, 0, 0, 1});
					longCodes.insert(longCodes.end(), nal, nal + nalSize);
				}
				EXPECT_EQ(got, longCodes) << i;
			} else {
				EXPECT_EQ(got, wanted) << i;
			}
		}
		if (c.codec == VideoCodec::H264) {
			std::vector<uint8_t> sets{0, 0, 0, 1};
			sets.insert(sets.end(), sps.begin(), sps.end());
			sets.insert(sets.end(), {0, 0, 0, 1});
			sets.insert(sets.end(), pps.begin(), pps.end());
			EXPECT_EQ(tessaron::video::annexBParameterSets(video->configuration), sets);
		}
	}
	// A file of sound alone keeps no pictures.
	MatroskaWriter writer;
	std::string error;
	ASSERT_TRUE(writer.open(dir.file("sound.mka"), 16000, MatroskaWriter::Codec::Pcm, error));
	EXPECT_FALSE(writer.takesPictures());
	EncodedPicture picture;
	const std::vector<uint8_t> bytes{1, 2, 3};
	picture.data = bytes.data();
	picture.size = bytes.size();
	picture.keyFrame = true;
	picture.width = picture.height = 64;
	EXPECT_FALSE(writer.writePicture(picture));
}

TEST(Matroska, WritersAreChosenByFormatOrName) {
	test::TempDir dir;
	using tessaron::MediaFileFormat;
	using tessaron::media::SoundFileWriter;
	std::string error;
	struct Case {
		const char *file;
		MediaFileFormat format;
		const char *magic; // null: refused
	};
	for (const auto &c : std::vector<Case>{{"a.wav", MediaFileFormat::Unknown, "RIFF"},
	                                       {"b.MKA", MediaFileFormat::Unknown, "\x1A\x45\xDF\xA3"},
	                                       {"c.mkv", MediaFileFormat::Unknown, "\x1A\x45\xDF\xA3"},
	                                       {"d.ogg", MediaFileFormat::Unknown, nullptr},
	                                       {"e.ogg", MediaFileFormat::Mkv, "\x1A\x45\xDF\xA3"},
	                                       {"f.mkv", MediaFileFormat::Wav, "RIFF"},
	                                       {"g.mkv", MediaFileFormat::Smff, nullptr}}) {
		auto writer = SoundFileWriter::create(dir.file(c.file), 16000, error, c.format);
		EXPECT_EQ(writer != nullptr, c.magic != nullptr) << c.file << ": " << error;
		if (!writer) continue;
		writer->write(tone(0.1).data(), 1600);
		writer->close();
		EXPECT_EQ(test::readFile(dir.file(c.file)).substr(0, 4), c.magic) << c.file;
		EXPECT_NEAR(SoundFileReader::open(dir.file(c.file), error)->durationMs(), 100, 10) << c.file;
	}
}

// A recording is the user's alone, whatever the session's mask: the file 0600, a folder it makes 0700, and a file
// it records over brought to the user alone.
TEST(Matroska, RecordingsAreTheUsersAlone) {
	test::TempDir dir;
	test::UsualMask mask;
	using test::modeOf;
	test::writeFile(dir.file("again.mkv"), "an earlier recording");
	::chmod(dir.file("again.mkv").c_str(), 0644);
	for (const char *name : {"calls/call.mkv", "calls/voice.mka", "calls/sound.wav", "again.mkv"}) {
		std::string error;
		auto writer = tessaron::media::SoundFileWriter::create(dir.file(name), 16000, error);
		ASSERT_TRUE(writer) << name << ": " << error;
		writer->write(tone(0.1).data(), 1600);
		writer->close();
		EXPECT_EQ(modeOf(dir.file(name)), 0600u) << name;
	}
	EXPECT_EQ(modeOf(dir.file("calls")), 0700u);
}

} // namespace matroska_test
