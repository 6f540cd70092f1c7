/*
 * Obtains the LDAP function table by loading the shared library.
 */
#include "ldap/ldap-library.hh"

namespace tessaron {

const LdapLibrary *ldapLibrary(std::string *error) {
	return loadLibrary<LdapLibrary>(TESSARON_LDAP_SONAME, error);
}

} // namespace tessaron
