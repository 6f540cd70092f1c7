// The pieces of a call's audio stream without a network: the jitter buffer's playout order, losses and late
// packets; the codecs (a plug-in's failures included); the echo canceller and noise suppressor against a synthetic echo
// and noise; and the audio side as a whole, its output fed back to its input, including a sender whose clock runs
// faster than the device.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "call/call-media.hh"
#include "harness.hh"
#include "media/audio-codec.hh"
#include "media/audio-stream.hh"
#include "media/codec-plugins.hh"
#include "media/echo-canceller.hh"
#include "media/jitter-buffer.hh"
#include "tone.hh"

namespace media_stream_test {

using tessaron::media::AudioStream;
using tessaron::media::JitterBuffer;
using tessaron::media::ReceivedPacket;
using tessaron::media::Samples;
using tessaron::media::StreamLink;

namespace {
ReceivedPacket packet(uint16_t seq) {
	ReceivedPacket p;
	p.seq = seq;
	p.timestamp = static_cast<uint32_t>(seq) * 160;
	p.size = 1;
	p.payload[0] = static_cast<uint8_t>(seq);
	return p;
}

// Runs "p<seq>" (put) and "t" (take) steps; each take gives "w" (waiting), the sequence number played, or
// "l" (lost, "l>n" when the next packet n is already there).
std::string play(JitterBuffer &buffer, const std::string &steps) {
	std::istringstream in(steps);
	std::string step, out;
	while (in >> step) {
		if (step[0] == 'p') {
			buffer.put(packet(static_cast<uint16_t>(std::stoi(step.substr(1)))));
			continue;
		}
		const ReceivedPacket *played = nullptr, *following = nullptr;
		const auto next = buffer.take(played, following);
		if (!out.empty()) out += ' ';
		if (next == JitterBuffer::Next::Waiting)
			out += 'w';
		else if (next == JitterBuffer::Next::Packet)
			out += std::to_string(played->seq);
		else
			out += following ? "l>" + std::to_string(following->seq) : "l";
	}
	return out;
}

Samples sine(double frequency, size_t count, int rate, size_t offset = 0) {
	Samples samples(count);
	for (size_t i = 0; i < count; ++i)
		samples[i] =
		    static_cast<int16_t>(8000 * std::sin(2 * M_PI * frequency * static_cast<double>(i + offset) / rate));
	return samples;
}
} // namespace

TEST(JitterBuffer, PlaysInSequenceConcealsLossesAndDropsLatePackets) {
	// The target starts at 20 ms: playing starts once the frame to play and 20 ms more are here.
	const struct {
		const char *name, *steps, *played;
		uint64_t late;
	} cases[] = {
	    {"in order", "p10 t p11 t t", "w 10 11", 0},
	    {"reordered", "p10 p12 p11 t t t", "10 11 12", 0},
	    {"lost with the next one here", "p10 p11 p13 p14 t t t t t", "10 11 l>13 13 14", 0},
	    {"late after its turn", "p10 p11 t t p12 p11 p9 t", "10 11 12", 2},
	    {"a duplicate", "p10 p11 p11 t t p12 t", "10 11 12", 0},
	    {"dry: waits for the late packet instead of skipping it", "p10 p11 t t t p12 p13 t t", "10 11 l 12 13", 0},
	    {"wraps around", "p65535 p0 t t p1 t", "65535 0 1", 0},
	    {"the sender starts over", "p10 p11 t t p5000 p5001 p5002 t t", "10 11 5000 5001", 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		JitterBuffer buffer(8000, 20);
		EXPECT_EQ(play(buffer, c.steps), c.played);
		EXPECT_EQ(buffer.latePackets(), c.late);
	}
}

TEST(JitterBuffer, TargetStartsAsConfiguredFollowsJitterAndGrowsWhenDry) {
	JitterBuffer buffer(8000, 100);
	EXPECT_EQ(buffer.targetMs(), 100);
	// Filling up takes the frame to play and the target: 6 packets of 20 ms.
	EXPECT_EQ(play(buffer, "p1 p2 p3 p4 p5 t p6 t"), "w 1");
	// Without jitter the target comes down by 5 ms a second, to the 20 ms floor.
	std::string steps;
	for (int i = 0; i < 1000; ++i)
		steps += " t";
	play(buffer, steps);
	EXPECT_EQ(buffer.targetMs(), JitterBuffer::kMinMs);
	buffer.setJitterMs(10);
	EXPECT_EQ(buffer.targetMs(), 50) << "three times the jitter in reserve";
	JitterBuffer dry(8000, 20);
	play(dry, "p1 p2 t t t");
	EXPECT_EQ(dry.targetMs(), 40) << "a dry buffer asks for one more frame";
	JitterBuffer bounded(8000, 2000);
	EXPECT_EQ(bounded.targetMs(), JitterBuffer::kMaxMs);
}

TEST(AudioCodecs, CarryAToneAndConcealALoss) {
	for (const char *name : {"PCMU", "PCMA", "opus"}) {
		SCOPED_TRACE(name);
		auto encoder = tessaron::media::makeEncoder(name);
		auto decoder = tessaron::media::makeDecoder(name);
		ASSERT_TRUE(encoder && decoder);
		const int rate = encoder->sampleRate();
		const size_t frame = static_cast<size_t>(rate / 50);
		Samples heard;
		std::vector<uint8_t> payload(1400);
		Samples decoded(frame * 6);
		for (int i = 0; i < 50; ++i) {
			const Samples input = sine(1000, frame, rate, frame * i);
			const size_t size = encoder->encode(input.data(), frame, payload.data(), payload.size());
			ASSERT_GT(size, 0u);
			if (i == 30) {
				// Lost: made up for (Opus from the next packet's redundancy, which is not here).
				decoder->conceal(nullptr, 0, decoded.data(), frame);
				heard.insert(heard.end(), decoded.begin(), decoded.begin() + frame);
				continue;
			}
			ASSERT_EQ(decoder->decode(payload.data(), size, decoded.data(), decoded.size()), frame);
			heard.insert(heard.end(), decoded.begin(), decoded.begin() + frame);
		}
		// Past the codec's start: the tone is there, the loss included.
		const Samples steady(heard.begin() + 10 * frame, heard.end());
		EXPECT_GT(test::toneShareDb(steady, rate, 1000), -1.0);
		EXPECT_GT(test::toneWindows(steady, rate, 1000, 0), 0.95);
		EXPECT_EQ(tessaron::media::makeEncoder("G729"), nullptr);
	}
}

namespace {
// The band an Opus packet carries, in kHz of sound, from its first byte's configuration (RFC 6716, 3.1): SILK in
// narrow, medium and wide band, hybrid in super-wide and full band, CELT in narrow, wide, super-wide and full band.
int opusBandKHz(uint8_t toc) {
	static const int silk[] = {4, 6, 8}, celt[] = {4, 8, 12, 20};
	const int config = toc >> 3;
	if (config < 12) return silk[config / 4];
	if (config < 16) return config < 14 ? 12 : 20;
	return celt[(config - 16) / 4];
}
} // namespace

TEST(AudioCodecs, AnOpusEncoderSendsWhatThePeersFormatParametersAskFor) {
	// Frames alternate between two tones, so that a lost frame rebuilt from the next packet's redundancy has its own
	// tone, and one the decoder makes up from the frame before has the other.
	constexpr int kRate = 48000;
	constexpr size_t kFrame = kRate / 50;
	constexpr int kFrames = 50, kLost = 30;
	const auto toneOf = [](int frame) { return frame % 2 ? 500.0 : 1200.0; };
	const struct {
		const char *fmtp;
		bool redundancy;
		int widestBandKHz;
		double mostBytes;
	} cases[] = {
	    {"", false, 20, 100},
	    {"useinbandfec=1", true, 20, 100},
	    {"stereo=1;sprop-stereo=1;useinbandfec=0", false, 20, 100},
	    {"maxplaybackrate=16000;useinbandfec=1", true, 8, 100},
	    // At that rate the encoder itself keeps to the wide band.
	    {"maxaveragebitrate=12000", false, 8, 50},
	    {"maxaveragebitrate=lots;maxplaybackrate=-1", false, 20, 100},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.fmtp);
		auto encoder = tessaron::media::makeEncoder("opus", 48000, c.fmtp);
		auto decoder = tessaron::media::makeDecoder("opus");
		ASSERT_TRUE(encoder && decoder);
		std::vector<std::vector<uint8_t>> packets;
		double bytes = 0;
		int widest = 0;
		for (int i = 0; i < kFrames; ++i) {
			const Samples input = sine(toneOf(i), kFrame, kRate, kFrame * i);
			std::vector<uint8_t> payload(1400);
			payload.resize(encoder->encode(input.data(), kFrame, payload.data(), payload.size()));
			ASSERT_FALSE(payload.empty());
			bytes += double(payload.size());
			widest = std::max(widest, opusBandKHz(payload[0]));
			packets.push_back(std::move(payload));
		}
		EXPECT_LE(bytes / kFrames, c.mostBytes);
		EXPECT_EQ(widest, c.widestBandKHz);

		Samples decoded(kFrame * 6), rebuilt;
		for (int i = 0; i < kLost; ++i)
			decoder->decode(packets[i].data(), packets[i].size(), decoded.data(), decoded.size());
		decoder->conceal(packets[kLost + 1].data(), packets[kLost + 1].size(), decoded.data(), kFrame);
		rebuilt.assign(decoded.begin(), decoded.begin() + kFrame);
		const double ownTone = test::toneShareDb(rebuilt, kRate, toneOf(kLost));
		if (c.redundancy)
			EXPECT_GT(ownTone, -10.0) << "rebuilt from the redundancy";
		else
			EXPECT_LT(ownTone, -15.0) << "made up from the frame before";
	}
}

namespace {
// A plug-in codec that copies the samples, whose callbacks fail while `failing` is set: the encoder with an error,
// the decoder with more samples than there is room for.
bool failing = false;
int destroyed = 0;
int state = 0;

void *makeCopy(tessaron_audio_codec_role) {
	return &state;
}
int encodeCopy(void *, const int16_t *samples, size_t count, uint8_t *payload, size_t capacity) {
	if (failing || count * 2 > capacity) return -1;
	std::memcpy(payload, samples, count * 2);
	return static_cast<int>(count * 2);
}
int decodeCopy(void *, const uint8_t *payload, size_t size, int16_t *samples, size_t capacity) {
	if (failing) return static_cast<int>(capacity) + 1;
	std::memcpy(samples, payload, size);
	return static_cast<int>(size / 2);
}
void destroyCopy(void *) {
	++destroyed;
}
const tessaron_audio_codec_plugin kCopy = {TESSARON_AUDIO_CODEC_PLUGIN_VERSION,
                                           "X-COPY",
                                           8000,
                                           1,
                                           20,
                                           nullptr,
                                           nullptr,
                                           makeCopy,
                                           encodeCopy,
                                           decodeCopy,
                                           destroyCopy};
} // namespace

TEST(AudioCodecs, APluginCoderDropsTheFramesItsCallbacksFailAndCountsThem) {
	test::LogCapture logs;
	{
		auto encoder = tessaron::media::makePluginEncoder(kCopy);
		auto decoder = tessaron::media::makePluginDecoder(kCopy);
		ASSERT_TRUE(encoder && decoder);
		EXPECT_EQ(encoder->sampleRate(), 8000);
		EXPECT_EQ(encoder->frameMs(), 20);
		const Samples tone = sine(1000, 160, 8000);
		std::vector<uint8_t> payload(1400);
		Samples decoded(160);
		ASSERT_EQ(encoder->encode(tone.data(), tone.size(), payload.data(), payload.size()), 320u);
		ASSERT_EQ(decoder->decode(payload.data(), 320, decoded.data(), decoded.size()), 160u);
		EXPECT_EQ(decoded, tone);

		failing = true;
		for (int i = 0; i < 2; ++i)
			EXPECT_EQ(encoder->encode(tone.data(), tone.size(), payload.data(), payload.size()), 0u);
		EXPECT_EQ(decoder->decode(payload.data(), 320, decoded.data(), decoded.size()), 0u);
		failing = false;
		// The stream conceals the frame the decoder failed: with the last one heard.
		Samples concealed(160);
		decoder->conceal(nullptr, 0, concealed.data(), concealed.size());
		EXPECT_EQ(concealed, tone);
	}
	EXPECT_EQ(destroyed, 2);
	EXPECT_TRUE(
	    logs.contains(tessaron::LogLevel::Warning, "X-COPY/8000: frames the plug-in could not encode, dropped: 2"));
	EXPECT_TRUE(
	    logs.contains(tessaron::LogLevel::Warning, "X-COPY/8000: frames the plug-in could not decode, concealed: 1"));
}

TEST(CallQuality, FromLossJitterAndRoundTrip) {
	const struct {
		float loss, jitter, rtt, quality;
	} cases[] = {{0, 0, 0, 5.0f},    {10, 0, 0, 2.5f},    {0, 70, 0, 4.0f},
	             {0, 0, 0.4f, 4.5f}, {100, 500, 1, 1.0f}, {4, 30, 0.35f, 3.3f}};
	for (const auto &c : cases)
		EXPECT_NEAR(tessaron::CallQuality::of(c.loss, c.jitter, c.rtt), c.quality, 1e-4)
		    << c.loss << " " << c.jitter << " " << c.rtt;
}

namespace {
// The network in between: every frame the capture side encoded comes back as a received packet, the
// sequence numbers and timestamps as a sender would give them.
struct Loopback {
	std::shared_ptr<StreamLink> link = std::make_shared<StreamLink>();
	uint16_t seq = 1000;
	uint32_t timestamp = 0;

