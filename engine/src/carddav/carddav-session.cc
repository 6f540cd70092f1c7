#include "carddav/carddav-session.hh"

#include <tessaron/auth-info.hh>
#include <tessaron/core.hh>

#include <openssl/evp.h>

#include <algorithm>
#include <vector>

#include "account/account-service.hh"
#include "auth/auth-info-impl.hh"
#include "auth/auth-info-store.hh"
#include "carddav/webdav.hh"
#include "logging/log.hh"
#include "net/url.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
bool isBasic(const digest::Challenge &challenge) {
	return strings::equalsNoCase(challenge.scheme, "Basic");
}

std::string base64(const std::string &text) {
	std::vector<unsigned char> out(4 * ((text.size() + 2) / 3) + 1);
	const int length = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char *>(text.data()),
	                                   static_cast<int>(text.size()));
	return std::string(reinterpret_cast<const char *>(out.data()), static_cast<size_t>(std::max(0, length)));
}

// The credentials for the server: those kept for its host first, then those of its realm that name no host.
std::vector<Credentials> credentialsFor(Core::Impl &core, const std::string &realm, const std::string &host) {
	auto owner = core.core();
	if (!owner) return {};
	// The address book's own first, then those of a SIP account for the same host or realm.
	std::vector<Credentials> own, byHost, byRealm;
	for (const auto &info : owner->getAuthInfoList()) {
		const Credentials &c = info->impl().credentials;
		if (c.username.empty()) continue;
		const bool sameRealm = c.realm.empty() || c.realm == realm;
		if (c.kind == AuthInfo::Kind::CardDav && c.server == host && sameRealm)
			own.push_back(c);
		else if (c.kind != AuthInfo::Kind::Sip)
			continue;
		else if (strings::lower(c.domain) == host && sameRealm)
			byHost.push_back(c);
		else if (c.domain.empty() && !realm.empty() && c.realm == realm)
			byRealm.push_back(c);
	}
	own.insert(own.end(), byHost.begin(), byHost.end());
	own.insert(own.end(), byRealm.begin(), byRealm.end());
	return own;
}
} // namespace

CardDavSession::CardDavSession(Core::Impl &core) : mCore(core) {}

CardDavSession::~CardDavSession() {
	cancel();
}

void CardDavSession::cancel() {
	for (const auto id : mInFlight)
		mCore.http.cancel(id);
	mInFlight.clear();
}

void CardDavSession::send(Request request, std::function<void(const HttpResponse &)> done) {
	submit(std::move(request), std::move(done), false);
}

void CardDavSession::submit(Request request, std::function<void(const HttpResponse &)> done, bool retried) {
	HttpRequest http;
	http.method = request.method;
	http.url = request.url;
	http.body = request.body;
	http.headers = request.headers;
	http.maxBodySize = HttpLimits::AddressBook;
	if (!request.depth.empty()) http.headers.push_back("Depth: " + request.depth);
	const std::string answer = authorization(request);
	if (!answer.empty()) http.headers.push_back("Authorization: " + answer);
	auto id = std::make_shared<HttpWorker::Id>(0);
	http.onDone = [this, id, request, done, retried, answered = !answer.empty()](const HttpResponse &response) {
		mInFlight.erase(*id);
		if (response.status == 401 && !retried) {
			// A first refusal asks for credentials (or says a digest nonce went stale): one more try.
			if (takeChallenge(response, request.url)) return submit(request, done, true);
		} else if ((response.status == 401 || response.status == 403) && answered && mCredentials) {
			// Refused, or not allowed there: other credentials kept for the server (another user's book on the
			// same host) are tried before giving up.
			mRefused.insert(mCredentials->username);
			if (chooseCredentials()) return submit(request, done, true);
			if (response.status == 401)
				mAuthProblem = "the server refused the credentials" +
				               (mChallenge && !mChallenge->realm().empty() ? " of realm " + mChallenge->realm() : "");
			mRefused.clear();
			mChallenge.reset();
			mCredentials.reset();
		} else if (response.ok()) {
			mAuthProblem.clear();
			if (answered) keepAccepted();
		}
		done(response);
	};
	*id = mCore.http.submit(std::move(http));
	mInFlight.insert(*id);
}

