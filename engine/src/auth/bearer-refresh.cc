/*
 * Renews an expired access token with a form-encoded POST and hands the outcome to a callback.
 * refreshable is the test to make first, as refresh itself checks neither expiry nor the presence
 * of a token or endpoint. The answer is handled in onDone, which calls done once, with either
 * renewed credentials or an error text.
 */
#include "auth/bearer-refresh.hh"

#include "net/url.hh"
#include "util/json.hh"

namespace tessaron {
namespace bearer {

namespace {
// The end of a token's life from the "expires_in" of the answer; no figure (or a wrong one), no expiry.
time_t lifeEnd(const Json &seconds, time_t now) {
	// With now at 1000, an "expires_in" of 3600 gives 4600; 0 or a negative figure gives 0, which
	// the credentials read as no expiry.
	return seconds.isNumber() && seconds.asNumber() > 0 ? now + static_cast<time_t>(seconds.asNumber()) : 0;
}
} // namespace

bool refreshable(const Credentials &credentials, time_t now) {
	return credentials.accessTokenExpired(now) && !credentials.refreshToken.empty() &&
	       (credentials.refreshTokenExpires == 0 || credentials.refreshTokenExpires > now) &&
	       !credentials.tokenEndpointUri.empty();
}

HttpWorker::Id refresh(HttpWorker &http,
                       const Credentials &credentials,
                       bool useIdToken,
                       std::function<void(std::optional<Credentials> renewed, const std::string &error)> done) {
	HttpRequest request;
	request.method = "POST";
	request.url = credentials.tokenEndpointUri;
	request.secureOnly = true;
	request.headers = {"Content-Type: application/x-www-form-urlencoded", "Accept: application/json"};
	// Encoded because a "+", "&" or "=" within a token would otherwise be read as form syntax.
	request.body = "grant_type=refresh_token&refresh_token=" + url::encode(credentials.refreshToken);
	if (!credentials.clientId.empty()) request.body += "&client_id=" + url::encode(credentials.clientId);
	if (!credentials.clientSecret.empty()) request.body += "&client_secret=" + url::encode(credentials.clientSecret);
	// The credentials are captured by value, since the caller's reference may be gone when the
	// answer comes.
	request.onDone = [credentials, useIdToken, done = std::move(done)](const HttpResponse &response) {
		if (!response.ok()) return done(std::nullopt, "the token endpoint refused: " + response.describe());
		const auto answer = Json::parse(response.body);
		if (!answer || (*answer)["access_token"].asString().empty())
			return done(std::nullopt, "the token endpoint gave no access token");
		const time_t now = std::time(nullptr);
		Credentials renewed = credentials;
		const std::string &idToken = (*answer)["id_token"].asString();
		renewed.accessToken = useIdToken && !idToken.empty() ? idToken : (*answer)["access_token"].asString();
		renewed.accessTokenExpires = lifeEnd((*answer)["expires_in"], now);
		// Without a new refresh token the old one stays, together with its own expiry.
		if (!(*answer)["refresh_token"].asString().empty()) {
			renewed.refreshToken = (*answer)["refresh_token"].asString();
			renewed.refreshTokenExpires = lifeEnd((*answer)["refresh_expires_in"], now);
		}
		done(renewed, "");
	};
	return http.submit(std::move(request));
}

} // namespace bearer
} // namespace tessaron
