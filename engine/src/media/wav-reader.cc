#include "media/wav-reader.hh"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tessaron {
namespace media {

namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint32_t le32(const uint8_t *p) {
	return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t *p) {
	return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
} // namespace

WavReader::~WavReader() {
	close();
}

void WavReader::close() {
	if (mFile) std::fclose(mFile);
	mFile = nullptr;
	mRate = mChannels = 0;
	mFrames = mPosition = 0;
}

bool WavReader::open(const std::string &path, std::string &error) {
	close();
	std::FILE *file = std::fopen(path.c_str(), "rb");
	if (!file) {
		error = "cannot open " + path + ": " + std::strerror(errno);
		return false;
	}
	auto fail = [&](const std::string &why) {
		std::fclose(file);
		error = path + ": " + why;
		return false;
	};
	std::fseek(file, 0, SEEK_END);
	const long fileSize = std::ftell(file);
	std::fseek(file, 0, SEEK_SET);

	uint8_t riff[12];
	if (std::fread(riff, 1, sizeof riff, file) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
	    std::memcmp(riff + 8, "WAVE", 4) != 0)
		return fail("not a WAV file");

	bool haveFormat = false;
	int rate = 0, channels = 0;
	for (;;) {
		uint8_t header[8];
		if (std::fread(header, 1, sizeof header, file) != sizeof header) return fail("no audio data");
		const uint32_t size = le32(header + 4);
		const long start = std::ftell(file);
		if (std::memcmp(header, "fmt ", 4) == 0) {
			if (size < 16) return fail("broken format chunk");
			uint8_t format[40] = {};
			const size_t wanted = size < sizeof format ? size : sizeof format;
			if (std::fread(format, 1, wanted, file) != wanted) return fail("broken format chunk");
			uint16_t tag = le16(format);
			if (tag == kFormatExtensible && size >= 40) tag = le16(format + 24);
			channels = le16(format + 2);
			rate = static_cast<int>(le32(format + 4));
			if (tag != kFormatPcm || le16(format + 14) != 16) return fail("only 16-bit PCM is supported");
			if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
				return fail("unsupported rate or channel count");
			haveFormat = true;
		} else if (std::memcmp(header, "data", 4) == 0) {
			if (!haveFormat) return fail("audio data before its format");
			// A file still being written may declare less than it holds, a cut one more: trust the smaller.
			const uint64_t available = fileSize > start ? static_cast<uint64_t>(fileSize - start) : 0;
			const uint64_t declared = size == 0 || size == 0xFFFFFFFFu ? available : size;
			mRate = rate;
			mChannels = channels;
			mFrames = std::min(declared, available) / (2u * channels);
			mDataOffset = start;
			mPosition = 0;
			mFile = file;
			return true;
		}
		// Chunks are padded to an even size.
		if (std::fseek(file, start + size + (size & 1), SEEK_SET) != 0) return fail("no audio data");
	}
}

size_t WavReader::read(Samples &out, size_t maxFrames) {
	if (!mFile) return 0;
	const size_t wanted = static_cast<size_t>(std::min<uint64_t>(maxFrames, mFrames - mPosition));
	if (wanted == 0) return 0;
	// The buffer is kept: reading in a device thread allocates nothing once it has grown.
	mBytes.resize(wanted * 2 * mChannels);
	const size_t got = std::fread(mBytes.data(), 2u * mChannels, wanted, mFile);
	for (size_t frame = 0; frame < got; ++frame) {
		int sum = 0;
		for (int c = 0; c < mChannels; ++c)
			sum += static_cast<int16_t>(le16(&mBytes[(frame * mChannels + c) * 2]));
		out.push_back(static_cast<int16_t>(sum / mChannels));
	}
	mPosition += got;
	return got;
}

bool WavReader::seek(uint64_t frame) {
	frame = std::min(frame, mFrames);
	if (!mFile || std::fseek(mFile, mDataOffset + static_cast<long>(frame * 2 * mChannels), SEEK_SET) != 0)
		return false;
	mPosition = frame;
	return true;
}

} // namespace media
} // namespace tessaron
