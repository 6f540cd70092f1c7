// The codecs of call audio: an encoder turns one frame of samples at the codec's rate into a payload, a
// decoder turns a payload back into samples or, for a packet that never came, makes up for it (from the next
// packet's redundant data when the codec carries some, else by concealment). Made in the engine thread, used
// in one audio thread; they do not allocate while coding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessaron {
namespace media {

class AudioEncoder {
public:
	virtual ~AudioEncoder() = default;
	// The rate the samples are taken at.
	virtual int sampleRate() const = 0;
	// The length of the frames it encodes.
	virtual int frameMs() const {
		return 20;
	}
	// Bytes written to out (at most capacity); 0 when the frame cannot be encoded.
	virtual size_t encode(const int16_t *samples, size_t count, uint8_t *out, size_t capacity) = 0;
};

class AudioDecoder {
public:
	virtual ~AudioDecoder() = default;
	virtual int sampleRate() const = 0;
	// Samples written to out (at most capacity); 0 when the payload cannot be read.
	virtual size_t decode(const uint8_t *payload, size_t size, int16_t *out, size_t capacity) = 0;
	// Fills count samples for a lost packet; next is the packet after it when it is already here (or null).
	virtual void conceal(const uint8_t *next, size_t nextSize, int16_t *out, size_t count) = 0;
	// Forgets what the packets so far left behind: what comes next starts anew (a jump in a file).
	virtual void reset() {}
};

// Makes up for lost packets by repeating the end of the last frame heard, fading out over three losses.
class RepeatConcealer {
public:
	// history: the most samples repeated.
	explicit RepeatConcealer(size_t history);
	void heard(const int16_t *samples, size_t count);
	void conceal(int16_t *out, size_t count);

private:
	std::vector<int16_t> mLast;
	size_t mLastSize = 0;
	int mLosses = 0;
};

// Null for a codec this engine does not carry. name as in SDP ("PCMU", "PCMA", "opus", or a plug-in's),
// case-insensitive; clockRate tells apart plug-in codecs of one name (the built-in ones have one rate); peerFmtp, the
// receiver's format parameters for it, tunes an Opus encoder.
std::unique_ptr<AudioEncoder> makeEncoder(const std::string &name, int clockRate = 0, const std::string &peerFmtp = {});
std::unique_ptr<AudioDecoder> makeDecoder(const std::string &name, int clockRate = 0);

} // namespace media
} // namespace tessaron
