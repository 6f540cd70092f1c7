// Fuzz target of the reading of digest challenges in SIP: the WWW-Authenticate and Proxy-Authenticate values of a
// 401/407 (texts up to a NUL, a byte before each choosing the header) answered by a registration's authenticator
// from a password, then the answers it adds to the next request. Each answer is one header line, and the realm
// and nonce it names are a challenge's (on one line: a server's line break is never sent back).
#include <algorithm>

#include "auth/credential-store.hh"
#include "fuzz-input.hh"
#include "sip/auth/authenticator.hh"
#include "util/strings.hh"

using namespace tessaron;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	std::vector<ReceivedChallenge> received;
	while (!input.empty() && received.size() < 8) {
		const bool proxy = input.byte() & 1;
		received.push_back({proxy, input.text()});
	}
	static const auto store = [] {
		auto made = std::make_shared<CredentialStore>();
		Credentials alice;
		alice.username = "alice";
		alice.domain = "example.org";
		alice.password = "secret";
		made->replace({alice});
		return made;
	}();
	std::vector<std::string> realms, nonces;
	for (const auto &item : received)
		for (const auto &challenge : digest::parseChallenges(item.value)) {
			realms.push_back(strings::oneLine(challenge.realm()));
			nonces.push_back(strings::oneLine(challenge.param("nonce")));
		}

	Authenticator authenticator(store, "alice", "example.org");
	AuthRequest request;
	if (authenticator.challenged(received, request) != Authenticator::Verdict::Answered) return 0;
	authenticator.beginRequest();
	const std::string lines = authenticator.headers("REGISTER", "sip:example.org");
	fuzz::check(!lines.empty(), "a challenge answered gives an answer");
	size_t start = 0;
	for (size_t end; (end = lines.find("\r\n", start)) != std::string::npos; start = end + 2) {
		const std::string line = lines.substr(start, end - start);
		fuzz::check(line.find_first_of("\r\n") == std::string::npos, "an answer is one line");
		const auto colon = line.find(": ");
		fuzz::check(colon != std::string::npos, "an answer is a header");
		const digest::Challenge answer = digest::parseChallenge(line.substr(colon + 2));
		if (!answer.isDigest()) continue;
		fuzz::check(std::find(realms.begin(), realms.end(), answer.realm()) != realms.end() &&
		                std::find(nonces.begin(), nonces.end(), answer.param("nonce")) != nonces.end(),
		            "an answer names the realm and nonce of a challenge");
	}
	fuzz::check(start == lines.size(), "the answers are whole lines");
	return 0;
}
