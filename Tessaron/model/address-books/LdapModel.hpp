// The engine-thread side of one LDAP directory: reads and writes the sixteen settings of the engine's directory
// and of its LDAP parameters (each setter writes and announces only a changed value), registers the directory
// anew with save() and unregisters it with remove(). Owned by one LdapCore; never seen by QML. Engine thread.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include <tessaron/ldap.hh>

#include "tool/AbstractObject.hpp"

class LdapModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	// A null directory makes a new one (TLS on, delay 2000 ms, timeout 5 s, limit 50, no minimum, enabled), not
	// registered until save().
	explicit LdapModel(const std::shared_ptr<tessaron::RemoteContactDirectory> &directory, QObject *parent = nullptr);
	~LdapModel() override;

	bool getEnabled() const;
	void setEnabled(const bool &enabled);
	QString getServerUrl() const;
	void setServerUrl(const QString &serverUrl);
	QString getBindDn() const;
	void setBindDn(const QString &bindDn);
	QString getPassword() const;
	void setPassword(const QString &password);
	tessaron::Ldap::AuthMethod getAuthMethod() const;
	void setAuthMethod(const tessaron::Ldap::AuthMethod &authMethod);
	bool getTls() const;
	void setTls(const bool &tls);
	tessaron::Ldap::CertVerificationMode getServerCertificatesVerificationMode() const;
	void setServerCertificatesVerificationMode(
	    const tessaron::Ldap::CertVerificationMode &serverCertificatesVerificationMode);
	QString getBaseObject() const;
	void setBaseObject(const QString &baseObject);
	QString getFilter() const;
	void setFilter(const QString &filter);
	int getLimit() const;
	void setLimit(const int &limit);
	int getTimeout() const;
	void setTimeout(const int &timeout);
	int getDelay() const;
	void setDelay(const int &delay);
	int getMinCharacters() const;
	void setMinCharacters(const int &minCharacters);
	QString getNameAttribute() const;
	void setNameAttribute(const QString &nameAttribute);
	QString getSipAttribute() const;
	void setSipAttribute(const QString &sipAttribute);
	QString getSipDomain() const;
	void setSipDomain(const QString &sipDomain);
	bool getDebug() const;
	void setDebug(const bool &debug);
	// Why the directory's last search failed; empty when it worked or none ran.
	QString getServerProblem() const;

	// Replaces the registered directory by one made of the current settings, keeping its timeout, limit and
	// minimum characters, and drops the cache of directory contacts ("ldap_friends"); emits saved().
	void save();
	// Unregisters the directory; emits removed().
	void remove();

	DECLARE_ABSTRACT_OBJECT(LdapModel)

signals:
	void enabledChanged(bool enabled);
	void serverUrlChanged(QString serverUrl);
	void bindDnChanged(QString bindDn);
	void passwordChanged(QString password);
	void authMethodChanged(tessaron::Ldap::AuthMethod authMethod);
	void tlsChanged(bool tls);
	void
	serverCertificatesVerificationModeChanged(tessaron::Ldap::CertVerificationMode serverCertificatesVerificationMode);
	void baseObjectChanged(QString baseObject);
	void filterChanged(QString filter);
	void limitChanged(int limit);
	void timeoutChanged(int timeout);
	void delayChanged(int delay);
	void minCharactersChanged(int minCharacters);
	void nameAttributeChanged(QString nameAttribute);
	void sipAttributeChanged(QString sipAttribute);
	void sipDomainChanged(QString sipDomain);
	void debugChanged(bool debug);
	void saved();
	void removed();

private:
	std::shared_ptr<tessaron::RemoteContactDirectory> mLdap;
	// The directory's own parameters (shared with the engine, not a copy).
	std::shared_ptr<tessaron::LdapParams> mLdapParamsClone;
};
