// One LDAP directory as QML shows and edits it. The sixteen settings and the enabled switch are held here until
// save() hands them to the engine thread, where the paired LdapModel writes them and registers the directory;
// undo() takes the model's values back. The bind password is write-only: it starts empty and shows only what
// the user typed, and an untouched field keeps the stored one. `saved` tells whether the values shown are those
// of the engine. Built in the engine thread, then lives in the GUI thread.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <memory>

#include <tessaron/ldap.hh>

#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class LdapModel;

Q_DECLARE_METATYPE(tessaron::Ldap::AuthMethod)
Q_DECLARE_METATYPE(tessaron::Ldap::CertVerificationMode)

class LdapCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
	Q_PROPERTY(bool saved READ isSaved WRITE setSaved NOTIFY savedChanged)
	Q_PROPERTY(QString serverUrl READ getServerUrl WRITE setServerUrl NOTIFY serverUrlChanged)
	Q_PROPERTY(QString bindDn READ getBindDn WRITE setBindDn NOTIFY bindDnChanged)
	Q_PROPERTY(QString password READ getPassword WRITE setPassword NOTIFY passwordChanged)
	Q_PROPERTY(tessaron::Ldap::AuthMethod authMethod READ getAuthMethod WRITE setAuthMethod NOTIFY authMethodChanged)
	Q_PROPERTY(bool tls READ getTls WRITE setTls NOTIFY tlsChanged)
	Q_PROPERTY(tessaron::Ldap::CertVerificationMode serverCertificatesVerificationMode READ
	               getServerCertificatesVerificationMode WRITE setServerCertificatesVerificationMode NOTIFY
	                   serverCertificatesVerificationModeChanged)
	Q_PROPERTY(QString baseObject READ getBaseObject WRITE setBaseObject NOTIFY baseObjectChanged)
	Q_PROPERTY(QString filter READ getFilter WRITE setFilter NOTIFY filterChanged)
	Q_PROPERTY(int limit READ getLimit WRITE setLimit NOTIFY limitChanged)
	Q_PROPERTY(int timeout READ getTimeout WRITE setTimeout NOTIFY timeoutChanged)
	Q_PROPERTY(int delay READ getDelay WRITE setDelay NOTIFY delayChanged)
	Q_PROPERTY(int minCharacters READ getMinCharacters WRITE setMinCharacters NOTIFY minCharactersChanged)
	Q_PROPERTY(QString nameAttribute READ getNameAttribute WRITE setNameAttribute NOTIFY nameAttributeChanged)
	Q_PROPERTY(QString sipAttribute READ getSipAttribute WRITE setSipAttribute NOTIFY sipAttributeChanged)
	Q_PROPERTY(QString sipDomain READ getSipDomain WRITE setSipDomain NOTIFY sipDomainChanged)
	Q_PROPERTY(bool debug READ getDebug WRITE setDebug NOTIFY debugChanged)
	// Why the directory's last search failed, as the engine tells it; empty when it worked or none ran since the
	// directory was saved.
	Q_PROPERTY(QString serverProblem READ getServerProblem NOTIFY serverProblemChanged)

public:
	// Engine thread: a core on the directory (a new one when null), handed to the GUI thread.
	static QSharedPointer<LdapCore> create(const std::shared_ptr<tessaron::RemoteContactDirectory> &directory);
	explicit LdapCore(const std::shared_ptr<tessaron::RemoteContactDirectory> &directory);
	~LdapCore() override;
	void setSelf(QSharedPointer<LdapCore> me);

	bool isEnabled() const;
	void setEnabled(bool enabled);
	bool isSaved() const;
	void setSaved(bool saved);
	QString getServerUrl() const;
	void setServerUrl(const QString &serverUrl);
	QString getBindDn() const;
	void setBindDn(const QString &bindDn);
	QString getPassword() const;
	void setPassword(const QString &password);
	tessaron::Ldap::AuthMethod getAuthMethod() const;
	void setAuthMethod(tessaron::Ldap::AuthMethod authMethod);
	bool getTls() const;
	void setTls(bool tls);
	tessaron::Ldap::CertVerificationMode getServerCertificatesVerificationMode() const;
	void setServerCertificatesVerificationMode(tessaron::Ldap::CertVerificationMode serverCertificatesVerificationMode);
	QString getBaseObject() const;
	void setBaseObject(const QString &baseObject);
	QString getFilter() const;
	void setFilter(const QString &filter);
	int getLimit() const;
	void setLimit(int limit);
	int getTimeout() const;
	void setTimeout(int timeout);
	int getDelay() const;
	void setDelay(int delay);
	int getMinCharacters() const;
	void setMinCharacters(int minCharacters);
	QString getNameAttribute() const;
	void setNameAttribute(const QString &nameAttribute);
	QString getSipAttribute() const;
	void setSipAttribute(const QString &sipAttribute);
	QString getSipDomain() const;
	void setSipDomain(const QString &sipDomain);
	bool getDebug() const;
	void setDebug(bool debug);
	QString getServerProblem() const;

	// Sends every value to the engine and registers the directory; ldapConfigChanged on the settings, then
	// `saved`. The form checks isValid() first.
	Q_INVOKABLE void save();
	// Shows the engine's values again.
	Q_INVOKABLE void undo();
	// Unregisters the directory; ldapConfigChanged on the settings.
	Q_INVOKABLE void remove();
	// A server address and a search base are given.
	Q_INVOKABLE bool isValid() const;

	DECLARE_ABSTRACT_OBJECT(LdapCore)

signals:
	void enabledChanged();
	void savedChanged();
	void serverUrlChanged();
	void bindDnChanged();
	void passwordChanged();
	void authMethodChanged();
	void tlsChanged();
	void serverCertificatesVerificationModeChanged();
	void baseObjectChanged();
	void filterChanged();
	void limitChanged();
	void timeoutChanged();
	void delayChanged();
	void minCharactersChanged();
	void nameAttributeChanged();
	void sipAttributeChanged();
	void sipDomainChanged();
	void debugChanged();
	void serverProblemChanged();

private:
	// The values of the core, as the model holds them or as the user changed them.
	struct Values {
		bool enabled = false;
		QString serverUrl;
		QString bindDn;
		QString password;
		tessaron::Ldap::AuthMethod authMethod = tessaron::Ldap::AuthMethod::Simple;
		bool tls = false;
		tessaron::Ldap::CertVerificationMode serverCertificatesVerificationMode =
		    tessaron::Ldap::CertVerificationMode::Default;
		QString baseObject;
		QString filter;
		int limit = 0;
		int timeout = 0;
		int delay = 0;
		int minCharacters = 0;
		QString nameAttribute;
		QString sipAttribute;
		QString sipDomain;
		bool debug = false;
	};
	// Engine thread.
	static Values readFrom(const LdapModel &model);
	void writeInto(LdapModel &model, const Values &values, bool withPassword) const;
	// GUI thread: shows these values, announcing each change.
	void show(const Values &values);
	template <class T> void change(T &member, const T &value, void (LdapCore::*changed)());

	Values mValues;
	// The user typed a password since the last save: it goes with the next one.
	bool mPasswordChanged = false;
	bool mIsSaved = false;
	QString mServerProblem;
	std::shared_ptr<LdapModel> mLdapModel;
	QSharedPointer<SafeConnection<LdapCore, LdapModel>> mLdapModelConnection;
};
