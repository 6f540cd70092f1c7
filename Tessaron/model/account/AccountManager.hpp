// Turns what the user typed into engine accounts, in the engine thread: SIP login with the assistant
// configuration files and the watch on the new account's first registration; account creation on the
// provider's account-manager service and its linking to an e-mail address or a phone number. The login and
// registration page controllers create one per attempt and release it when the attempt ends.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include <tessaron/account.hh>
#include <tessaron/enums.hh>

#include "tool/AbstractObject.hpp"

class AccountModel;
class AccountManagerServicesModel;
class AssistantFile;
namespace tessaron {
class AuthInfo;
class Core;
} // namespace tessaron

class AccountManager : public QObject, public AbstractObject {
	Q_OBJECT
public:
	enum RegisterType { PhoneNumber = 0, Email = 1 };
	Q_ENUM(RegisterType)

	explicit AccountManager(QObject *parent = nullptr);
	~AccountManager() override;

	// A new account (not added to the core) on parameters that carry the assistant file's defaults. The file
	// stays applied until restoreConfig() or the end of a successful login.
	std::shared_ptr<tessaron::Account> createAccount(const QString &assistantFile);
	// Adds the account and watches its registration (registrationStateChanged); false with the reason in
	// *errorMessage when it is refused, the configuration then left as it was.
	bool login(QString username,
	           QString password,
	           QString displayName = QString(),
	           QString domain = QString(),
	           tessaron::TransportType transportType = tessaron::TransportType::Tls,
	           QString *errorMessage = nullptr,
	           QString registrarUri = QString(),
	           QString outboundProxyAddress = QString(),
	           QString connectionId = QString());

	// Creation chain: request token, validation in the browser, conversion poll, creation, linking code sent.
	void registerNewAccount(const QString &username,
	                        const QString &password,
	                        RegisterType type,
	                        const QString &registerAddress,
	                        const QString &lastToken);
	void linkNewAccountUsingCode(const QString &code, RegisterType registerType, const QString &sipAddress);
	// Asks the service to send the linking code of the new account again, to the same e-mail address or phone
	// number (linkingCodeSent or linkingCodeSendFailed).
	void sendLinkingCode(RegisterType registerType, const QString &sipAddress, const QString &registerAddress);

	// The interval of the conversion poll while the user validates the request token in the browser...
	void setConversionInterval(int milliseconds);
	// ...and how long the poll goes on before the creation is given up (registerNewAccountFailed).
	void setValidationTimeout(int milliseconds);

	DECLARE_ABSTRACT_OBJECT(AccountManager)

signals:
	void
	registrationStateChanged(tessaron::RegistrationState state, tessaron::Reason reason, QString message = QString());
	void
	newAccountCreationSucceed(QString sipAddress, AccountManager::RegisterType registerType, QString registerAddress);
	void registerNewAccountFailed(QString error);
	void tokenConversionSucceed(QString convertedToken);
	void errorInField(QString field, QString error);
	void linkingNewAccountWithCodeSucceed();
	void linkingNewAccountWithCodeFailed(QString error);
	void linkingCodeSent();
	void linkingCodeSendFailed(QString error);

private:
	// Whether the account-manager service has an address: the configuration's (the factory configuration's
	// included), else the one of the account-creation assistant file, then kept in the configuration.
	bool haveServiceUrl();
	// The translated failure that names the missing setting.
	static QString missingServiceUrlMessage();
	// Why the registration of the account failed, in words: credentials refused, no answer from the server, or
	// its name unknown to the DNS.
	static QString failureText(const std::shared_ptr<tessaron::Account> &account);
	void onRegistrationStateChanged(const std::shared_ptr<tessaron::Account> &account,
	                                tessaron::RegistrationState state,
	                                const std::string &message);
	// Takes back what the assistant file wrote.
	void restoreConfig();
	std::shared_ptr<AccountManagerServicesModel> services();
	std::shared_ptr<tessaron::AuthInfo> createAuthInfo(const QString &username,
	                                                   const QString &userid,
	                                                   const QString &password,
	                                                   const std::string &domain,
	                                                   const std::string &realm,
	                                                   const std::string &algorithm) const;

	std::shared_ptr<AccountModel> mAccountModel;
	std::shared_ptr<AccountManagerServicesModel> mAccountManagerServicesModel;
	std::unique_ptr<AssistantFile> mAssistantFile;
	QTimer timer;
	int mValidationTimeout = 0;
	QString mCreatedSipAddress;
};
