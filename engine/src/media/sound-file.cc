/*
 * Chooses the reader or writer behind the common sound file interfaces. Reading goes by the file's
 * first four bytes, writing by the format asked for or else the path's extension. Either way the
 * object is returned only once its own open has succeeded; otherwise the result is null and error
 * holds the reason.
 */
#include "media/sound-file.hh"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "media/matroska-reader.hh"
#include "media/matroska-writer.hh"
#include "media/wav-reader.hh"
#include "media/wav-writer.hh"
#include "util/files.hh"
#include "util/strings.hh"

namespace tessaron {
namespace media {

std::unique_ptr<SoundFileReader> SoundFileReader::open(const std::string &path, std::string &error) {
	uint8_t magic[4] = {};
	if (std::FILE *file = std::fopen(path.c_str(), "rb")) {
		const size_t got = std::fread(magic, 1, sizeof magic, file);
		std::fclose(file);
		// A file shorter than four bytes, an empty one included, is refused here.
		if (got != sizeof magic) {
			error = path + ": not a WAV or Matroska file";
			return nullptr;
		}
	} else {
		error = "cannot open " + path + ": " + std::strerror(errno);
		return nullptr;
	}
	if (std::memcmp(magic, "\x1A\x45\xDF\xA3", 4) == 0) {
		// The probe's handle is closed by now, so the reader opens the path afresh.
		auto reader = std::make_unique<MatroskaReader>();
		if (!reader->open(path, error)) return nullptr;
		return reader;
	}
	// Anything else is read as WAV, which tells a file of another kind.
	auto reader = std::make_unique<WavReader>();
	if (!reader->open(path, error)) return nullptr;
	return reader;
}

// The private file is made before fopen, since "wb" empties an existing file but keeps its
// permissions. When that step fails, fopen is not tried.
std::FILE *SoundFileWriter::createFile(const std::string &path, std::string &error) {
	// A recording is the user's alone, as the history of their calls is.
	std::FILE *file = files::makePrivateFile(path) ? std::fopen(path.c_str(), "wb") : nullptr;
	if (!file) error = "cannot write " + path + ": " + std::strerror(errno);
	return file;
}

std::unique_ptr<SoundFileWriter> SoundFileWriter::create(
    const std::string &path, int rate, std::string &error, MediaFileFormat format, bool withPictures) {
	using strings::endsWithNoCase;
	// The extension counts only for Unknown: a path ending in .wav with Mkv given becomes a
	// Matroska file.
	if (format == MediaFileFormat::Unknown) {
		if (endsWithNoCase(path, ".wav"))
			format = MediaFileFormat::Wav;
		else if (endsWithNoCase(path, ".mkv") || endsWithNoCase(path, ".mka"))
			format = MediaFileFormat::Mkv;
	}
	if (format == MediaFileFormat::Wav) {
		auto writer = std::make_unique<WavWriter>();
		if (!writer->open(path, rate, 1, error)) return nullptr;
		return writer;
	}
	if (format == MediaFileFormat::Mkv) {
		auto writer = std::make_unique<MatroskaWriter>();
		if (!writer->open(path, rate, MatroskaWriter::defaultCodec(), error, withPictures)) return nullptr;
		return writer;
	}
	// Still Unknown here means that the extension matched none of the three; any other value is a
	// format without a writer.
	error = format == MediaFileFormat::Unknown
	            ? path + ": sound is written to WAV (.wav) or Matroska (.mkv, .mka) files only"
	            : path + ": this file format is not supported";
	return nullptr;
}

} // namespace media
} // namespace tessaron
