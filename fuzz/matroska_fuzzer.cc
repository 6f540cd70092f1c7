// Fuzz target of the Matroska reader (call recordings and voice messages, also those received from peers): the
// input as a file, opened, read through, sought and read again as the players do.
#include "fuzz-input.hh"
#include "media/matroska-reader.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const fuzz::MemoryFile file(data, size);
	tessaron::media::MatroskaReader reader;
	std::string error;
	if (reader.open(file.path(), error)) fuzz::readThrough(reader);
	return 0;
}
