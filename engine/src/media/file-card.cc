/*
 * Backs an audio card with a file, using one class for both directions: the capability set by the
 * factory method decides, through canRecord(), whether open() and tick() work on the source or on
 * the writer. A playback open() counts up before it builds the path, so the file opened, the error
 * text and later calls of currentPlaybackPath() agree on the number.
 */
#include "media/file-card.hh"

#include "logging/log.hh"

namespace tessaron {
namespace media {

namespace {
std::string baseName(const std::string &path) {
	const auto slash = path.find_last_of('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

AudioCard::Description describe(const std::string &id, const std::string &path, AudioDevice::Capabilities capability) {
	AudioCard::Description d;
	d.id = id;
	d.driver = "File";
	d.name = baseName(path);
	d.capabilities = capability;
	d.type = AudioDevice::Type::File;
	d.isDefault = true;
	d.cardKey = id;
	return d;
}
} // namespace

std::shared_ptr<FileCard> FileCard::capture(const std::string &path, bool loop, std::shared_ptr<const Gains> gains) {
	return std::make_shared<FileCard>(describe("file:capture", path, AudioDevice::Capabilities::CapabilityRecord),
	                                  std::move(gains), path, loop);
}

std::shared_ptr<FileCard> FileCard::playback(const std::string &path, std::shared_ptr<const Gains> gains) {
	return std::make_shared<FileCard>(describe("file:playback", path, AudioDevice::Capabilities::CapabilityPlay),
	                                  std::move(gains), path, false);
}

FileCard::FileCard(Description description, std::shared_ptr<const Gains> gains, std::string path, bool loop) :
    TickedCard(std::move(description), std::move(gains)), mPath(std::move(path)), mLoop(loop) {}

std::string FileCard::currentPlaybackPath() const {
	std::string path = mPath;
	// The search resumes after the inserted digits. With "out-%n.wav" and mOpenings at 2, the two
	// characters at position 4 become "2", at moves to 5 and the result is "out-2.wav".
	for (auto at = path.find("%n"); at != std::string::npos; at = path.find("%n", at)) {
		const std::string number = std::to_string(mOpenings);
		path.replace(at, 2, number);
		at += number.size();
	}
	return path;
}

bool FileCard::open() {
	std::string error;
	if (canRecord()) {
		if (mSource.open(mPath, mLoop, error)) return true;
		log::warning("media", "file capture device: " + error);
		return false;
	}
	++mOpenings;
	mWriteFailed = false;
	if (mWriter.open(currentPlaybackPath(), kSampleRate, 1, error)) return true;
	log::warning("media", "file playback device: " + error);
	return false;
}

void FileCard::close() {
	mSource.close();
	mWriter.close();
}

void FileCard::tick(int16_t *frame, size_t count) {
	if (canRecord()) {
		mSource.read(frame, count);
		return;
	}
	// The write is tried at each tick, but only the first failure of an opening is logged; without
	// the flag a full disk would log an error for every frame.
	if (!mWriter.write(frame, count) && !mWriteFailed) {
		mWriteFailed = true;
		log::error("media", "file playback device: cannot write " + currentPlaybackPath());
	}
}

} // namespace media
} // namespace tessaron
