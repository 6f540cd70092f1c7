/*
 * Turns ZRTP packets into structures and back. Inbound, readPacket() checks the frame and hands
 * over the message, which the reader for its type then takes apart, refusing a size that does not
 * fit. Outbound, the writers of Hello, Commit and DHPart leave the MAC at the end zero: putMac()
 * fills it in next, and writePacket() comes last, as its CRC covers everything before it. Offsets
 * count from the start of the message, and numbers go most significant byte first, except the CRC.
 */
#include "zrtp/packet.hh"

#include <openssl/crypto.h>

#include <cstring>

namespace tessaron {
namespace zrtp {

// Eight characters each, spaces included: start() and isType() take exactly 8 bytes, so the
// padding must stay.
const char *const kHello = "Hello   ";
const char *const kHelloAck = "HelloACK";
const char *const kCommit = "Commit  ";
const char *const kDhPart1 = "DHPart1 ";
const char *const kDhPart2 = "DHPart2 ";
const char *const kConfirm1 = "Confirm1";
const char *const kConfirm2 = "Confirm2";
const char *const kConf2Ack = "Conf2ACK";
const char *const kError = "Error   ";
const char *const kErrorAck = "ErrorACK";
const char *const kPing = "Ping    ";
const char *const kPingAck = "PingACK ";

namespace {
constexpr uint16_t kPreamble = 0x505a;
constexpr size_t kTypeOffset = 4;
constexpr size_t kBodyOffset = 12; // preamble, length, type block
constexpr size_t kMaxAlgorithms = 7;
// 22 words are 88 bytes: 80 before the algorithm names and the 8 of the MAC behind them.
constexpr size_t kHelloFixedWords = 22;
constexpr size_t kCommitWords = 29;
// 84 bytes: 76 before the public value and 8 for the MAC after it.
constexpr size_t kDhPartFixedWords = 21;
// 76 bytes: 36 in clear, then the 40 of the encrypted body.
constexpr size_t kConfirmWords = 19;
constexpr size_t kConfirmBodySize = 40;

uint32_t word(const uint8_t *p) {
	// The casts come before the shifts: a byte of 0x80 or more, promoted to a signed int, would
	// not fit when shifted by 24.
	return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
	       p[3];
}

void putWord(uint8_t *p, uint32_t value) {
	p[0] = static_cast<uint8_t>(value >> 24);
	p[1] = static_cast<uint8_t>(value >> 16);
	p[2] = static_cast<uint8_t>(value >> 8);
	p[3] = static_cast<uint8_t>(value);
}

// A message of the given number of words with its preamble, length and type written.
Bytes start(const char *type, size_t words) {
	// Zeroed, so whatever a writer does not fill, such as the MAC, goes out as zeros.
	Bytes message(words * 4, 0);
	message[0] = kPreamble >> 8;
	message[1] = kPreamble & 0xFF;
	message[2] = static_cast<uint8_t>(words >> 8);
	message[3] = static_cast<uint8_t>(words);
	std::memcpy(message.data() + kTypeOffset, type, 8);
	return message;
}

bool isType(const Bytes &message, const char *type) {
	// The size is tested first, so the comparison stays inside a short message.
	return message.size() >= kBodyOffset && std::memcmp(message.data() + kTypeOffset, type, 8) == 0;
}

// Copies N bytes unchecked; the readers test the message's size before they call it.
template <size_t N> void copyOut(std::array<uint8_t, N> &to, const uint8_t *from) {
	std::memcpy(to.data(), from, N);
}

// Copies at most max bytes of from. Empty bytes have no storage (a null pointer), which memcpy may not be given
// even for no bytes.
void copyIn(uint8_t *to, const Bytes &from, size_t max) {
	if (!from.empty()) std::memcpy(to, from.data(), std::min(from.size(), max));
}

// An algorithm's name (or the version), without the spaces that pad it to a word.
std::string name(const uint8_t *p) {
	std::string text(reinterpret_cast<const char *>(p), 4);
	// For a name of spaces only, the search gives npos, and npos + 1 is 0: the whole text goes.
	text.erase(text.find_last_not_of(' ') + 1);
	return text;
}

// The inverse of name(): "B32" is written as "B32 ", and a longer name is cut to 4 characters.
void putName(uint8_t *p, const std::string &value) {
	std::memset(p, ' ', 4);
	std::memcpy(p, value.data(), std::min<size_t>(4, value.size()));
}

uint32_t crcTable(uint32_t index) {
	// The reflected Castagnoli polynomial.
	uint32_t crc = index;
	// One step for each bit. Index 128 is shifted seven times down to 1, and the eighth step gives
	// the polynomial itself.
	for (int bit = 0; bit < 8; ++bit)
		crc = crc & 1 ? (crc >> 1) ^ 0x82F63B78u : crc >> 1;
	return crc;
}
} // namespace

uint32_t crc32c(const uint8_t *data, size_t size) {
	// Built once, at the first call; the language makes this initialisation thread-safe.
	static const auto table = [] {
		std::array<uint32_t, 256> values{};
		for (uint32_t i = 0; i < 256; ++i)
			values[i] = crcTable(i);
		return values;
	}();
	uint32_t crc = 0xFFFFFFFFu;
	for (size_t i = 0; i < size; ++i)
		crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
	// The start value of all ones and this inversion belong to CRC-32C; for no data they cancel
	// out to 0.
	return ~crc;
}

// Tells ZRTP from RTP on the same port: an RTP packet of version 2 has 10 in its top two bits,
// here they are 00. The CRC is not looked at yet.
bool looksLikeZrtp(const uint8_t *data, size_t size) {
	return size >= kHeaderSize && (data[0] & 0xF0) == 0x10 && word(data + 4) == kMagicCookie;
}

std::optional<Packet> readPacket(const uint8_t *data, size_t size) {
	// The least size covers the message's own 12-byte start, so the fixed offsets read below are
	// inside the packet.
	if (!looksLikeZrtp(data, size) || size < kHeaderSize + kBodyOffset + kCrcSize || size % 4 != 0) return std::nullopt;
	// The CRC goes on the wire as SCTP puts it: the least significant byte first.
	const uint32_t crc = crc32c(data, size - kCrcSize);
	const uint8_t *end = data + size - kCrcSize;
	// A CRC of 0x11223344 is expected as 44 33 22 11.
	if (end[0] != (crc & 0xFF) || end[1] != ((crc >> 8) & 0xFF) || end[2] != ((crc >> 16) & 0xFF) ||
	    end[3] != (crc >> 24))
		return std::nullopt;
	const uint8_t *message = data + kHeaderSize;
	const size_t messageSize = size - kHeaderSize - kCrcSize;
	const size_t words = static_cast<size_t>(message[2]) << 8 | message[3];
	// The length field counts the whole message in words, its preamble included, and must agree
	// with what arrived: 3 for 12 bytes.
	if ((static_cast<uint16_t>(message[0] << 8 | message[1])) != kPreamble || words * 4 != messageSize)
		return std::nullopt;
	Packet packet;
	packet.sequence = static_cast<uint16_t>(data[2] << 8 | data[3]);
	packet.ssrc = word(data + 8);
	packet.type.assign(reinterpret_cast<const char *>(message + kTypeOffset), 8);
	packet.message.assign(message, message + messageSize);
	return packet;
}

// The message must be whole words long, as start() makes it, or readPacket() on the other side
// refuses the packet.
Bytes writePacket(uint16_t sequence, uint32_t ssrc, const Bytes &message) {
	Bytes packet(kHeaderSize + message.size() + kCrcSize);
	packet[0] = 0x10;
	packet[2] = static_cast<uint8_t>(sequence >> 8);
	packet[3] = static_cast<uint8_t>(sequence);
	putWord(packet.data() + 4, kMagicCookie);
	putWord(packet.data() + 8, ssrc);
	copyIn(packet.data() + kHeaderSize, message, message.size());
	putCrc(packet.data(), packet.size());
	return packet;
}

// Covers everything but its own bytes. Any later change to a finished packet, its sequence number
// for instance, needs this run again.
void putCrc(uint8_t *packet, size_t size) {
	const uint32_t crc = crc32c(packet, size - kCrcSize);
	uint8_t *end = packet + size - kCrcSize;
	for (size_t i = 0; i < kCrcSize; ++i)
		end[i] = static_cast<uint8_t>(crc >> (8 * i));
}

// For the types that have no body: 3 words hold the preamble, the length and the type.
Bytes writeBare(const char *type) {
	return start(type, 3);
}

std::optional<Hello> readHello(const Bytes &message) {
	// Enough for the fixed fields; the exact size can be tested only once the counts are known.
	if (!isType(message, kHello) || message.size() < kHelloFixedWords * 4) return std::nullopt;
	const uint8_t *p = message.data();
	Hello hello;
	hello.version = name(p + 12);
	hello.clientId.assign(reinterpret_cast<const char *>(p + 16), 16);
	copyOut(hello.h3, p + 32);
	copyOut(hello.zid, p + 64);
	const uint32_t flags = word(p + 76);
	hello.signatureCapable = flags >> 30 & 1;
	hello.mitm = flags >> 29 & 1;
	hello.passive = flags >> 28 & 1;
	// Four bits for each list: 0x11111 means one name in each of the five, so the message must
	// have (22 + 5) * 4 = 108 bytes.
	const size_t counts[5] = {flags >> 16 & 0xF, flags >> 12 & 0xF, flags >> 8 & 0xF, flags >> 4 & 0xF, flags & 0xF};
	size_t total = 0;
	for (size_t count : counts) {
		// Four bits could say up to 15.
		if (count > kMaxAlgorithms) return std::nullopt;
		total += count;
	}
	// This equality keeps the reading of the names and of the MAC after them within the message.
	if (message.size() != (kHelloFixedWords + total) * 4) return std::nullopt;
	std::vector<std::string> *lists[5] = {&hello.hashes, &hello.ciphers, &hello.authTags, &hello.keyAgreements,
	                                      &hello.sasTypes};
	const uint8_t *item = p + 80;
	for (int list = 0; list < 5; ++list)
		for (size_t i = 0; i < counts[list]; ++i, item += 4)
			lists[list]->push_back(name(item));
	// item now stands behind the last name; with five names that is byte 100, and the MAC ends at
	// 108.
	copyOut(hello.mac, item);
	return hello;
}

// The order of the lists and their shifts must match readHello(), which finds the names by the
// counts alone.
Bytes writeHello(const Hello &hello) {
	const std::vector<std::string> *lists[5] = {&hello.hashes, &hello.ciphers, &hello.authTags, &hello.keyAgreements,
	                                            &hello.sasTypes};
	size_t total = 0;
	uint32_t flags =
	    (hello.signatureCapable ? 1u << 30 : 0) | (hello.mitm ? 1u << 29 : 0) | (hello.passive ? 1u << 28 : 0);
	const int shifts[5] = {16, 12, 8, 4, 0};
	for (int list = 0; list < 5; ++list) {
		// The same limit has to apply in the loop that writes the names: the message is sized from
		// these counts, and more names would run past its end.
		const size_t count = std::min(lists[list]->size(), kMaxAlgorithms);
		flags |= static_cast<uint32_t>(count) << shifts[list];
		total += count;
	}
	Bytes message = start(kHello, kHelloFixedWords + total);
	uint8_t *p = message.data();
	putName(p + 12, hello.version);
	// The client ID fills 16 bytes: a shorter one is padded with spaces, a longer one is cut.
	std::memset(p + 16, ' ', 16);
	std::memcpy(p + 16, hello.clientId.data(), std::min<size_t>(16, hello.clientId.size()));
	std::memcpy(p + 32, hello.h3.data(), 32);
	std::memcpy(p + 64, hello.zid.data(), 12);
	putWord(p + 76, flags);
	uint8_t *item = p + 80;
	for (int list = 0; list < 5; ++list)
		for (size_t i = 0; i < std::min(lists[list]->size(), kMaxAlgorithms); ++i, item += 4)
			putName(item, (*lists[list])[i]);
	return message;
}

std::optional<Commit> readCommit(const Bytes &message) {
	// Nothing varies in length here, so one exact size, 116 bytes, covers all the offsets below.
	if (!isType(message, kCommit) || message.size() != kCommitWords * 4) return std::nullopt;
	const uint8_t *p = message.data();
	Commit commit;
	copyOut(commit.h2, p + 12);
	copyOut(commit.zid, p + 44);
	commit.hash = name(p + 56);
	commit.cipher = name(p + 60);
	commit.authTag = name(p + 64);
	commit.keyAgreement = name(p + 68);
	commit.sasType = name(p + 72);
	copyOut(commit.hvi, p + 76);
	copyOut(commit.mac, p + 108);
	return commit;
}

// The last 8 bytes, from offset 108, are left zero for putMac().
Bytes writeCommit(const Commit &commit) {
	Bytes message = start(kCommit, kCommitWords);
	uint8_t *p = message.data();
	std::memcpy(p + 12, commit.h2.data(), 32);
	std::memcpy(p + 44, commit.zid.data(), 12);
	putName(p + 56, commit.hash);
	putName(p + 60, commit.cipher);
	putName(p + 64, commit.authTag);
	putName(p + 68, commit.keyAgreement);
	putName(p + 72, commit.sasType);
	std::memcpy(p + 76, commit.hvi.data(), 32);
	return message;
}

// The message does not say how long the public value is: it is what lies between byte 76 and the
// MAC. 468 bytes leave 384 for DH3k, 116 leave 32 for X255. Only an empty value is refused here;
// KeyAgreement::sharedSecret() checks the size against the type.
std::optional<DhPart> readDhPart(const Bytes &message) {
	const bool first = isType(message, kDhPart1);
	if ((!first && !isType(message, kDhPart2)) || message.size() <= kDhPartFixedWords * 4) return std::nullopt;
	const uint8_t *p = message.data();
	DhPart part;
	part.first = first;
	copyOut(part.h1, p + 12);
	copyOut(part.rs1Id, p + 44);
	copyOut(part.rs2Id, p + 52);
	copyOut(part.auxId, p + 60);
	copyOut(part.pbxId, p + 68);
	part.publicValue.assign(p + 76, p + message.size() - 8);
	copyOut(part.mac, p + message.size() - 8);
	return part;
}

Bytes writeDhPart(const DhPart &part) {
	// Rounded up to whole words: 384 bytes take 96, and 32 take 8. Bytes left over in the last
	// word stay zero.
	const size_t valueWords = (part.publicValue.size() + 3) / 4;
	Bytes message = start(part.first ? kDhPart1 : kDhPart2, kDhPartFixedWords + valueWords);
	uint8_t *p = message.data();
	std::memcpy(p + 12, part.h1.data(), 32);
	std::memcpy(p + 44, part.rs1Id.data(), 8);
	std::memcpy(p + 52, part.rs2Id.data(), 8);
	std::memcpy(p + 60, part.auxId.data(), 8);
	std::memcpy(p + 68, part.pbxId.data(), 8);
	copyIn(p + 76, part.publicValue, part.publicValue.size());
	return message;
}

// The MAC stands in front here, at byte 12, not at the end, so macMatches() does not fit this
// message. The body stays encrypted; readConfirmBody() takes it once decrypted.
std::optional<Confirm> readConfirm(const Bytes &message) {
	const bool first = isType(message, kConfirm1);
	if ((!first && !isType(message, kConfirm2)) || message.size() != kConfirmWords * 4) return std::nullopt;
	const uint8_t *p = message.data();
	Confirm confirm;
	confirm.first = first;
	copyOut(confirm.confirmMac, p + 12);
	copyOut(confirm.iv, p + 20);
	confirm.encrypted.assign(p + 36, p + message.size());
	return confirm;
}

Bytes writeConfirm(const Confirm &confirm) {
	Bytes message = start(confirm.first ? kConfirm1 : kConfirm2, kConfirmWords);
	uint8_t *p = message.data();
	std::memcpy(p + 12, confirm.confirmMac.data(), 8);
	std::memcpy(p + 20, confirm.iv.data(), 16);
	// The message has room for 40 bytes of body, so a longer one is cut here instead of running
	// past the end.
	copyIn(p + 36, confirm.encrypted, kConfirmBodySize);
	return message;
}

// The plain text that is encrypted before writeConfirm(): 32 bytes of h0, a word of flags and the
// cache expiry. A verified SAS with disclosure set gives 4 + 1 = 5 as flags.
Bytes writeConfirmBody(const ConfirmBody &body) {
	Bytes plain(kConfirmBodySize, 0);
	std::memcpy(plain.data(), body.h0.data(), 32);
	putWord(plain.data() + 32, (body.pbxEnrollment ? 8u : 0) | (body.sasVerified ? 4u : 0) |
	                               (body.allowClear ? 2u : 0) | (body.disclosure ? 1u : 0));
	putWord(plain.data() + 36, body.cacheExpiry);
	return plain;
}

std::optional<ConfirmBody> readConfirmBody(const Bytes &plain) {
	if (plain.size() != kConfirmBodySize) return std::nullopt;
	const uint32_t flags = word(plain.data() + 32);
	// Bits 4 to 12 hold the signature's length.
	if ((flags >> 4 & 0x1FF) != 0) return std::nullopt; // a signature we would have to read
	ConfirmBody body;
	copyOut(body.h0, plain.data());
	body.pbxEnrollment = flags & 8;
	body.sasVerified = flags & 4;
	body.allowClear = flags & 2;
	body.disclosure = flags & 1;
	body.cacheExpiry = word(plain.data() + 36);
	return body;
}

std::optional<uint32_t> readError(const Bytes &message) {
	// Exactly 4 words: the 12 bytes of the start and the code.
	if (!isType(message, kError) || message.size() != 16) return std::nullopt;
	return word(message.data() + 12);
}

Bytes writeError(uint32_t code) {
	Bytes message = start(kError, 4);
	putWord(message.data() + 12, code);
	return message;
}

// The first 8 bytes of the HMAC over the message without its own last 8. Those are left out
// whatever they hold, so the sender, with zeros there, and the receiver, with the MAC there,
// compute the same value.
Mac macOf(const Bytes &key, const Bytes &message) {
	Mac mac{};
	// Without this the subtraction below would wrap around to a huge size.
	if (message.size() < mac.size()) return mac;
	const Bytes full = hmacSha256(key, message.data(), message.size() - mac.size());
	if (full.size() >= mac.size()) std::memcpy(mac.data(), full.data(), mac.size());
	return mac;
}

// Comes after every other field is written, since a later change would no longer match the MAC.
void putMac(const Bytes &key, Bytes &message) {
	const Mac mac = macOf(key, message);
	if (message.size() >= mac.size()) std::memcpy(message.data() + message.size() - mac.size(), mac.data(), mac.size());
}

bool macMatches(const Bytes &key, const Bytes &message) {
	if (message.size() < 8) return false;
	const Mac mac = macOf(key, message);
	// Takes the same time wherever the first difference is, so the timing tells nothing about the
	// expected MAC.
	return CRYPTO_memcmp(mac.data(), message.data() + message.size() - mac.size(), mac.size()) == 0;
}

} // namespace zrtp
} // namespace tessaron
