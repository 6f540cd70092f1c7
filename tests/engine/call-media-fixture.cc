/*
 * Sets up phones, drives calls between them and measures captured packets. Waits iterate the cores
 * of the phones involved while their predicates read the states that each phone's listener
 * recorded. A failed EXPECT marks the test failed but does not stop the helper, so callers still
 * check what they get back.
 */
#include "call-media-fixture.hh"

#include "tone.hh"

namespace test::call_media {

std::unique_ptr<Phone>
makePhone(const std::string &user, const std::string &extraConfig, const test::Kamailio *registrar) {
	auto phone = std::make_unique<Phone>();
	test::writeToneWav(phone->files.file("tone.wav"), 1000, 2.0, 48000);
	// extraConfig lands inside the [sip] section: a bare sip_udp_port= line sets a key there,
	// while settings of another section must open it first, as "[rtp]\n" does.
	phone->core = std::make_unique<test::TestCore>(
	    "[sound]\nfile_capture_path=" + phone->files.file("tone.wav") +
	    "\nfile_playback_path=" + phone->files.file("out-%n.wav") +
	    "\ndisable_ringing=1\ntone_indications=0\n[sip]\ninvite_timeout_ms=3000\n" + extraConfig);
	(*phone)->addListener(phone->events);
	EXPECT_EQ((*phone)->start(), 0);
	phone->account = registrar ? test::addAccount(*phone->get(), user, registrar->uri(), test::Kamailio::password(user))
	                           : test::addAccount(*phone->get(), user);
	if (registrar)
		EXPECT_TRUE(test::waitFor({phone->get()}, [&] {
			return phone->account->getState() == tessaron::RegistrationState::Ok;
		})) << registrar->log();
	return phone;
}

bool run(std::initializer_list<Core *> cores,
         const std::function<bool()> &predicate,
         std::chrono::milliseconds timeout) {
	return test::waitFor(cores, predicate, timeout);
}

std::shared_ptr<Call> connect(Phone &alice, Phone &bob, const std::shared_ptr<tessaron::CallParams> &params) {
	auto call = alice->inviteAddressWithParams(bob.account->getParams()->getIdentityAddress()->clone(),
	                                           params ? params : alice->createCallParams(nullptr));
	EXPECT_TRUE(call);
	// Bob's autoAnswer must be on, or this waits until the timeout. He has no call until the
	// INVITE arrives, hence the null test first.
	EXPECT_TRUE(run({alice.get(), bob.get()}, [&] {
		return bob.call() && alice.events->state(call) == State::StreamsRunning &&
		       bob.events->state(bob.call()) == State::StreamsRunning;
	}));
	return call;
}

void hangUp(Phone &alice, Phone &bob, const std::shared_ptr<Call> &call) {
	EXPECT_EQ(call->terminate(), 0);
	// bob.call() is his latest call, so the call passed in must be the other end of that one.
	EXPECT_TRUE(run({alice.get(), bob.get()}, [&] {
		return alice.events->state(call) == State::Released && bob.events->state(bob.call()) == State::Released;
	}));
}

std::string usedCodec(const std::shared_ptr<Call> &call) {
	const auto used = call->getCurrentParams()->getUsedAudioPayloadType();
	return used ? used->getDescription() : std::string();
}

double seconds(Clock::time_point from, Clock::time_point to) {
	return std::chrono::duration<double>(to - from).count();
}

double periodicity(const std::string &packet) {
	const size_t header = 12;
	// Only RTP version 2 with at least 160 payload bytes (20 ms of PCMU) is measured; anything
	// else scores 0.
	if (packet.size() < header + 160 || (packet[0] & 0xC0) != 0x80) return 0;
	int same = 0;
	// Stops 8 bytes early so that i + 8 stays within the 160: the last of the 152 comparisons
	// pairs payload bytes 151 and 159. Random bytes match about once in 256.
	for (size_t i = header; i < header + 152; ++i)
		same += packet[i] == packet[i + 8];
	return same / 152.0;
}

bool zrtpKeyed(const Phone &alice, const Phone &bob) {
	for (const auto *side : {&alice, &bob})
		if (!side->call() || side->call()->getLocalAuthenticationToken().empty()) return false;
	return true;
}

// Packets that periodicity rejects still count in the divisor: three scoring 1 and one too short
// give 0.75.
double clearAudioShare(const std::vector<std::string> &packets) {
	double repeating = 0;
	for (const auto &packet : packets)
		repeating += periodicity(packet);
	return packets.empty() ? 0 : repeating / packets.size();
}

} // namespace test::call_media
