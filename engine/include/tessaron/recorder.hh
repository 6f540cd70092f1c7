// A voice recorder: records a capture device into a sound file (a voice message), 16 kHz mono, as WAV or
// Matroska (Opus when the engine has it, else PCM).
#pragma once

#include <memory>
#include <string>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

class AudioDevice;

class RecorderParams : public Object {
public:
	RecorderParams();
	// Unknown (the default): by the file's extension, ".wav" or ".mkv"/".mka". Smff is not supported.
	MediaFileFormat getFileFormat() const;
	void setFileFormat(MediaFileFormat format);
	// Audio only: any codec other than "" makes Core::createRecorder refuse the params.
	std::string getVideoCodec() const;
	void setVideoCodec(const std::string &mime);
	// Null (the default): the core's input device.
	std::shared_ptr<const AudioDevice> getAudioDevice() const;
	void setAudioDevice(const std::shared_ptr<const AudioDevice> &device);

private:
	MediaFileFormat mFormat = MediaFileFormat::Unknown;
	std::string mVideoCodec;
	std::shared_ptr<const AudioDevice> mDevice;
};

class Recorder : public Object {
public:
	enum class State { Closed = 0, Paused = 1, Running = 2 };

	// Closes what was open, then creates or truncates the file: 0 and Paused; -1 and Closed (warning logged)
	// when it cannot be written or its format is not known.
	int open(const std::string &file);
	// Paused -> Running: the device's sound is recorded; -1 when closed or when the device cannot record.
	int start();
	// Running -> Paused; a later start goes on in the same file. -1 when closed.
	int pause();
	// Completes the file (sizes, duration) -> Closed; -1 when nothing was open.
	int close();
	State getState() const;
	// Milliseconds recorded so far.
	int getDuration() const;
	// Linear RMS level (0 to 1) of the last 20 ms recorded; 0 when not running.
	float getCaptureVolume() const;
	// The path given to open().
	std::string getFile() const;
	std::shared_ptr<const RecorderParams> getParams() const;

	struct Impl;
	explicit Recorder(std::unique_ptr<Impl> impl);
	~Recorder() override;
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

} // namespace tessaron
