/*
 * Looks up the stored credentials for a realm and identity, and gives libre copies of the user
 * name and password.
 */
#include "sip/auth/libre-auth.hh"

#include <re.h>

#include <cerrno>

namespace tessaron {

int LibreAuth::handler(char **user, char **password, const char *realm, void *arg) {
	const auto *self = static_cast<const LibreAuth *>(arg);
	// A std::string cannot be built from a null realm.
	const auto credentials = self->store->find(realm ? realm : "", self->username, self->domain);
	if (!credentials || credentials->password.empty()) return EAUTH;
	int err = str_dup(user, credentials->digestUser().c_str());
	err |= str_dup(password, credentials->password.c_str());
	return err;
}

} // namespace tessaron
