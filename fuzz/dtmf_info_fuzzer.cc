// Fuzz target of the keys a peer sends in INFO requests: the Content-Type (a text up to a NUL) and the body (the
// rest). A key read is a DTMF key, and the body the engine sends for a key reads back as that key.
#include <cstring>

#include "fuzz-input.hh"
#include "sip/header-values.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	const std::string type = input.text();
	const char key = tessaron::header::dtmfKey(type, input.rest());
	if (!key) return 0;
	fuzz::check(std::strchr("0123456789*#ABCD", key) != nullptr, "a key read is a DTMF key");
	fuzz::check(tessaron::header::dtmfKey("application/dtmf-relay",
	                                      std::string("Signal=") + key + "\r\nDuration=100\r\n") == key,
	            "a key sent reads back as the same key");
	return 0;
}