	void carry() {
		for (const tessaron::media::EncodedFrame *frame; (frame = link->outgoing.readSlot()) != nullptr;
		     link->outgoing.release()) {
			ReceivedPacket *slot = link->incoming.writeSlot();
			ASSERT_NE(slot, nullptr);
			slot->seq = seq++;
			slot->timestamp = timestamp;
			timestamp += frame->samples;
			slot->size = frame->size;
			std::copy_n(frame->payload, frame->size, slot->payload);
			link->incoming.publish();
		}
	}
};
} // namespace

TEST(AudioStream, CarriesTheToneMutesAndMeasuresLevels) {
	const struct {
		const char *codec;
		int rate;
	} codecs[] = {{"PCMU", 8000}, {"opus", 48000}};
	for (const auto &c : codecs) {
		SCOPED_TRACE(c.codec);
		Loopback net;
		std::string error;
		auto stream = AudioStream::create(net.link, c.codec, c.rate, "", 40, {}, error);
		ASSERT_TRUE(stream) << error;
		Samples heard;
		for (size_t i = 0; i < 100; ++i) {
			if (i == 60) net.link->microphoneMuted = true;
			const Samples captured = sine(1000, 960, 48000, 960 * i);
			stream->onCaptured(captured.data(), captured.size());
			if (i == 20) EXPECT_GT(net.link->recordLevelDb.load(), -30.0f);
			if (i == 70) EXPECT_EQ(net.link->recordLevelDb.load(), -120.0f) << "muted";
			net.carry();
			Samples frame(960, 0);
			stream->mixInto(frame.data(), frame.size());
			heard.insert(heard.end(), frame.begin(), frame.end());
		}
		EXPECT_GT(test::toneWindows(Samples(heard.begin() + 960 * 10, heard.begin() + 960 * 55), 48000, 1000, 0), 0.95);
		EXPECT_LT(test::levelDb(Samples(heard.begin() + 960 * 80, heard.end())), -60.0) << "the muted part";
		EXPECT_GT(net.link->playLevelDb.load(), -130.0f);
		EXPECT_EQ(net.link->latePackets.load(), 0u);
	}
}

TEST(AudioStream, FollowsASenderWhoseClockRunsFasterWithoutLosingFrames) {
	// The sender sends 0.5 % more frames than the device plays: 201 frames each 200 device frames, for a minute.
	Loopback net;
	std::string error;
	auto stream = AudioStream::create(net.link, "PCMU", 8000, "", 40, {}, error);
	ASSERT_TRUE(stream) << error;
	const Samples captured = sine(1000, 960, 48000);
	double highest = 0;
	Samples tail;
	for (size_t i = 0; i < 3000; ++i) {
		stream->onCaptured(captured.data(), captured.size());
		if (i % 200 == 0) stream->onCaptured(captured.data(), captured.size());
		net.carry();
		Samples frame(960, 0);
		stream->mixInto(frame.data(), frame.size());
		if (i > 500) highest = std::max<double>(highest, net.link->jitterBufferMs.load());
		if (i >= 2900) tail.insert(tail.end(), frame.begin(), frame.end());
	}
	EXPECT_EQ(net.link->latePackets.load(), 0u);
	EXPECT_LT(highest, 150) << "the buffer does not grow without bound";
	EXPECT_GT(test::toneWindows(tail, 48000, 1000, 0), 0.95) << "and the tone plays on, unbroken";
}

namespace {
// Reproducible broadband noise, as speech is to a canceller.
Samples noise(size_t count, int amplitude, uint32_t seed) {
	Samples samples(count);
	for (auto &sample : samples) {
		seed = seed * 1664525u + 1013904223u;
		sample = static_cast<int16_t>(static_cast<int>(seed >> 16) % (2 * amplitude + 1) - amplitude);
	}
	return samples;
}
} // namespace

TEST(EchoCanceller, TakesOutWhatTheSpeakerPutIntoTheMicrophoneAndKeepsTheVoice) {
	using tessaron::media::EchoCanceller;
	constexpr size_t kFrame = 960;
	// The speaker plays noise for 6 s; the microphone hears it 12 ms later at half its level, then only the near
	// voice (a 440 Hz tone) for 2 s.
	const Samples far = noise(kFrame * 300, 4000, 7);
	const size_t delay = 48 * 12;
	EchoCanceller canceller(true, false);
	Samples heard, cleaned;
	for (size_t i = 0; i < 400; ++i) {
		Samples played(kFrame, 0), microphone(kFrame, 0);
		if (i < 300) std::copy_n(far.begin() + i * kFrame, kFrame, played.begin());
		for (size_t j = 0; j < kFrame; ++j) {
			const size_t at = i * kFrame + j;
			if (at >= delay && at - delay < far.size()) microphone[j] = static_cast<int16_t>(far[at - delay] / 2);
		}
		if (i >= 300) microphone = sine(440, kFrame, 48000, i * kFrame);
		canceller.played(played.data(), played.size());
		heard.insert(heard.end(), microphone.begin(), microphone.end());
		canceller.process(microphone.data(), microphone.size());
		cleaned.insert(cleaned.end(), microphone.begin(), microphone.end());
	}
	const auto seconds = [&](const Samples &signal, double from, double to) {
		return Samples(signal.begin() + static_cast<long>(from * 48000),
		               signal.begin() + static_cast<long>(to * 48000));
	};
	const double echo = test::levelDb(seconds(heard, 4, 6));
	const double left = test::levelDb(seconds(cleaned, 4, 6));
	EXPECT_LT(left, echo - 20) << "echo at " << echo << " dB, left " << left << " dB once converged";
	EXPECT_GT(test::toneWindows(seconds(cleaned, 6.5, 8), 48000, 440, 0), 0.9) << "the near voice passes";
	EXPECT_NEAR(test::levelDb(seconds(cleaned, 6.5, 8)), test::levelDb(seconds(heard, 6.5, 8)), 6);

	// The noise suppressor lowers a steady hiss.
	EchoCanceller suppressor(false, true);
	Samples hiss = noise(kFrame * 200, 300, 11);
	const double before = test::levelDb(seconds(hiss, 3, 4));
	for (size_t i = 0; i < 200; ++i)
		suppressor.process(hiss.data() + i * kFrame, kFrame);
	EXPECT_LT(test::levelDb(seconds(hiss, 3, 4)), before - 6);
}

} // namespace media_stream_test
