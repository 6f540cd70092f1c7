/*
 * Shares one capture among several readers: the first attach() starts it and the last detach()
 * stops it. deliver() calls the readers with mMutex held, so a detached reader gets no call once
 * detach() has returned, and a reader must not attach or detach from onPicture().
 */
#include "video/video-source.hh"

#include <algorithm>
#include <chrono>

#include "logging/log.hh"

namespace tessaron {
namespace video {

// Clearing the lowest bit makes the size even, 641 becoming 640, since I420 halves both dimensions
// for colour.
VideoSource::VideoSource(std::string name, int width, int height, int fps) :
    mName(std::move(name)), mWidth(width & ~1), mHeight(height & ~1), mFps(fps) {}

VideoSource::~VideoSource() = default;

bool VideoSource::attach(Reader *reader, std::string &error) {
	bool first;
	{
		std::lock_guard<std::mutex> lock(mMutex);
		if (std::find(mReaders.begin(), mReaders.end(), reader) != mReaders.end()) return true;
		first = mReaders.empty();
	}
	// The reader is listed only after a successful start, so a failure leaves nothing to undo.
	if (first && !start(error)) return false;
	std::lock_guard<std::mutex> lock(mMutex);
	mReaders.push_back(reader);
	return true;
}

void VideoSource::detach(Reader *reader) {
	bool last;
	{
		std::lock_guard<std::mutex> lock(mMutex);
		const auto found = std::find(mReaders.begin(), mReaders.end(), reader);
		if (found == mReaders.end()) return;
		mReaders.erase(found);
		last = mReaders.empty();
	}
	// Outside the lock: the source's thread may be waiting for it to hand its last picture.
	if (last) stop();
}

void VideoSource::deliver(I420Image &picture, int64_t capturedMs) {
	std::lock_guard<std::mutex> lock(mMutex);
	for (Reader *reader : mReaders)
		reader->onPicture(picture, capturedMs);
}

void VideoSource::end(const std::string &why) {
	if (mEnded.exchange(true)) return;
	log::warning("media", "video source \"" + mName + "\" ended: " + why);
}

bool PacedSource::start(std::string &) {
	// The period in microseconds: 25 pictures a second give 40000.
	mThread = std::make_unique<media::PeriodicThread>("tsr-capture", std::chrono::microseconds(1000000 / fps()),
	                                                  [this] { capture(); });
	return true;
}

void PacedSource::stop() {
	mThread.reset();
}

} // namespace video
} // namespace tessaron
