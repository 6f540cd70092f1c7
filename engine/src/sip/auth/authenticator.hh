// The authentication state of one sequence of requests (a registration, a publication, ...), used in the
// network thread: it answers 401/407 challenges from the core's credentials (digest from the password or the
// stored ha1, or the Bearer access token), adds answers to the next requests of the sequence, and tells what
// is missing or refused. A second challenge in the same realm right after an answer means the credentials
// were refused: the request is given up instead of retried.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <tessaron/enums.hh>

#include "auth/credential-store.hh"
#include "auth/digest.hh"
#include "sip/sip-message.hh"

namespace tessaron {

struct ReceivedChallenge {
	bool proxy = false; // Proxy-Authenticate (407) rather than WWW-Authenticate (401)
	std::string value;
};

class Authenticator {
public:
	enum class Verdict { Answered, Missing, Refused };

	// The WWW-Authenticate and Proxy-Authenticate values of a 401/407.
	static std::vector<ReceivedChallenge> challengesIn(const SipMessage &response);

	// username/domain: the identity whose credentials are looked up.
	Authenticator(std::shared_ptr<const CredentialStore> store, std::string username, std::string domain);

	// A new request of the sequence begins: earlier answers count as sent before it.
	void beginRequest();
	// Authorization / Proxy-Authorization lines (CRLF-terminated) for the request about to be sent.
	std::string headers(const std::string &method, const std::string &uri);
	// Takes the challenges of a 401/407; Answered means: send the request again. request is filled otherwise.
	Verdict challenged(const std::vector<ReceivedChallenge> &challenges, AuthRequest &request);
	// What answered the current request (reported once it is accepted).
	std::vector<CredentialUse> used() const;

private:
	struct Entry {
		bool proxy = false;
		digest::Challenge challenge;
		Credentials credentials;
		std::string ha1;
		bool bearer = false;
		bool fromPassword = false;
		unsigned nc = 0;
		int answersInRequest = 0;
	};
	Entry *find(const std::string &realm);

	std::shared_ptr<const CredentialStore> mStore;
	std::string mUsername;
	std::string mDomain;
	std::vector<Entry> mEntries;
};

} // namespace tessaron
