// A phone's engine core at home, as the tests across NATs and the peer program (tests/engine/peer) make it: SIP
// bound to the home's address, a 1 kHz tone as its microphone and its speaker written to files in a folder of the
// test, and the README's kind of account (a registrar and no outbound proxy) with a NAT policy of the traversal
// asked for.
#pragma once

#include <memory>
#include <string>

#include <tessaron/tessaron.hh>

namespace test {

// Through a STUN server: STUN alone, a relay on the TURN server alone (its credentials given with the password,
// or only their hash for the server's realm as the account file keeps it), ICE with STUN, or ICE with STUN and the
// relay (the relay's allocation also tells the reflexive address).
enum class Traversal { None, Stun, Relay, StoredKey, Ice, IceRelay };
bool relays(Traversal traversal);
// "none", "stun", "relay", "stored-key", "ice", "ice-relay"; false for another word.
bool traversalFromText(const std::string &text, Traversal &traversal);
const char *traversalText(Traversal traversal);

// The configuration of the core (INI text for TestCore), with its sound files in `folder`; the user's name on the
// TURN server goes in the section of the policy addHomeAccount makes, and with StoredKey the hash of the relay's
// credentials in the section of the account file that a restart reads them from; sipLines: more of the "sip"
// section; video: the test-pattern camera captures and received pictures are shown (to the calls' sinks).
std::string homePhoneConfig(const std::string &folder,
                            const std::string &bindAddress,
                            const std::string &user,
                            Traversal traversal = Traversal::None,
                            const std::string &sipLines = "",
                            bool video = false);
// The account of <user>@test.local at the registrar, with the NAT policy of `traversal` through stunServer and the
// passwords of the test registrar and TURN server. Null when the core refuses it.
std::shared_ptr<tessaron::Account> addHomeAccount(tessaron::Core &core,
                                                  const std::string &user,
                                                  const std::string &registrarUri,
                                                  const std::string &stunServer,
                                                  Traversal traversal);
// The speaker's file of the last opening in folder ("" when there is none).
std::string lastSpeakerFile(const std::string &folder);
// The share of a recording's windows that carry the 1 kHz tone, its first half second skipped; only those of its
// last seconds when given.
double toneShare(const std::string &path, double last = 0);
// The seconds from the start of a recording to its first millisecond louder than -30 dBFS; negative when none is.
double firstSound(const std::string &path);

} // namespace test
