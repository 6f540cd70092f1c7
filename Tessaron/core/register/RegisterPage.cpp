/*
 * Carries account requests from the GUI thread to the engine thread and their outcomes back. Each
 * request posts a lambda to CoreModel's thread, which builds a manager there, connects its signals
 * with the page as context, so that the handlers run in the page's thread, and then starts it. The
 * final outcome is passed on as a signal of the page, and release() queues the manager's deletion
 * to the engine thread. Creation wires its manager itself; linking and resending share
 * createManager(). The remembered address and token and mCreation are used in the GUI thread only.
 */
#include "RegisterPage.hpp"

#include <memory>

#include <tessaron/dial-plan.hh>

#include "model/account/AccountManager.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/Utils.hpp"

RegisterPage::RegisterPage(QObject *parent) : QObject(parent) {
	mustBeInMainThread(getClassName());
}

RegisterPage::~RegisterPage() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void RegisterPage::setConversionInterval(int milliseconds) {
	mConversionInterval = milliseconds;
}

void RegisterPage::setValidationTimeout(int milliseconds) {
	mValidationTimeout = milliseconds;
}

// The call is queued even from the engine thread, so the manager is not deleted in the middle of
// the caller's work. The pointer is tested when the lambda runs: a second release of the same
// manager finds it null and does nothing.
void RegisterPage::release(const QPointer<AccountManager> &manager) {
	QMetaObject::invokeMethod(
	    CoreModel::getInstance().get(),
	    [manager]() {
		    if (manager) delete manager.data();
	    },
	    Qt::QueuedConnection);
}

void RegisterPage::registerNewAccount(const QString &username,
                                      const QString &password,
                                      const QString &email,
                                      const QString &countryCallingCode,
                                      const QString &phoneNumber) {
	// The deletion this may queue runs in the engine thread before the lambda posted below, as
	// both go to the same object in order.
	cancelRegistration();
	// Copied in the GUI thread, because the lambda runs in the engine thread and must not read
	// these members.
	const QString lastRegisterAddress = mLastRegisterAddress;
	const QString lastConvertedToken = mLastConvertedToken;
	const int interval = mConversionInterval;
	const int validationTimeout = mValidationTimeout;
	QPointer<RegisterPage> page(this);
	QMetaObject::invokeMethod(
	    CoreModel::getInstance().get(),
	    [=]() {
		    AccountManager::RegisterType type = AccountManager::Email;
		    QString registerAddress = email;
		    // A non-empty e-mail address decides the type; the phone number is then ignored.
		    if (email.isEmpty()) {
			    type = AccountManager::PhoneNumber;
			    auto plan = tessaron::DialPlan::byCcc(Utils::appStringToCoreString(countryCallingCode));
			    registerAddress = Utils::coreStringToAppString(
			        plan->formatPhoneNumber(Utils::appStringToCoreString(phoneNumber), false));
		    }
		    QPointer<AccountManager> manager = new AccountManager();
		    manager->setConversionInterval(interval);
		    if (validationTimeout > 0) manager->setValidationTimeout(validationTimeout);
		    if (!page) return release(manager);
		    // The manager is released at the first field error; the later ones of the same failure still come.
		    auto released = std::make_shared<bool>(false);
		    const auto releaseOnce = [manager, released]() {
			    if (*released) return;
			    *released = true;
			    release(manager);
		    };
		    connect(manager, &AccountManager::newAccountCreationSucceed, page,
		            [page, type, registerAddress, releaseOnce](QString sipAddress) {
			            emit page->newAccountCreationSucceed(type == AccountManager::Email, registerAddress,
			                                                 sipAddress);
			            releaseOnce();
		            });
		    connect(manager, &AccountManager::registerNewAccountFailed, page, [page, releaseOnce](QString error) {
			    // A failed creation forgets the token, so the next attempt starts without one.
			    page->mLastRegisterAddress.clear();
			    page->mLastConvertedToken.clear();
			    emit page->registerNewAccountFailed(error);
			    releaseOnce();
		    });
		    // Unlike the failure above, a field error keeps the remembered token: once the field
		    // is corrected, a retry with the same address passes it again.
		    connect(manager, &AccountManager::errorInField, page, [page, releaseOnce](QString field, QString error) {
			    emit page->errorInField(field, error);
			    releaseOnce();
		    });
		    // Not a final outcome: the manager goes on with the creation, so it is not released
		    // here.
		    connect(manager, &AccountManager::tokenConversionSucceed, page, [page, registerAddress](QString token) {
			    page->mLastRegisterAddress = registerAddress;
			    page->mLastConvertedToken = token;
			    emit page->tokenConversionSucceed();
		    });
		    // mCreation is set in the GUI thread. This is posted before the creation starts, so it
		    // is handled before the signals that the creation queues to the page.
		    QMetaObject::invokeMethod(page.data(), [page, manager]() {
			    if (page) page->mCreation = manager;
		    });
		    // The token is passed only for the address it was obtained for: with one kept for
		    // address A, a retry for A sends it and a creation for B sends an empty string.
		    manager->registerNewAccount(username, password, type, registerAddress,
		                                lastRegisterAddress == registerAddress ? lastConvertedToken : QString());
	    },
	    Qt::QueuedConnection);
}

