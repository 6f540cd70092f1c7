// The controller behind the account-creation pages, the QML singleton "RegisterPageCpp": runs each creation
// and each linking on the engine thread with a fresh AccountManager, relays its outcome, and remembers the
// creation token of the last register address so that a retry for that address skips the browser. A new
// creation ends the previous one (and its poll). GUI thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "tool/AbstractObject.hpp"

class AccountManager;

class RegisterPage : public QObject, public AbstractObject {
	Q_OBJECT
public:
	explicit RegisterPage(QObject *parent = nullptr);
	~RegisterPage() override;

	// An e-mail address, or else a phone number formatted with the dial plan of its country calling code.
	Q_INVOKABLE void registerNewAccount(const QString &username,
	                                    const QString &password,
	                                    const QString &email = QString(),
	                                    const QString &countryCallingCode = QString(),
	                                    const QString &phoneNumber = QString());
	// The user stops waiting for the browser validation: the creation under way ends, and its poll with it.
	Q_INVOKABLE void cancelRegistration();
	Q_INVOKABLE void
	linkNewAccountUsingCode(const QString &code, bool registerWithEmail, const QString &sipIdentityAddress);
	// The service sends the code again to `address`, the e-mail address or the phone number of the creation.
	Q_INVOKABLE void resendCode(bool registerWithEmail, const QString &address, const QString &sipIdentityAddress);

	// How often the creation asks whether the browser validation is done, and for how long (milliseconds).
	void setConversionInterval(int milliseconds);
	void setValidationTimeout(int milliseconds);

	DECLARE_ABSTRACT_OBJECT(RegisterPage)

signals:
	void tokenConversionSucceed();
	void newAccountCreationSucceed(bool withEmail, QString address, QString sipIdentityAddress);
	void registerNewAccountFailed(QString error);
	void errorInField(QString field, QString error);
	void linkingNewAccountWithCodeSucceed();
	void linkingNewAccountWithCodeFailed(QString error);
	void codeResent();
	void resendCodeFailed(QString error);

private:
	// Releases the manager in its own thread, once.
	static void release(const QPointer<AccountManager> &manager);
	// In the engine thread: a new manager whose outcome, its signal `succeeded` or `failed`, is handed to the page
	// (`onSucceeded(page)`, `onFailed(page, error)`) and releases it; null when the page is gone.
	template <typename Succeeded, typename Failed, typename OnSucceeded, typename OnFailed>
	static AccountManager *createManager(const QPointer<RegisterPage> &page,
	                                     Succeeded succeeded,
	                                     Failed failed,
	                                     OnSucceeded onSucceeded,
	                                     OnFailed onFailed);

	QString mLastRegisterAddress;
	QString mLastConvertedToken;
	int mConversionInterval = 2000;
	// Zero: the manager's own.
	int mValidationTimeout = 0;
	// The creation under way, ended when a new one starts.
	QPointer<AccountManager> mCreation;
};
