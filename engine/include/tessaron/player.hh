// Sound files played and recorded outside calls: a Player plays a WAV or Matroska file on a playback device
// (a recording, a voice message), a Recorder records a capture device into a file (a voice message).
#pragma once

#include <memory>
#include <string>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

class AudioDevice;
class Core;
class PlayerListener;

class Player : public Object, public Listenable<PlayerListener> {
public:
	enum class State { Closed = 0, Paused = 1, Playing = 2 };

	std::shared_ptr<Core> getCore() const;
	// Closes what was open, then opens a WAV file (16-bit PCM, any rate, mono or stereo) or a Matroska file
	// (.mkv, .mka) whose first audio track is PCM or Opus, and whose video track, VP8 or H.264, is shown beside
	// it: 0 and Paused at 0 ms; -1 and Closed when it cannot be read (warning logged).
	int open(const std::string &filename);
	// Paused -> Playing from the current position (from the start after the end was reached); -1 when closed
	// or when the device cannot play.
	int start();
	// Playing -> Paused; the file stays open. -1 when closed.
	int pause();
	// Moves to timeMs, clamped to [0, duration], playing on when playing; -1 when closed.
	int seek(int timeMs);
	// -> Closed; the player can open another file.
	void close();
	State getState() const;
	// Milliseconds; 0 when closed.
	int getDuration() const;
	// Milliseconds of the file already handed to the device.
	int getCurrentPosition() const;
	// The open file has pictures this engine shows.
	bool getIsVideoAvailable() const;
	// Linear gain applied to what the player plays (1 by default).
	float getVolumeGain() const;
	void setVolumeGain(float gain);
	// The window of the file's pictures: a VideoSink (see video-frame.hh), called from a thread of the player's
	// with each picture as playback reaches it; null for none. createWindowId() gives the one set.
	void *createWindowId();
	void setWindowId(void *windowId);

	struct Impl;
	explicit Player(std::unique_ptr<Impl> impl);
	~Player() override;
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

class PlayerListener : public Listener {
public:
	// Playback reached the end of the file: the player is Paused and its position is the duration.
	virtual void onEofReached(const std::shared_ptr<Player> &player) {}
};

} // namespace tessaron
