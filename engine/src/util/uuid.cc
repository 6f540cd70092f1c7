/*
 * Draws sixteen random bytes from OpenSSL, or from std::random_device when that fails, marks them
 * as a version 4 UUID and prints them in hexadecimal.
 */
#include "util/uuid.hh"

#include <cstdio>
#include <openssl/rand.h>
#include <random>

namespace tessaron {
namespace uuid {

std::string generate() {
	unsigned char bytes[16];
	if (RAND_bytes(bytes, sizeof bytes) != 1) {
		std::random_device device;
		for (auto &byte : bytes)
			byte = static_cast<unsigned char>(device());
	}
	// The high half becomes the version: 0xAB turns into 0x4B.
	bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
	bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
	// 32 digits, 4 hyphens and the terminating null.
	char text[37];
	std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
	              bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
	              bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
	return text;
}

} // namespace uuid
} // namespace tessaron
