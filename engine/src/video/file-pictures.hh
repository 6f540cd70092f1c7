// The pictures of a Matroska file played beside its sound (a player's video): the file's video track is read,
// decoded and handed to the sink of the player's window by a thread of its own, each picture once the player's
// sound reaches its time. After a seek, decoding starts again at the key frame before the place sought, and the
// pictures before that place are decoded without being shown. Allocated when opened: the thread neither
// allocates per picture nor waits on a lock (a sink being replaced misses a picture instead).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tessaron/video-frame.hh>

#include "media/matroska-reader.hh"
#include "media/periodic-thread.hh"
#include "video/video-codec.hh"
#include "video/video-stream.hh"

namespace tessaron {
namespace video {

class FilePictures {
public:
	// The clock of the pictures: the time (ms) of the file that the sound has reached. Read from the thread.
	using Clock = std::function<int()>;

	~FilePictures();

	// ---- engine thread
	// False, with a readable reason, when the file has no video track this engine decodes; nothing is shown then.
	bool open(const std::string &path, std::string &error);
	void close();
	bool isOpen() const {
		return mDecoder != nullptr;
	}
	// Hands the pictures as the clock reaches them, until stop(), which shows those it reached meanwhile.
	void start(Clock clock);
	void stop();
	// While stopped: the next picture shown is the first at or after that time.
	void seek(int ms);
	void setSink(VideoSink *sink) {
		mSink.set(sink);
	}
	VideoSink *sink() const {
		return mSink.get();
	}

private:
	// The thread: decodes and shows the pictures the clock has reached.
	void tick();
	// Decodes a picture, showing it when asked; false when it cannot be read or decoded.
	bool decode(const media::MatroskaReader::Picture &picture, bool show);

	media::MatroskaReader mReader;
	std::unique_ptr<VideoDecoder> mDecoder;
	SinkSlot mSink;
	Clock mClock;
	std::unique_ptr<media::PeriodicThread> mThread;
	// ---- the thread's (the engine thread's while it does not run)
	std::vector<uint8_t> mPicture;       // as the file keeps it
	std::vector<uint8_t> mAnnexB;        // H.264 for the decoder, the parameter sets first for a key frame
	std::vector<uint8_t> mParameterSets; // H.264, in Annex B form
	int mLengthSize = 0;                 // H.264: bytes of each NAL unit's length
	size_t mNext = 0;                    // the picture decoded next
	int64_t mShowFrom = 0;               // pictures before this time are decoded, not shown
	bool mWaitingKeyFrame = true;        // after a picture that did not decode
};

} // namespace video
} // namespace tessaron
