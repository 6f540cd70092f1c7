// An expired Bearer access token renewed with the refresh token of its sign-in, at the token endpoint that sign-in
// used (OAuth 2.0 "refresh_token" grant, RFC 6749 section 6), through the core's HTTP worker. Engine thread.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "auth/credentials.hh"
#include "net/http-worker.hh"

namespace tessaron {
namespace bearer {

// The access token has expired and can be renewed: a refresh token still valid and a token endpoint.
bool refreshable(const Credentials &credentials, time_t now);

// Asks the token endpoint (https, or http to this machine only: the tokens and the client secret travel there)
// for a new access token; done gets the credentials with the new tokens, or nothing (error says why). The
// provider may hand a new refresh token, which then replaces the old one. useIdToken: the sign-in gave the
// server the ID token rather than the access token (the application's "app"/"oidc_use_id_token"), and so does the
// renewal when the answer holds one.
HttpWorker::Id refresh(HttpWorker &http,
                       const Credentials &credentials,
                       bool useIdToken,
                       std::function<void(std::optional<Credentials> renewed, const std::string &error)> done);

} // namespace bearer
} // namespace tessaron
