// ZRTP packets and messages as they travel beside RTP (RFC 6189, section 5): the packet header (version 0 with
// the extension bit, a sequence number, the magic cookie "ZRTP", the sender's SSRC), the message and the CRC-32c
// that closes the packet; and the messages this engine exchanges, read and written. Readers take the bytes of
// the outside world: every length is checked against what arrived, and anything that does not fit reads as
// nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zrtp/crypto.hh"

namespace tessaron {
namespace zrtp {

using Hash = std::array<uint8_t, 32>;
using Zid = std::array<uint8_t, 12>;
using Mac = std::array<uint8_t, 8>;

constexpr uint32_t kMagicCookie = 0x5a525450; // "ZRTP"
constexpr size_t kHeaderSize = 12;
constexpr size_t kCrcSize = 4;
// Our version, and the prefix of the versions we speak with.
constexpr const char *kVersion = "1.10";

// RFC 3309 / RFC 4960 appendix B: the checksum of SCTP.
uint32_t crc32c(const uint8_t *data, size_t size);
// Writes the CRC of a whole packet into its last kCrcSize bytes.
void putCrc(uint8_t *packet, size_t size);

// True when the datagram has the shape of a ZRTP packet (the magic cookie where RTP has its SSRC): it goes to
// ZRTP, whatever else it holds.
bool looksLikeZrtp(const uint8_t *data, size_t size);

struct Packet {
	uint16_t sequence = 0;
	uint32_t ssrc = 0;
	std::string type; // the message's type block, e.g. "Hello   "
	Bytes message;    // from the preamble to the end of the message
};
// Nothing when the header, the message's preamble and length or the CRC are wrong.
std::optional<Packet> readPacket(const uint8_t *data, size_t size);
Bytes writePacket(uint16_t sequence, uint32_t ssrc, const Bytes &message);

// The message type blocks.
extern const char *const kHello,
    *const kHelloAck, *const kCommit, *const kDhPart1, *const kDhPart2,
                                                           *const kConfirm1,
                                                               *const kConfirm2,
                                                                   *const kConf2Ack,
                                                                       *const kError, *const kErrorAck,
                                                                                          *const kPing, *const kPingAck;

// A message of no other content than its type (HelloACK, Conf2ACK, ErrorACK).
Bytes writeBare(const char *type);

// Algorithm names are read without the spaces that pad them ("B32 " reads "B32").
struct Hello {
	std::string version;  // "1.10"
	std::string clientId; // 16 characters
	Hash h3{};
	Zid zid{};
	bool signatureCapable = false, mitm = false, passive = false;
	std::vector<std::string> hashes, ciphers, authTags, keyAgreements, sasTypes;
	Mac mac{};
};
std::optional<Hello> readHello(const Bytes &message);
// With a MAC of zeros: the caller puts the MAC over the rest (see putMac).
Bytes writeHello(const Hello &hello);

// A Commit in Diffie-Hellman mode (the only one we speak).
struct Commit {
	Hash h2{};
	Zid zid{};
	std::string hash, cipher, authTag, keyAgreement, sasType;
	Hash hvi{};
	Mac mac{};
};
// Nothing also for a Commit of another mode (multistream, preshared): they are shorter.
std::optional<Commit> readCommit(const Bytes &message);
Bytes writeCommit(const Commit &commit);

struct DhPart {
	bool first = true; // DHPart1 (from the responder) or DHPart2
	Hash h1{};
	Mac rs1Id{}, rs2Id{}, auxId{}, pbxId{};
	Bytes publicValue;
	Mac mac{};
};
std::optional<DhPart> readDhPart(const Bytes &message);
Bytes writeDhPart(const DhPart &part);

// What a Confirm message encrypts.
struct ConfirmBody {
	Hash h0{};
	bool pbxEnrollment = false, sasVerified = false, allowClear = false, disclosure = false;
	uint32_t cacheExpiry = 0xFFFFFFFF; // seconds; 0xFFFFFFFF: for ever
};
struct Confirm {
	bool first = true; // Confirm1 (from the responder) or Confirm2
	Mac confirmMac{};
	std::array<uint8_t, 16> iv{};
	Bytes encrypted; // the body, encrypted
};
std::optional<Confirm> readConfirm(const Bytes &message);
Bytes writeConfirm(const Confirm &confirm);
// The body as written before encryption, and read back after decryption (a signature block is refused).
Bytes writeConfirmBody(const ConfirmBody &body);
std::optional<ConfirmBody> readConfirmBody(const Bytes &plain);

std::optional<uint32_t> readError(const Bytes &message);
Bytes writeError(uint32_t code);

// The MAC of a message that ends with one: the truncated HMAC of what comes before it.
Mac macOf(const Bytes &key, const Bytes &message);
// Writes macOf(key, message) into the message's last 8 bytes.
void putMac(const Bytes &key, Bytes &message);
// The message's MAC is the one of its content under the key.
bool macMatches(const Bytes &key, const Bytes &message);

} // namespace zrtp
} // namespace tessaron
