// Answering the digest challenge of an HTTP server (401) with the credentials the core holds for an identity,
// for the engine's HTTP clients that act for an account.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "auth/credentials.hh"

namespace tessaron {

struct HttpResponse;

// The Authorization value for the strongest answerable challenge of the response that credentials of
// username@domain answer, for a request of that method and request-target; empty when none does.
std::string
httpAuthorization(const std::function<std::optional<Credentials>(
                      const std::string &username, const std::string &domain, const std::string &realm)> &lookup,
                  const std::string &username,
                  const std::string &domain,
                  const HttpResponse &response,
                  const std::string &method,
                  const std::string &uri);

} // namespace tessaron
