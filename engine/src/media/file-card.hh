// The file devices: "file:capture" plays a WAV file in real time as if it were a microphone (looped or
// followed by silence), "file:playback" records what it is given into a 48 kHz mono WAV file. A "%n" in
// the playback path is replaced by the number of the opening (1, 2, ...), so each use gets its own file.
#pragma once

#include <atomic>
#include <string>

#include "media/sound-file-source.hh"
#include "media/ticked-card.hh"
#include "media/wav-writer.hh"

namespace tessaron {
namespace media {

class FileCard : public TickedCard {
public:
	static std::shared_ptr<FileCard> capture(const std::string &path, bool loop, std::shared_ptr<const Gains> gains);
	static std::shared_ptr<FileCard> playback(const std::string &path, std::shared_ptr<const Gains> gains);
	FileCard(Description description, std::shared_ptr<const Gains> gains, std::string path, bool loop);

	// Whether this device already stands for these settings (a reload keeps it then).
	bool sameSettings(const std::string &path, bool loop) const {
		return path == mPath && loop == mLoop;
	}
	// Path of the file the current (or last) opening writes.
	std::string currentPlaybackPath() const;

protected:
	bool open() override;
	void close() override;
	void tick(int16_t *frame, size_t count) override;

private:
	const std::string mPath;
	const bool mLoop;
	SoundFileSource mSource;
	WavWriter mWriter;
	// Counted on the device's thread, read by the thread that asks for the file's path.
	std::atomic<int> mOpenings{0};
	bool mWriteFailed = false;
};

} // namespace media
} // namespace tessaron
