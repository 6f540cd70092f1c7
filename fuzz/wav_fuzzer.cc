// Fuzz target of the reader of sound files made elsewhere (WAV, and what else libsndfile reads: ring tones, hold
// music, files played as the microphone, received audio files): the input as a file, opened, read through, sought
// and read again as the players do.
#include "fuzz-input.hh"
#include "media/wav-reader.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const fuzz::MemoryFile file(data, size);
	tessaron::media::WavReader reader;
	std::string error;
	if (reader.open(file.path(), error)) fuzz::readThrough(reader);
	return 0;
}
