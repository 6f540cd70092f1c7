// The LDAP server of the tests (run-services.sh slapd): the directory of tests/fixtures/people.ldif under
// "dc=orvane,dc=test", readable anonymously, administrator "cn=admin,dc=orvane,dc=test" / "admin-secret";
// plain LDAP with StartTLS on one free loopback port and ldaps on another, with a certificate for 127.0.0.1
// signed by the test CA. Its files and log are in the given folder; stopped when the object goes.
#pragma once

#include <memory>
#include <string>

#include "child-process.hh"

namespace test {

class Slapd {
public:
	static constexpr const char *kBase = "ou=people,dc=orvane,dc=test";
	static constexpr const char *kAdmin = "cn=admin,dc=orvane,dc=test";
	static constexpr const char *kPassword = "admin-secret";

	explicit Slapd(const std::string &folder);
	~Slapd();

	bool isRunning() const {
		return mPort != 0;
	}
	// "ldap://127.0.0.1:<port>"
	std::string url() const;
	// "ldaps://127.0.0.1:<port>"
	std::string secureUrl() const;
	// The test CA's certificate (PEM), which signs the server's.
	std::string caFile() const;
	std::string log() const;

private:
	std::string mFolder;
	int mPort = 0;
	int mSecurePort = 0;
	std::unique_ptr<ChildProcess> mProcess;
};

} // namespace test
