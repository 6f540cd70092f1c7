// The functions of the LDAP client library that the directory searches call, loaded by the first search: a start
// without LDAP directories maps neither it nor its TLS and SASL libraries.
#pragma once

#include <ldap.h>

#include <string>

#include "util/shared-library.hh"

namespace tessaron {

// clang-format off
#define TESSARON_LDAP_FUNCTIONS(F) \
	F(ldap_initialize) F(ldap_unbind_ext_s) F(ldap_get_option) F(ldap_set_option) F(ldap_start_tls_s) F(ldap_sasl_bind_s) \
	F(ldap_search_ext) F(ldap_result) F(ldap_abandon_ext) F(ldap_parse_result) F(ldap_msgfree) \
	F(ldap_err2string) F(ldap_get_dn) F(ldap_first_attribute) F(ldap_next_attribute) F(ldap_get_values_len) \
	F(ldap_value_free_len) F(ldap_memfree) \
	F(ber_free) F(ber_sockbuf_ctrl)
// clang-format on

struct LdapLibrary {
	TESSARON_LDAP_FUNCTIONS(TESSARON_LIBRARY_MEMBER)

	bool resolve(SharedLibrary &library) {
		return TESSARON_LDAP_FUNCTIONS(TESSARON_LIBRARY_RESOLVE) true;
	}
};

// nullptr when the LDAP client library cannot be loaded; error (when given) then says why.
const LdapLibrary *ldapLibrary(std::string *error = nullptr);

} // namespace tessaron