void RegisterPage::cancelRegistration() {
	// The QPointer becomes null once its manager is deleted, so cancelling after that does
	// nothing. A token already remembered is kept for the next creation.
	if (!mCreation) return;
	release(mCreation);
	mCreation.clear();
}

// Defined here and not in the header, so only this source file can instantiate it. The manager is
// returned idle: the caller starts it once both outcomes are connected.
template <typename Succeeded, typename Failed, typename OnSucceeded, typename OnFailed>
AccountManager *RegisterPage::createManager(const QPointer<RegisterPage> &page,
                                            Succeeded succeeded,
                                            Failed failed,
                                            OnSucceeded onSucceeded,
                                            OnFailed onFailed) {
	QPointer<AccountManager> manager = new AccountManager();
	if (!page) {
		release(manager);
		return nullptr;
	}
	// With the page as context, the handlers do not run once it is gone, so page.data() is not
	// null in them.
	connect(manager, succeeded, page, [page, manager, onSucceeded]() {
		onSucceeded(page.data());
		release(manager);
	});
	connect(manager, failed, page, [page, manager, onFailed](QString error) {
		onFailed(page.data(), error);
		release(manager);
	});
	return manager;
}

void RegisterPage::linkNewAccountUsingCode(const QString &code,
                                           bool registerWithEmail,
                                           const QString &sipIdentityAddress) {
	QPointer<RegisterPage> page(this);
	QMetaObject::invokeMethod(
	    CoreModel::getInstance().get(),
	    [=]() {
		    auto manager = createManager(
		        page, &AccountManager::linkingNewAccountWithCodeSucceed,
		        &AccountManager::linkingNewAccountWithCodeFailed,
		        [](RegisterPage *target) {
			        // A successful linking completes the creation, so its token is forgotten; a
			        // failed one leaves it in place.
			        target->mLastRegisterAddress.clear();
			        target->mLastConvertedToken.clear();
			        emit target->linkingNewAccountWithCodeSucceed();
		        },
		        [](RegisterPage *target, const QString &error) {
			        emit target->linkingNewAccountWithCodeFailed(error);
		        });
		    if (manager)
			    manager->linkNewAccountUsingCode(
			        code, registerWithEmail ? AccountManager::Email : AccountManager::PhoneNumber, sipIdentityAddress);
	    },
	    Qt::QueuedConnection);
}

void RegisterPage::resendCode(bool registerWithEmail, const QString &address, const QString &sipIdentityAddress) {
	QPointer<RegisterPage> page(this);
	QMetaObject::invokeMethod(
	    CoreModel::getInstance().get(),
	    [=]() {
		    auto manager = createManager(
		        page, &AccountManager::linkingCodeSent, &AccountManager::linkingCodeSendFailed,
		        [](RegisterPage *target) { emit target->codeResent(); },
		        [](RegisterPage *target, const QString &error) { emit target->resendCodeFailed(error); });
		    // The manager takes the SIP identity before the address, the reverse of this method's
		    // order; both are strings, so a swap would still compile.
		    if (manager)
			    manager->sendLinkingCode(registerWithEmail ? AccountManager::Email : AccountManager::PhoneNumber,
			                             sipIdentityAddress, address);
	    },
	    Qt::QueuedConnection);
}
