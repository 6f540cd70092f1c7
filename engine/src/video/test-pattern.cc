/*
 * Paints numbered I420 pictures and reads the number back. draw lays down the bars, then the
 * square, then the counter's band over the top rows, and counterOf samples that band. Both take
 * their block width from blockWidth, so the reader looks where the writer drew.
 */
#include "video/test-pattern.hh"

#include <algorithm>
#include <cstring>

namespace tessaron {
namespace video {

namespace {
constexpr int kBits = 32;
constexpr int kBandRows = 32; // the counter's band, at the top
constexpr uint8_t kBlack = 16;
constexpr uint8_t kWhite = 235;

struct Colour {
	uint8_t y, u, v;
};
// White, yellow, cyan, green, magenta, red, blue, black (ITU-R BT.601, studio range).
constexpr Colour kBars[] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                            {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};

// Rounded down: a width of 640 gives blocks of 20 pixels, a width of 64 blocks of 2.
int blockWidth(int width) {
	return width / kBits;
}
} // namespace

void TestPattern::draw(I420Image &image, uint32_t counter) {
	const int width = image.width();
	const int height = image.height();
	const int barWidth = std::max(1, width / 8);
	// Four pixels a frame, wrapping at the width: at 640, counter 161 gives 644 % 640 = 4.
	const int shift = static_cast<int>((counter * 4) % static_cast<uint32_t>(width));
	uint8_t *y = image.y();
	uint8_t *u = image.u();
	uint8_t *v = image.v();
	for (int row = kBandRows; row < height; ++row)
		for (int col = 0; col < width; ++col)
			y[row * width + col] = kBars[((col + shift) % width) / barWidth % 8].y;
	for (int row = kBandRows / 2; row < height / 2; ++row)
		for (int col = 0; col < width / 2; ++col) {
			// Chroma has half the columns, so col * 2 finds the bar of the matching luma column.
			const Colour &bar = kBars[((col * 2 + shift) % width) / barWidth % 8];
			u[row * (width / 2) + col] = bar.u;
			v[row * (width / 2) + col] = bar.v;
		}
	// A grey square crossing the bars diagonally.
	const int side = height / 6;
	// The moduli keep the square inside the picture: at 640x480 its side is 80, x0 stays below 560
	// and y0 runs from 32 to 399.
	const int x0 = static_cast<int>((counter * 6) % static_cast<uint32_t>(width - side));
	const int y0 = kBandRows + static_cast<int>((counter * 3) % static_cast<uint32_t>(height - kBandRows - side));
	for (int row = y0; row < y0 + side; ++row)
		std::memset(y + row * width + x0, 128, static_cast<size_t>(side));
	// The counter's band: neutral chroma, one block per bit.
	std::memset(u, 128, static_cast<size_t>(width / 2) * (kBandRows / 2));
	std::memset(v, 128, static_cast<size_t>(width / 2) * (kBandRows / 2));
	const int block = blockWidth(width);
	for (int row = 0; row < kBandRows; ++row)
		for (int bit = 0; bit < kBits; ++bit) {
			// The leftmost block holds bit 31: counter 5 turns blocks 29 and 31 white.
			const bool one = (counter >> (kBits - 1 - bit)) & 1u;
			std::memset(y + row * width + bit * block, one ? kWhite : kBlack, static_cast<size_t>(block));
		}
}

std::optional<uint32_t> TestPattern::counterOf(const VideoFrame &frame) {
	if (frame.format != VideoFrame::Format::I420 || frame.width < 64 || frame.height < kBandRows) return std::nullopt;
	const int block = blockWidth(frame.width);
	uint32_t counter = 0;
	for (int bit = 0; bit < kBits; ++bit) {
		// The middle of the block, away from the edges the codec blurs.
		int sum = 0, count = 0;
		// Rows 8 to 23 and the middle half of the columns: a 20-pixel block is read from column 5
		// to 14.
		for (int row = kBandRows / 4; row < kBandRows * 3 / 4; ++row)
			for (int col = bit * block + block / 4; col < bit * block + block * 3 / 4; ++col, ++count)
				sum += frame.planes[0][row * frame.strides[0] + col];
		const int mean = sum / std::max(1, count);
		// A mean of 97 to 159 is neither black nor white, and one such block rejects the whole
		// number.
		if (mean > 96 && mean < 160) return std::nullopt;
		counter = (counter << 1) | (mean >= 160 ? 1u : 0u);
	}
	return counter;
}

} // namespace video
} // namespace tessaron
