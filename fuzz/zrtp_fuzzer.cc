// Fuzz target of ZRTP as it arrives beside RTP: the packet framing (header, magic cookie, lengths, CRC-32c), the
// message readers, and two exchanges of the protocol (a caller and a callee, each with its own cache) that take
// what the other sends, one message at a time, while the input interleaves its own packets, damages a byte of a
// message on the way, drops one or replays an earlier one; the input's own packets get the CRC written (unless their
// action asks for them as they are), so that what they hold reaches the readers. Whatever happens, two sides that both
// end secure hold the same keys and the same SAS. Each record of the input: a byte choosing the action, then its
// operands.
#include <deque>
#include <memory>

#include "fuzz-input.hh"
#include "zrtp/cache.hh"
#include "zrtp/session.hh"

using namespace tessaron;

namespace {

// The message readers over whatever the packet carries, and the framing written again reading the same.
void readMessage(const zrtp::Packet &packet) {
	const zrtp::Bytes written = zrtp::writePacket(packet.sequence, packet.ssrc, packet.message);
	const auto again = zrtp::readPacket(written.data(), written.size());
	fuzz::check(again && again->type == packet.type && again->message == packet.message,
	            "a packet written again reads the same");
	if (packet.type == zrtp::kHello) {
		zrtp::readHello(packet.message);
	} else if (packet.type == zrtp::kCommit) {
		zrtp::readCommit(packet.message);
	} else if (packet.type == zrtp::kDhPart1 || packet.type == zrtp::kDhPart2) {
		zrtp::readDhPart(packet.message);
	} else if (packet.type == zrtp::kConfirm1 || packet.type == zrtp::kConfirm2) {
		if (const auto confirm = zrtp::readConfirm(packet.message)) zrtp::readConfirmBody(confirm->encrypted);
	} else if (packet.type == zrtp::kError) {
		zrtp::readError(packet.message);
	}
}

struct Side {
	std::unique_ptr<zrtp::Session> session;
	std::deque<zrtp::Bytes> outbox;
	std::optional<zrtp::Result> result;
};

void makeSide(Side &side, const std::shared_ptr<zrtp::Cache> &cache, bool initiates, uint8_t choice) {
	zrtp::Session::Settings settings;
	settings.cache = cache;
	settings.mayInitiate = initiates;
	settings.peerAddress = initiates ? "sip:callee@fuzz.test" : "sip:caller@fuzz.test";
	// X25519 keeps a run quick; the other algorithms only change the sizes the readers check.
	settings.keyAgreements = {"X255"};
	settings.ciphers = {choice & 1 ? "AES3" : "AES1"};
	settings.authTags = {choice & 2 ? "HS32" : "HS80"};
	settings.sasTypes = {choice & 4 ? "B256" : "B32"};
	zrtp::Session::Callbacks callbacks;
	callbacks.send = [&side](const zrtp::Bytes &message) { side.outbox.push_back(message); };
	callbacks.secure = [&side](const zrtp::Result &result) { side.result = result; };
	std::string error;
	side.session = zrtp::Session::create(std::move(settings), std::move(callbacks), error);
	fuzz::check(side.session != nullptr, "a session is made");
}

// Frames a message as its sender would and hands it to the other side, as the media socket does.
void deliver(Side &to, const zrtp::Bytes &message) {
	const zrtp::Bytes wire = zrtp::writePacket(1, 0x5a5a, message);
	if (const auto packet = zrtp::readPacket(wire.data(), wire.size())) to.session->receive(*packet);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	// For the whole run: the exchanges are quick, the caches' opening is not.
	static fuzz::ZrtpCaches caches;
	Side caller, callee;
	const uint8_t choice = input.byte();
	makeSide(caller, caches.get("caller"), true, choice);
	makeSide(callee, caches.get("callee"), false, choice);
	callee.session->start();
	caller.session->start();
	std::vector<zrtp::Bytes> seen; // every message sent so far, for replays

	for (int step = 0; step < 64 && !input.empty(); ++step) {
		const uint8_t action = input.byte();
		const bool toCaller = action & 0x80;
		Side &from = toCaller ? callee : caller;
		Side &to = toCaller ? caller : callee;
		switch (action & 0x03) {
			case 0: { // a datagram of the input's, read as the socket would, its CRC written unless asked not to
				std::string datagram = input.bytes(input.u16() % 1500);
				if (!(action & 0x04)) fuzz::putZrtpCrc(datagram);
				const auto *bytes = reinterpret_cast<const uint8_t *>(datagram.data());
				if (!zrtp::looksLikeZrtp(bytes, datagram.size())) break;
				if (const auto packet = zrtp::readPacket(bytes, datagram.size())) {
					readMessage(*packet);
					to.session->receive(*packet);
				}
				break;
			}
			case 1:   // the next message on its way, delivered
			case 2: { // or with one byte changed (or dropped, past its end)
				if (from.outbox.empty()) break;
				zrtp::Bytes message = from.outbox.front();
				from.outbox.pop_front();
				seen.push_back(message);
				if ((action & 0x03) == 2) {
					const size_t at = input.u16();
					if (at >= message.size()) break;
					message[at] ^= input.byte() | 1;
				}
				deliver(to, message);
				break;
			}
			case 3: // an earlier message again
				if (!seen.empty()) deliver(to, seen[input.byte() % seen.size()]);
				break;
		}
	}
	// What is left in flight arrives as sent.
	for (int round = 0; round < 20 && (!caller.outbox.empty() || !callee.outbox.empty()); ++round)
		for (auto [from, to] : {std::pair{&caller, &callee}, std::pair{&callee, &caller}})
			while (!from->outbox.empty()) {
				const zrtp::Bytes message = from->outbox.front();
				from->outbox.pop_front();
				deliver(*to, message);
			}
	if (caller.result && callee.result) {
		fuzz::check(caller.result->sendKey == callee.result->receiveKey &&
		                caller.result->receiveKey == callee.result->sendKey,
		            "two secure sides hold the same keys");
		fuzz::check(caller.result->sas.text == callee.result->sas.text, "two secure sides show the same SAS");
	}
	return 0;
}
