// Fuzz target of the Matroska reader (call recordings and voice messages, also those received from peers): the
// input as a file, opened, read through, sought and read again as the players do; the pictures of its video track
// read, each within the file and no larger than the track's largest, and H.264 ones turned back into Annex B as
// the player does.
#include <vector>

#include "fuzz-input.hh"
#include "media/h264-avc.hh"
#include "media/matroska-reader.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const fuzz::MemoryFile file(data, size);
	tessaron::media::MatroskaReader reader;
	std::string error;
	if (!reader.open(file.path(), error)) return 0;
	fuzz::readThrough(reader);
	const auto &video = reader.video();
	if (!video) return 0;
	const int lengthSize = tessaron::video::avcLengthSize(video->configuration);
	tessaron::video::annexBParameterSets(video->configuration);
	std::vector<uint8_t> picture(video->largest), annexB(size_t{video->largest} * 4 + 16);
	for (const auto &read : video->pictures) {
		fuzz::check(read.size <= video->largest && read.offset + read.size <= size, "a picture lies within the file");
		if (!reader.readPicture(read, picture.data())) continue;
		if (lengthSize > 0)
			tessaron::video::avcToAnnexB(picture.data(), read.size, lengthSize, annexB.data(), annexB.size());
	}
	return 0;
}
