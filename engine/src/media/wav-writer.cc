/*
 * Streams 16-bit PCM to a WAV file whose header is rewritten as the recording grows. open writes a
 * header declaring no data, write appends samples and counts their bytes, and close puts the final
 * sizes in before closing the file. About once per second of audio the header is refreshed and
 * flushed, so a recording cut short by a crash still declares what came before.
 */
#include "media/wav-writer.hh"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tessaron {
namespace media {

namespace {
constexpr uint32_t kHeaderSize = 44;
// RIFF sizes are 32-bit: a longer recording keeps the largest size that can be declared.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderSize;

// Little-endian whatever the machine: 0x1234 is stored as 34 12.
void put16(uint8_t *p, uint16_t v) {
	p[0] = static_cast<uint8_t>(v);
	p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t *p, uint32_t v) {
	for (int i = 0; i < 4; ++i)
		p[i] = static_cast<uint8_t>(v >> (8 * i));
}
} // namespace

WavWriter::~WavWriter() {
	close();
}

bool WavWriter::open(const std::string &path, int sampleRate, int channels, std::string &error) {
	close();
	mFile = createFile(path, error);
	if (!mFile) return false;
	mRate = sampleRate;
	mChannels = channels;
	// One second of audio plus the header. The stream uses this memory until fclose, so close runs
	// before the resize.
	mBuffer.resize(static_cast<size_t>(sampleRate) * static_cast<size_t>(channels) * 2 + kHeaderSize);
	std::setvbuf(mFile, mBuffer.data(), _IOFBF, mBuffer.size());
	mDataBytes = mBytesSinceUpdate = 0;
	updateHeader();
	return true;
}

void WavWriter::updateHeader() {
	const uint32_t data = static_cast<uint32_t>(std::min(mDataBytes, kMaxDataBytes));
	uint8_t header[kHeaderSize];
	std::memcpy(header, "RIFF", 4);
	// The RIFF size leaves out its first 8 bytes: 96000 data bytes give 96036.
	put32(header + 4, data + kHeaderSize - 8);
	std::memcpy(header + 8, "WAVEfmt ", 8);
	put32(header + 16, 16);
	put16(header + 20, 1);
	put16(header + 22, static_cast<uint16_t>(mChannels));
	put32(header + 24, static_cast<uint32_t>(mRate));
	put32(header + 28, static_cast<uint32_t>(mRate * mChannels * 2));
	put16(header + 32, static_cast<uint16_t>(mChannels * 2));
	put16(header + 34, 16);
	std::memcpy(header + 36, "data", 4);
	put32(header + 40, data);
	const long end = std::ftell(mFile);
	std::fseek(mFile, 0, SEEK_SET);
	std::fwrite(header, 1, sizeof header, mFile);
	// With samples already written, go back behind them, or the next write would overwrite the
	// first ones.
	if (end > static_cast<long>(kHeaderSize)) std::fseek(mFile, end, SEEK_SET);
	std::fflush(mFile);
	mBytesSinceUpdate = 0;
}

bool WavWriter::write(const int16_t *samples, size_t count) {
	if (!mFile) return false;
	// The buffer is kept: writing in a device thread allocates nothing once it has grown.
	std::vector<uint8_t> &bytes = mBytes;
	bytes.resize(count * 2);
	for (size_t i = 0; i < count; ++i)
		put16(&bytes[i * 2], static_cast<uint16_t>(samples[i]));
	if (std::fwrite(bytes.data(), 1, bytes.size(), mFile) != bytes.size()) return false;
	mDataBytes += bytes.size();
	mBytesSinceUpdate += bytes.size();
	if (mBytesSinceUpdate >= static_cast<uint64_t>(mRate) * mChannels * 2) updateHeader();
	return true;
}

void WavWriter::close() {
	if (!mFile) return;
	updateHeader();
	std::fclose(mFile);
	mFile = nullptr;
}

} // namespace media
} // namespace tessaron
