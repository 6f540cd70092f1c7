// The HTTP exchanges of one address book with its CardDAV server. Requests go out without credentials until
// the server asks for them; its challenge (Digest, else Basic) is answered with the core's auth info for the
// server's host or realm, and the answer is reused for the following requests. Credentials only go over
// https, or over plain http to this machine. Engine thread; destroying the session cancels its requests.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "auth/credentials.hh"
#include "auth/digest.hh"
#include "core/core-impl.hh"
#include "net/http-worker.hh"

namespace tessaron {

class CardDavSession {
public:
	struct Request {
		std::string method;
		std::string url;
		std::string depth; // Depth header, none when empty
		std::string body;  // XML, or a vCard with a PUT
		std::list<std::string> headers;
	};

	explicit CardDavSession(Core::Impl &core);
	~CardDavSession();
	CardDavSession(const CardDavSession &) = delete;
	CardDavSession &operator=(const CardDavSession &) = delete;

	// done runs once, from iterate().
	void send(Request request, std::function<void(const HttpResponse &)> done);
	void cancel();
	// Why the server's last request for credentials could not be satisfied, "" when it could.
	const std::string &authProblem() const {
		return mAuthProblem;
	}

private:
	void submit(Request request, std::function<void(const HttpResponse &)> done, bool retried);
	// Picks the challenge and the credentials that answer it; false (authProblem set) when none do.
	bool takeChallenge(const HttpResponse &response, const std::string &url);
	// The first credentials for the server's challenges whose user was not refused; false when none is left.
	bool chooseCredentials();
	std::string authorization(const Request &request);
	// The server accepted the credentials that answered: the core keeps them as that server needs them.
	void keepAccepted();

	Core::Impl &mCore;
	std::set<HttpWorker::Id> mInFlight;
	std::vector<digest::Challenge> mChallenges; // of the last request for credentials, preferred first
	std::string mHost;
	std::optional<digest::Challenge> mChallenge;
	std::optional<Credentials> mCredentials;
	std::set<std::string> mRefused; // users the server refused, or let in but not there
	unsigned mNonceCount = 0;
	std::string mAuthProblem;
};

} // namespace tessaron
