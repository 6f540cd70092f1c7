// A copy of the core's credentials that the network thread reads when it answers a challenge; the engine
// thread replaces it whenever the auth infos change. Each replacement is counted: a request for credentials made
// against an earlier one may be answered by the credentials now.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "auth/credentials.hh"

namespace tessaron {

class CredentialStore {
public:
	void replace(std::vector<Credentials> all) {
		std::lock_guard<std::mutex> lock(mMutex);
		mAll = std::move(all);
		++mGeneration;
	}
	// The replacements so far.
	uint64_t generation() const {
		std::lock_guard<std::mutex> lock(mMutex);
		return mGeneration;
	}
	// The first credentials matching (Credentials::matches).
	std::optional<Credentials>
	find(const std::string &realm, const std::string &username, const std::string &domain) const {
		std::lock_guard<std::mutex> lock(mMutex);
		for (const auto &credentials : mAll)
			if (credentials.matches(realm, username, domain)) return credentials;
		return std::nullopt;
	}
	// The credentials of a relay or an address book (Credentials::serves).
	std::optional<Credentials> find(AuthInfo::Kind kind, const std::string &server, const std::string &username) const {
		std::lock_guard<std::mutex> lock(mMutex);
		for (const auto &credentials : mAll)
			if (credentials.serves(kind, server, username)) return credentials;
		return std::nullopt;
	}

private:
	mutable std::mutex mMutex;
	std::vector<Credentials> mAll;
	uint64_t mGeneration = 0;
};

} // namespace tessaron
