/*
 * Picks one digest challenge from a response and builds the header value that answers it.
 * Challenges from all WWW-Authenticate values are pooled, filtered and sorted before lookup is
 * asked for credentials, strongest hash first.
 */
#include "auth/http-authorization.hh"

#include <algorithm>
#include <vector>

#include "auth/digest.hh"
#include "net/http-worker.hh"

namespace tessaron {

std::string
httpAuthorization(const std::function<std::optional<Credentials>(
                      const std::string &username, const std::string &domain, const std::string &realm)> &lookup,
                  const std::string &username,
                  const std::string &domain,
                  const HttpResponse &response,
                  const std::string &method,
                  const std::string &uri) {
	std::vector<digest::Challenge> challenges;
	for (const auto &value : response.headerValues("WWW-Authenticate"))
		for (auto &challenge : digest::parseChallenges(value))
			if (challenge.answerable()) challenges.push_back(std::move(challenge));
	// Stable, so challenges of equal strength keep the order in which the server sent them.
	std::stable_sort(challenges.begin(), challenges.end(), digest::isStronger);
	if (!lookup) return "";
	for (const auto &challenge : challenges) {
		// Asked again for each challenge, as the realm may differ. Missing credentials, or a
		// stored ha1 of another hash, only pass the turn to the next challenge.
		const auto credentials = lookup(username, domain, challenge.realm());
		if (!credentials) continue;
		digest::Answer answer;
		bool fromPassword = false;
		answer.ha1 = digest::ha1For(challenge, *credentials, fromPassword);
		if (answer.ha1.empty()) continue;
		answer.username = credentials->digestUser();
		answer.uri = uri;
		answer.method = method;
		// The cnonce is new for each answer, so the count stays at its default of 1.
		answer.cnonce = digest::makeCnonce();
		return digest::authorization(challenge, answer);
	}
	return "";
}

} // namespace tessaron
