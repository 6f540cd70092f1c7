// The codecs of call audio: an encoder turns one frame of samples at the codec's rate into a payload, a
// decoder turns a payload back into samples or, for a packet that never came, makes up for it (from the next
// packet's redundant data when the codec carries some, else by concealment). Made in the engine thread, used
// in one audio thread; they do not allocate while coding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tessaron {
namespace media {

class AudioEncoder {
public:
	virtual ~AudioEncoder() = default;
	// The rate the samples are taken at.
	virtual int sampleRate() const = 0;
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

// Null for a codec this engine does not carry. name as in SDP ("PCMU", "PCMA", "opus"), case-insensitive.
std::unique_ptr<AudioEncoder> makeEncoder(const std::string &name);
std::unique_ptr<AudioDecoder> makeDecoder(const std::string &name);

} // namespace media
} // namespace tessaron
