// Answers libre's own authentication callback (used by its INVITE sessions and event subscriptions) from the
// core's credentials. libre computes the digest itself and only from a clear password: credentials held as an
// ha1 (or a token) are answered by the engine re-sending the request with its own Authenticator instead.
#pragma once

#include <memory>
#include <string>

#include "auth/credential-store.hh"

namespace tessaron {

struct LibreAuth {
	std::shared_ptr<const CredentialStore> store;
	std::string username; // the identity whose credentials answer
	std::string domain;

	// A sip_auth_h: arg is the LibreAuth, which must outlive the libre object using it.
	static int handler(char **user, char **password, const char *realm, void *arg);
};

} // namespace tessaron
