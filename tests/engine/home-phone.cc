#include "home-phone.hh"

#include <fstream>

#include <re.h>

#include "coturn.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "tone.hh"

namespace test {
namespace {
const char *const kTraversals[] = {"none", "stun", "relay", "stored-key", "ice", "ice-relay"};

std::string storedRelayKey(const std::string &user) {
	uint8_t key[MD5_SIZE];
	md5_printf(key, "%s:%s:%s", Coturn::user(user).c_str(), Coturn::kRealm, Coturn::password(user).c_str());
	char hex[MD5_STR_SIZE];
	re_snprintf(hex, sizeof hex, "%w", key, sizeof key);
	return "[auth_info_0]\nusername=" + Coturn::user(user) + "\nha1=" + hex + "\nrealm=" + Coturn::kRealm +
	       "\nalgorithm=MD5\n";
}
} // namespace

bool relays(Traversal traversal) {
	return traversal == Traversal::Relay || traversal == Traversal::StoredKey || traversal == Traversal::IceRelay;
}

bool traversalFromText(const std::string &text, Traversal &traversal) {
	for (int i = 0; i < 6; ++i)
		if (text == kTraversals[i]) {
			traversal = static_cast<Traversal>(i);
			return true;
		}
	return false;
}

const char *traversalText(Traversal traversal) {
	return kTraversals[static_cast<int>(traversal)];
}

std::string homePhoneConfig(const std::string &folder,
                            const std::string &bindAddress,
                            const std::string &user,
                            Traversal traversal,
                            const std::string &sipLines,
                            bool video) {
	writeToneWav(folder + "/tone.wav", 1000, 2.0, 48000);
	return "[sound]\nfile_capture_path=" + folder + "/tone.wav\nfile_playback_path=" + folder +
	       "/out-%n.wav\ndisable_ringing=1\ntone_indications=0\n[sip]\nbind_address=" + bindAddress +
	       "\ntransaction_timeout_ms=3000\n" + sipLines +
	       (traversal == Traversal::StoredKey ? storedRelayKey(user) : "") +
	       (video ? "[video]\ncapture=1\ndisplay=1\n" : "");
}

std::shared_ptr<tessaron::Account> addHomeAccount(tessaron::Core &core,
                                                  const std::string &user,
                                                  const std::string &registrarUri,
                                                  const std::string &stunServer,
                                                  Traversal traversal) {
	auto *factory = tessaron::Factory::get().get();
	auto params = core.createAccountParams();
	params->setIdentityAddress(factory->createAddress("sip:" + user + "@test.local"));
	params->setServerAddress(factory->createAddress(registrarUri));
	if (traversal != Traversal::None) {
		auto policy = std::make_shared<tessaron::NatPolicy>("relays");
		policy->enableStun(traversal == Traversal::Stun || traversal == Traversal::Ice ||
		                   traversal == Traversal::IceRelay);
		policy->enableIce(traversal == Traversal::Ice || traversal == Traversal::IceRelay);
		policy->enableTurn(relays(traversal));
		policy->setStunServer(stunServer);
		policy->setStunServerUsername(Coturn::user(user));
		// With StoredKey only the hash the configuration holds answers the server.
		if (traversal == Traversal::Relay || traversal == Traversal::IceRelay)
			core.addAuthInfo(relayAuthInfo(stunServer, Coturn::user(user), Coturn::password(user)));
		params->setNatPolicy(policy);
	}
	core.addAuthInfo(factory->createAuthInfo(user, "", Kamailio::password(user), "", "", "test.local"));
	auto account = core.createAccount(params);
	return core.addAccount(account) == 0 ? account : nullptr;
}

std::string lastSpeakerFile(const std::string &folder) {
	std::string last;
	for (int opening = 1; std::ifstream(folder + "/out-" + std::to_string(opening) + ".wav").good(); ++opening)
		last = folder + "/out-" + std::to_string(opening) + ".wav";
	return last;
}

double toneShare(const std::string &path, double last) {
	const auto heard = readWav(path);
	if (!heard.valid || heard.rate <= 0) return 0;
	const double length = static_cast<double>(heard.samples.size()) / heard.rate;
	return toneWindows(heard.samples, heard.rate, 1000, last > 0 ? std::max(0.5, length - last) : 0.5);
}

double firstSound(const std::string &path) {
	const auto heard = readWav(path);
	if (!heard.valid) return -1;
	const size_t block = static_cast<size_t>(heard.rate / 1000);
	for (size_t at = 0; block > 0 && at + block <= heard.samples.size(); at += block)
		if (levelDb({heard.samples.begin() + at, heard.samples.begin() + at + block}) > -30)
			return static_cast<double>(at) / heard.rate;
	return -1;
}

} // namespace test