bool CardDavSession::takeChallenge(const HttpResponse &response, const std::string &url) {
	std::vector<digest::Challenge> challenges;
	for (const auto &value : response.headerValues("WWW-Authenticate"))
		for (auto &challenge : digest::parseChallenges(value))
			if (challenge.answerable() || isBasic(challenge)) challenges.push_back(std::move(challenge));
	// Digest before Basic, stronger hashes first.
	std::stable_sort(challenges.begin(), challenges.end(), [](const auto &a, const auto &b) {
		if (isBasic(a) != isBasic(b)) return !isBasic(a);
		return digest::isStronger(a, b);
	});
	const std::string realm = challenges.empty() ? "" : challenges.front().realm();
	mChallenge.reset();
	mCredentials.reset();
	mChallenges.clear();
	if (challenges.empty()) {
		mAuthProblem = "the server asks for an authentication this program does not offer";
		return false;
	}
	mHost = url::host(url);
	if (!url::isSecureOrLocal(url)) {
		mAuthProblem = "credentials are only sent over https (realm " + realm + ")";
		return false;
	}
	mChallenges = std::move(challenges);
	if (chooseCredentials()) return true;
	mAuthProblem = "authentication required (realm " + realm + ")";
	return false;
}

bool CardDavSession::chooseCredentials() {
	for (const auto &challenge : mChallenges)
		for (auto &credentials : credentialsFor(mCore, challenge.realm(), mHost)) {
			if (mRefused.count(credentials.username)) continue;
			bool fromPassword = false;
			if (isBasic(challenge) ? credentials.password.empty()
			                       : digest::ha1For(challenge, credentials, fromPassword).empty())
				continue;
			mChallenge = challenge;
			mCredentials = std::move(credentials);
			mNonceCount = 0;
			mAuthProblem.clear();
			return true;
		}
	return false;
}

void CardDavSession::keepAccepted() {
	if (!mChallenge || !mCredentials || mCredentials->password.empty() || !mCore.accounts) return;
	auto &store = mCore.accounts->authInfos();
	// Only the credentials stored for this server: a SIP account's that answer its realm keep to their hash.
	if (isBasic(*mChallenge)) {
		if (mCredentials->kind == AuthInfo::Kind::Sip && strings::lower(mCredentials->domain) == mHost)
			store.keepPassword(mCredentials->id);
		return;
	}
	// As for a registration: the hash for the server's realm takes the password's place.
	bool fromPassword = false;
	const std::string ha1 = digest::ha1For(*mChallenge, *mCredentials, fromPassword);
	store.confirm(
	    {{mCredentials->id, mChallenge->realm(), digest::baseAlgorithm(mChallenge->algorithm()), ha1, fromPassword}});
}

std::string CardDavSession::authorization(const Request &request) {
	if (!mChallenge || !mCredentials) return "";
	// The user's credentials as the core keeps them now: a save of the book may have replaced or removed them.
	const std::string username = mCredentials->username;
	mCredentials.reset();
	for (auto &credentials : credentialsFor(mCore, mChallenge->realm(), mHost))
		if (credentials.username == username) {
			mCredentials = std::move(credentials);
			break;
		}
	if (!mCredentials && !chooseCredentials()) return "";
	if (isBasic(*mChallenge)) return "Basic " + base64(mCredentials->username + ":" + mCredentials->password);
	bool fromPassword = false;
	digest::Answer answer;
	answer.ha1 = digest::ha1For(*mChallenge, *mCredentials, fromPassword);
	answer.username = mCredentials->digestUser();
	answer.uri = webdav::path(request.url);
	answer.method = request.method;
	answer.cnonce = digest::makeCnonce();
	answer.nc = ++mNonceCount;
	return digest::authorization(*mChallenge, answer);
}

} // namespace tessaron
