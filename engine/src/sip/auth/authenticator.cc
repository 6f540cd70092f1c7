/*
 * Picks an answer to the challenges of a 401 or 407 and writes it into the requests that follow.
 * The state is one entry per realm, holding the chosen challenge, its credentials and counters:
 * challenged creates or replaces entries, headers turns them into header lines, and used reports
 * the digest ones. For a new request beginRequest comes first, then headers; after Answered,
 * headers is called again for the retry, without beginRequest, so that a second refusal is
 * recognised.
 */
#include "sip/auth/authenticator.hh"

#include <algorithm>
#include <ctime>

namespace tessaron {

Authenticator::Authenticator(std::shared_ptr<const CredentialStore> store, std::string username, std::string domain) :
    mStore(std::move(store)), mUsername(std::move(username)), mDomain(std::move(domain)) {}

std::vector<ReceivedChallenge> Authenticator::challengesIn(const SipMessage &response) {
	std::vector<ReceivedChallenge> challenges;
	for (const auto &value : response.headerValues("WWW-Authenticate"))
		challenges.push_back({false, value});
	for (const auto &value : response.headerValues("Proxy-Authenticate"))
		challenges.push_back({true, value});
	return challenges;
}

Authenticator::Entry *Authenticator::find(const std::string &realm) {
	for (auto &entry : mEntries)
		if (entry.challenge.realm() == realm) return &entry;
	return nullptr;
}

// The entries themselves stay, so headers can answer before being challenged. Without the reset, a
// new challenge to a later request would count as a refusal.
void Authenticator::beginRequest() {
	for (auto &entry : mEntries)
		entry.answersInRequest = 0;
}

std::string Authenticator::headers(const std::string &method, const std::string &uri) {
	// A token that expired since it answered is not sent: the server's next challenge gets it renewed.
	const time_t now = std::time(nullptr);
	mEntries.erase(
	    std::remove_if(mEntries.begin(), mEntries.end(),
	                   [now](const Entry &entry) { return entry.bearer && entry.credentials.accessTokenExpired(now); }),
	    mEntries.end());
	std::string lines;
	for (auto &entry : mEntries) {
		lines += entry.proxy ? "Proxy-Authorization: " : "Authorization: ";
		if (entry.bearer) {
			lines += "Bearer " + entry.credentials.accessToken + "\r\n";
			continue;
		}
		digest::Answer answer;
		answer.username = entry.credentials.digestUser();
		answer.uri = uri;
		// The digest covers the method and URI, so both must be exactly those of the request being
		// sent.
		answer.method = method;
		answer.ha1 = entry.ha1;
		answer.cnonce = digest::makeCnonce();
		// The server expects the count to rise with each use of a nonce: the first request sends
		// 1, the next 2. A newly answered challenge starts again from 0 in a new entry.
		answer.nc = ++entry.nc;
		lines += digest::authorization(entry.challenge, answer) + "\r\n";
	}
	return lines;
}

Authenticator::Verdict Authenticator::challenged(const std::vector<ReceivedChallenge> &received, AuthRequest &request) {
	std::vector<std::pair<bool, digest::Challenge>> challenges;
	for (const auto &item : received)
		for (auto &challenge : digest::parseChallenges(item.value))
			if (challenge.isBearer() || (challenge.isDigest() && !challenge.param("nonce").empty()))
				challenges.emplace_back(item.proxy, std::move(challenge));
	// The strongest challenge comes first, and equals keep the order received, so the loop below
	// takes the first one that can be answered.
	std::stable_sort(challenges.begin(), challenges.end(),
	                 [](const auto &a, const auto &b) { return digest::isStronger(a.second, b.second); });

	std::vector<std::string> realms;
	for (const auto &item : challenges)
		if (std::find(realms.begin(), realms.end(), item.second.realm()) == realms.end())
			realms.push_back(item.second.realm());

	request = AuthRequest{};
	request.username = mUsername;
	request.domain = mDomain;
	// Read before the credentials: a replacement in between makes the request look older than it is, and it is
	// retried rather than asked.
	request.generation = mStore->generation();
	if (realms.empty()) return Verdict::Missing;

	// One answer is needed for each realm; the first realm that is refused or lacks credentials
	// ends the attempt and is the one named in request.
	for (const auto &realm : realms) {
		request.realm = realm;
		Entry *existing = find(realm);
		const bool stale = std::any_of(challenges.begin(), challenges.end(), [&](const auto &item) {
			return item.second.realm() == realm && item.second.stale();
		});
		// Answered already for this request: refused, unless the server only found the nonce stale (once).
		if (existing && existing->answersInRequest > 0 && (!stale || existing->answersInRequest > 1)) {
			request.refused = true;
			request.method = existing->bearer ? AuthMethod::Bearer : AuthMethod::HttpDigest;
			request.algorithm = existing->bearer ? "" : existing->challenge.algorithm();
			return Verdict::Refused;
		}
		const auto credentials = mStore->find(realm, mUsername, mDomain);

		Entry entry;
		bool chosen = false;
		for (const auto &item : challenges) {
			const auto &challenge = item.second;
			if (challenge.realm() != realm || !credentials) continue;
			if (challenge.isBearer()) {
				// A missing or expired token does not end the search, as a digest challenge of the
				// same realm may still be answered.
				if (credentials->accessToken.empty() || credentials->accessTokenExpired(std::time(nullptr))) continue;
				entry.bearer = true;
			} else {
				if (!challenge.answerable()) continue;
				entry.ha1 = digest::ha1For(challenge, *credentials, entry.fromPassword);
				if (entry.ha1.empty()) continue;
			}
			entry.proxy = item.first;
			entry.challenge = challenge;
			entry.credentials = *credentials;
			chosen = true;
			break;
		}
		if (!chosen) {
			const auto bearer = std::find_if(challenges.begin(), challenges.end(), [&](const auto &item) {
				return item.second.realm() == realm && item.second.isBearer();
			});
			const auto digestOne = std::find_if(challenges.begin(), challenges.end(), [&](const auto &item) {
				return item.second.realm() == realm && item.second.isDigest();
			});
			// Tells the caller what to ask for: an access token only if the realm offers no
			// digest, otherwise credentials for the strongest digest offered.
			if (digestOne == challenges.end() && bearer != challenges.end()) {
				request.method = AuthMethod::Bearer;
				request.authorizationServer = bearer->second.param("authz_server");
			} else if (digestOne != challenges.end()) {
				request.algorithm = digestOne->second.algorithm();
			}
			return Verdict::Missing;
		}
		// The count is carried over although the rest of the entry is replaced; otherwise repeated
		// challenges would never be seen as a refusal.
		entry.answersInRequest = existing ? existing->answersInRequest + 1 : 1;
		if (existing)
			*existing = entry;
		else
			mEntries.push_back(entry);
	}
	return Verdict::Answered;
}

std::vector<CredentialUse> Authenticator::used() const {
	std::vector<CredentialUse> uses;
	for (const auto &entry : mEntries)
		if (!entry.bearer)
			uses.push_back({entry.credentials.id, entry.challenge.realm(),
			                digest::baseAlgorithm(entry.challenge.algorithm()), entry.ha1, entry.fromPassword});
	return uses;
}

} // namespace tessaron
