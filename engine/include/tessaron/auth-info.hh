// Credentials of an account: digest user name, password or its hash (ha1) per realm and algorithm, and the
// OAuth 2 tokens of Bearer authentication; or those of a TURN relay, a CardDAV address book or an LDAP directory's
// bind, each kind told apart by what it is for. The core keeps copies (Core::addAuthInfo) and answers challenges with
// them.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "object.hh"

namespace tessaron {

class BearerToken : public Object {
public:
	BearerToken(const std::string &token, time_t expirationTime);
	std::string getToken() const;
	// 0 = no expiry.
	time_t getExpirationTime() const;

private:
	std::string mToken;
	time_t mExpirationTime;
};

class AuthInfo : public Object {
public:
	// What the credentials answer. A SIP server's are found by realm (or domain) and user name; a relay's, an
	// address book's and a directory's by their server and user name (an LDAP directory's: its server URL and bind
	// DN). Credentials of one kind never replace those of another.
	enum class Kind { Sip, Turn, CardDav, Ldap };

	~AuthInfo() override;

	std::shared_ptr<AuthInfo> clone() const;
	std::string getUsername() const;
	void setUsername(const std::string &username);
	// Digest user name when it differs from the user name.
	std::string getUserid() const;
	void setUserid(const std::string &userid);
	std::string getPassword() const;
	void setPassword(const std::string &password);
	std::string getHa1() const;
	void setHa1(const std::string &ha1);
	std::string getRealm() const;
	void setRealm(const std::string &realm);
	std::string getDomain() const;
	void setDomain(const std::string &domain);
	// Sip (default), Turn, CardDav or Ldap.
	Kind getKind() const;
	void setKind(Kind kind);
	// The server of a Turn, CardDav or Ldap credential: the relay as NatPolicy::getRelayServer names it, the
	// address book's host, the directory's URL (LdapParams::getServer); "" for a SIP one.
	std::string getServer() const;
	void setServer(const std::string &server);
	// "MD5" (default) or "SHA-256": the algorithm of the ha1.
	std::string getAlgorithm() const;
	void setAlgorithm(const std::string &algorithm);
	std::string getAuthorizationServer() const;
	void setAuthorizationServer(const std::string &url);
	std::string getClientId() const;
	void setClientId(const std::string &clientId);
	std::string getClientSecret() const;
	void setClientSecret(const std::string &secret);
	std::string getTokenEndpointUri() const;
	void setTokenEndpointUri(const std::string &uri);
	std::shared_ptr<const BearerToken> getAccessToken() const;
	void setAccessToken(const std::shared_ptr<const BearerToken> &token);
	std::shared_ptr<const BearerToken> getRefreshToken() const;
	void setRefreshToken(const std::shared_ptr<const BearerToken> &token);
	// Same kind, server, username, userid, password, ha1, realm and domain; the algorithm is ignored.
	bool isEqualButAlgorithms(const std::shared_ptr<const AuthInfo> &other) const;

	struct Impl;
	explicit AuthInfo(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

} // namespace tessaron
