// Remote contact directories: LDAP directories searched by the contact search (source LdapServers), and
// CardDAV servers queried on the server side (source RemoteCardDAV). A directory is created by the core,
// registered with Core::addRemoteContactDirectory and kept in the configuration from then on.
#pragma once

#include <memory>
#include <string>

#include "object.hh"

namespace tessaron {

namespace Ldap {
enum class AuthMethod { Anonymous = 0, Simple = 1 };
// Default and Enabled: the server's certificate must be valid for its name and signed by the core's root CA
// (the system's authorities when none is set); Disabled: any certificate is taken.
enum class CertVerificationMode { Default = -1, Disabled = 0, Enabled = 1 };
// Verbose logs every request and entry.
enum class DebugLevel { Off = 0, Verbose = 1 };
} // namespace Ldap

// The settings of one LDAP directory. The object is shared with its directory: a change is used by the next
// search.
class LdapParams : public Object {
public:
	LdapParams() = default;
	std::shared_ptr<LdapParams> clone() const;

	// "ldap://host[:port]" or "ldaps://host[:port]".
	std::string getServer() const;
	void setServer(const std::string &url);
	std::string getBindDn() const;
	void setBindDn(const std::string &dn);
	std::string getPassword() const;
	void setPassword(const std::string &password);
	// Simple by default; a simple bind without DN is anonymous.
	Ldap::AuthMethod getAuthMethod() const;
	void setAuthMethod(Ldap::AuthMethod method);
	// StartTLS on an "ldap://" server (an "ldaps://" one is always encrypted). Off by default.
	bool tlsEnabled() const;
	void enableTls(bool enable);
	Ldap::CertVerificationMode getServerCertificatesVerificationMode() const;
	void setServerCertificatesVerificationMode(Ldap::CertVerificationMode mode);
	// The search base; must be set.
	std::string getBaseObject() const;
	void setBaseObject(const std::string &base);
	// Every "%s" is replaced by the search text, escaped as an LDAP filter value. "(sn=*%s*)" by default.
	std::string getFilter() const;
	void setFilter(const std::string &filter);
	// Comma-separated attributes whose values, joined by a space, make a contact's name. "sn" by default.
	std::string getNameAttribute() const;
	void setNameAttribute(const std::string &attributes);
	// Comma-separated attributes holding SIP addresses, phone numbers or user names.
	// "mobile,telephoneNumber,homePhone,sn" by default.
	std::string getSipAttribute() const;
	void setSipAttribute(const std::string &attributes);
	// Domain of the addresses made from phone numbers and user names; "" = the default account's.
	std::string getSipDomain() const;
	void setSipDomain(const std::string &domain);
	Ldap::DebugLevel getDebugLevel() const;
	void setDebugLevel(Ldap::DebugLevel level);
	// Most entries one search returns (50).
	int getMaxResults() const;
	void setMaxResults(int limit);
	// Seconds a connection or a search may take (5).
	int getTimeout() const;
	void setTimeout(int seconds);
	// Milliseconds between a search request and the query, so that typing does not send one per key (2000).
	int getDelay() const;
	void setDelay(int ms);
	// Shorter search texts do not query the directory (0).
	int getMinChars() const;
	void setMinChars(int count);
	bool getEnabled() const;
	void setEnabled(bool enabled);

private:
	struct Values {
		std::string server;
		std::string bindDn;
		std::string password;
		Ldap::AuthMethod authMethod = Ldap::AuthMethod::Simple;
		bool tls = false;
		Ldap::CertVerificationMode certVerification = Ldap::CertVerificationMode::Default;
		std::string baseObject;
		std::string filter = "(sn=*%s*)";
		std::string nameAttribute = "sn";
		std::string sipAttribute = "mobile,telephoneNumber,homePhone,sn";
		std::string sipDomain;
		Ldap::DebugLevel debugLevel = Ldap::DebugLevel::Off;
		int maxResults = 50;
		int timeout = 5;
		int delay = 2000;
		int minChars = 0;
		bool enabled = true;
	};
	Values mValues;
};

class RemoteContactDirectory : public Object {
public:
	enum class Type { CardDav = 0, Ldap = 1 };

	// An LDAP directory over its (shared) settings.
	explicit RemoteContactDirectory(const std::shared_ptr<LdapParams> &params);
	// A CardDAV address book queried on the server.
	explicit RemoteContactDirectory(const std::string &serverUrl);

	Type getType() const;
	// The live settings of an LDAP directory; null for a CardDAV one.
	std::shared_ptr<LdapParams> getLdapRemoteContactDirectory() const;
	// For an LDAP directory these read and write its settings.
	std::string getServerUrl() const;
	void setServerUrl(const std::string &url);
	unsigned int getLimit() const;
	void setLimit(unsigned int limit);
	unsigned int getTimeout() const;
	void setTimeout(unsigned int seconds);
	unsigned int getDelay() const;
	void setDelay(unsigned int ms);
	unsigned int getMinCharacters() const;
	void setMinCharacters(unsigned int count);
	bool enabled() const;
	void enable(bool enable);
	// Why the last search of an LDAP directory failed (its server unreachable, its certificate not trusted, its
	// bind refused...), as the log tells it; "" once a search was answered, and before the first.
	std::string getServerProblem() const;

private:
	friend class RemoteSearch;
	Type mType;
	// An LDAP directory keeps everything there; a CardDAV one too, unused fields aside.
	std::shared_ptr<LdapParams> mParams;
	std::string mServerProblem;
};

} // namespace tessaron
