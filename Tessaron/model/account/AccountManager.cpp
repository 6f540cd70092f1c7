/*
 * Signs in to existing accounts and creates new ones, all in the engine thread. A login applies an
 * assistant file to the engine's config, builds the account from it and waits for the registration
 * result, which either keeps those values or restores the old ones. A creation is a chain of
 * service requests in which each answer starts the next step, with a timer polling while the user
 * validates in the browser. The creation, linking and code-sending methods share one services
 * client, so each replaces the handlers of the one before. Results are reported by signals.
 */
#include "AccountManager.hpp"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDesktopServices>
#include <QUrl>

#include <tessaron/account-manager-services.hh>
#include <tessaron/address.hh>
#include <tessaron/auth-info.hh>
#include <tessaron/config.hh>
#include <tessaron/core.hh>
#include <tessaron/factory.hh>
#include <tessaron/misc.hh>

#include "AccountManagerServicesModel.hpp"
#include "AccountModel.hpp"
#include "AssistantFile.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Constants.hpp"
#include "tool/Utils.hpp"
#include "tool/accessibility/AccessibilityHelper.hpp"

using RequestType = tessaron::AccountManagerServicesRequest::Type;

namespace {
// The pause before each attempt to convert the request token. The timer is single-shot, so another
// attempt follows only if the error handler starts it again.
constexpr int ConversionIntervalMs = 2000;
// How long the creation waits for the user's validation in the browser.
constexpr int ValidationTimeoutMs = 10 * 60 * 1000;
// Used both in the creation request and for the credentials stored afterwards; the two have to
// agree.
constexpr char CreationAlgorithm[] = "SHA-256";
// The assistant file of the service's account creation: it names the account-manager service.
constexpr char CreationAssistantFile[] = "create-app-sip-account.rc";

// The service's validation page is opened in the browser only over https (or on this machine).
bool isSafeToOpen(const QUrl &url) {
	if (url.scheme() == QLatin1String("https")) return true;
	// Plain http is accepted for the loopback host only. QUrl returns an IPv6 host without its
	// brackets, hence the bare ::1.
	return url.scheme() == QLatin1String("http") &&
	       (url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost") ||
	        url.host() == QLatin1String("::1"));
}

// The validation page's address as the log shows it: the request token that ends it is hidden.
QString redactedValidationUrl(const QString &url) {
	// Keeps everything up to and including the last slash. With no slash at all, lastIndexOf()
	// gives -1, left(0) is empty and only the asterisks are logged.
	return Utils::redactAddresses(url.left(url.lastIndexOf(QLatin1Char('/')) + 1)) + QStringLiteral("***");
}
} // namespace

AccountManager::AccountManager(QObject *parent) : QObject(parent) {
	mustBeInTessaronThread(getClassName());
	timer.setSingleShot(true);
	timer.setInterval(ConversionIntervalMs);
	mValidationTimeout = ValidationTimeoutMs;
}

AccountManager::~AccountManager() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

void AccountManager::setConversionInterval(int milliseconds) {
	timer.setInterval(milliseconds);
}

void AccountManager::setValidationTimeout(int milliseconds) {
	// Read when a request token arrives, so a change does not move a deadline that is already
	// running.
	mValidationTimeout = milliseconds;
}

// Makes sure the engine has a service address before a request is sent. An address already
// configured wins; otherwise the one from the creation assistant file is stored in the engine.
// False means that no request should be made, and callers then report missingServiceUrlMessage().
bool AccountManager::haveServiceUrl() {
	auto core = CoreModel::engineCore();
	if (!core->getAccountCreatorUrl().empty()) return true;
	const std::string url = AssistantFile::value(QString::fromLatin1(CreationAssistantFile), "account_creator", "url");
	if (url.empty()) {
		qWarning().noquote() << log().arg(QStringLiteral("No account-manager service address (account_creator/url)"));
		return false;
	}
	core->setAccountCreatorUrl(url);
	// An administrator's lock keeps the address it holds.
	return !core->getAccountCreatorUrl().empty();
}

QString AccountManager::missingServiceUrlMessage() {
	return tr("assistant_account_creation_no_service_url").arg(QStringLiteral("account_creator/url"));
}

// Applies the assistant file before asking for the account parameters, because the engine builds
// them from its current config. A file that cannot be read only causes a warning, and the account
// is then made from the config as it stands.
std::shared_ptr<tessaron::Account> AccountManager::createAccount(const QString &assistantFile) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::engineCore();
	const QString path = QStringLiteral("://data/assistant/") + assistantFile;
	qInfo().noquote() << log().arg(QStringLiteral("Set config on assistant: `%1`.").arg(path));
	// Undoes the file of an earlier, unfinished attempt first, so that its values are not mixed
	// with those of the next file.
	restoreConfig();
	mAssistantFile = std::make_unique<AssistantFile>();
	if (!mAssistantFile->apply(core->getConfig(), assistantFile))
		qWarning().noquote() << log().arg(QStringLiteral("Unable to read the assistant file `%1`.").arg(path));
	return core->createAccount(core->createAccountParams());
}

// Does nothing when no assistant file is held, so failure paths can call it without checking. A
// successful registration drops the file without restoring it instead.
void AccountManager::restoreConfig() {
	if (mAssistantFile) mAssistantFile->restore();
	mAssistantFile.reset();
}

// An empty algorithm becomes MD5. That is the case in login() for a domain other than the
// assistant's, where the realm is passed empty too.
std::shared_ptr<tessaron::AuthInfo> AccountManager::createAuthInfo(const QString &username,
                                                                   const QString &userid,
                                                                   const QString &password,
                                                                   const std::string &domain,
                                                                   const std::string &realm,
                                                                   const std::string &algorithm) const {
	// With the realm known the engine keeps only the password's hash, from the start.
	return tessaron::Factory::get()->createAuthInfo(
	    Utils::appStringToCoreString(username), Utils::appStringToCoreString(userid),
	    Utils::appStringToCoreString(password), "", realm, domain, algorithm.empty() ? "MD5" : algorithm);
}

// Prepares the account and hands it to the engine. True means only that the engine took it:
// whether the registration works is told later by registrationStateChanged. On false, errorMessage
// holds the text to show and the config is back to what it was before the assistant file.
bool AccountManager::login(QString username,
                           QString password,
                           QString displayName,
                           QString domain,
                           tessaron::TransportType transportType,
                           QString *errorMessage,
                           QString registrarUri,
                           QString outboundProxyAddress,
                           QString connectionId) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::engineCore();
	auto factory = tessaron::Factory::get();
	QString ignored;
	// Lets the code below write the text without testing the pointer each time.
	if (!errorMessage) errorMessage = &ignored;
	// Every refusal goes through here, because createAccount() has changed the engine's config by
	// the time one can happen.
	const auto refuse = [this, errorMessage](const QString &text) {
		*errorMessage = text;
		restoreConfig();
		return false;
	};
	const QString serviceDomain = QString::fromLatin1(Constants::DefaultDomain);
	// An empty domain counts as the service's own and so selects the service's assistant file.
	const bool serviceAccount = domain.isEmpty() || domain.compare(serviceDomain, Qt::CaseInsensitive) == 0;
	auto account = createAccount(serviceAccount ? QStringLiteral("use-app-sip-account.rc")
	                                            : QStringLiteral("use-other-sip-account.rc"));
	auto params = account->getParams()->clone();
	auto templateIdentity = params->getIdentityAddress();
	// The placeholder stands in when the template has no identity; its user part is replaced
	// below, and its domain too when one is known.
	auto identity = templateIdentity ? templateIdentity->clone() : factory->createAddress("sip:user@invalid");
	if (!identity) return refuse(tr("assistant_account_login_address_configuration_error").arg(QString()));

	username = Utils::getUsername(username);
	identity->setUsername(Utils::appStringToCoreString(username));

	for (const auto &existing : core->getAccountList()) {
		if (domain.isEmpty()) {
			qDebug().noquote() << log().arg(
			    QStringLiteral("Domain is empty, using the service's domain %1").arg(serviceDomain));
			domain = serviceDomain;
		}
		const auto existingIdentity = existing->getParams()->getIdentityAddress();
		const QString existingUser =
		    existingIdentity ? Utils::coreStringToAppString(existingIdentity->getUsername()) : QString();
		const QString existingDomain = Utils::coreStringToAppString(existing->getParams()->getDomain());
		// Both parts ignore case: Alice at Example.org is refused when alice at example.org
		// exists, while alice at another domain is accepted.
		if (existingUser.compare(username, Qt::CaseInsensitive) == 0 &&
		    existingDomain.compare(domain, Qt::CaseInsensitive) == 0)
			return refuse(tr("assistant_account_login_already_connected_error"));
	}

	if (!displayName.isEmpty()) identity->setDisplayName(Utils::appStringToCoreString(displayName));

	// The domain can still be empty here when there was no account to compare with; the identity
	// then keeps the domain it got from the template.
	if (!domain.isEmpty()) {
		identity->setDomain(Utils::appStringToCoreString(domain));
		// Another domain cannot use the template's server, so example.org gets sip:example.org
		// with the transport chosen in the form.
		if (domain != SettingsModel::getInstance()->getDefaultDomain()) {
			params->setVeskServerUrl("");
			auto server = factory->createAddress("sip:" + Utils::appStringToCoreString(domain));
			if (!server) return refuse(tr("assistant_account_login_proxy_address_error"));
			server->setTransport(transportType);
			params->setServerAddress(server);
		}
	}

	if (params->setIdentityAddress(identity) != 0) {
		const QString uri = Utils::coreStringToAppString(identity->asStringUriOnly());
		qWarning().noquote() << log().arg(QStringLiteral("Unable to set identity address: `%1`.").arg(uri));
		return refuse(tr("assistant_account_login_address_configuration_error").arg(uri));
	}

	// Has to come after the domain step, so that a registrar given explicitly replaces the server
	// address derived from the domain.
	if (!registrarUri.isEmpty()) {
		auto registrar = factory->createAddress(Utils::appStringToCoreString(registrarUri));
		if (!registrar) return refuse(tr("assistant_account_login_registrar_uri_error"));
		// The form's transport, unless the address names one (a sips: address is TLS already).
		if (!registrar->hasUriParam("transport") && !registrar->getSecure()) registrar->setTransport(transportType);
		params->setServerAddress(registrar);
	}

	if (!outboundProxyAddress.isEmpty()) {
		auto proxy = factory->createAddress(Utils::appStringToCoreString(outboundProxyAddress));
		if (!proxy) return refuse(tr("assistant_account_login_outbound_proxy_uri_error"));
		params->setRoutesAddresses({proxy});
	}

	// The parameters are a clone, so nothing set above reaches the account before this call.
	if (account->setParams(params) != 0) return refuse(tr("assistant_account_login_params_configuration_error"));

	// On the service's own domain the realm and the algorithm are known: the engine stores the hash at once.
	auto config = core->getConfig();
	// These config values are read while the assistant file is still applied. If the identity's
	// domain equals assistant/domain, its realm and algorithm are used; otherwise both are passed
	// empty.
	const std::string identityDomain = identity->getDomain();
	const std::string assistantDomain = config->getString("assistant", "domain", "");
	const bool knownRealm = !assistantDomain.empty() && identityDomain == assistantDomain;
	auto authInfo = createAuthInfo(username, connectionId, password, identityDomain,
	                               knownRealm ? config->getString("proxy_default_values", "realm", "") : "",
	                               knownRealm ? config->getString("assistant", "algorithm", "") : "");
	// Added before the account, so that the credentials are there when the engine starts to
	// register. The state signal is connected before addAccount() for a like reason: no early
	// change is missed.
	core->addAuthInfo(authInfo);

	mAccountModel = Utils::makeQObject_ptr<AccountModel>(account);
	mAccountModel->setSelf(mAccountModel);
	connect(mAccountModel.get(), &AccountModel::registrationStateChanged, this,
	        &AccountManager::onRegistrationStateChanged);

	// The engine refused the account: the credentials and the model made for it are taken back, so
	// that a new attempt starts with neither.
	if (core->addAccount(account) == -1) {
		core->removeAuthInfo(authInfo);
		mAccountModel->setSelf(nullptr);
		mAccountModel = nullptr;
		return refuse(tr("assistant_account_add_error"));
	}
	return true;
}

// Turns the account's current error into a text for the user. Refused credentials, silence from
// the server and an unknown host get their own texts, and other reasons share a general one. The
// error info may be null, in which case an IOError counts as no answer.
QString AccountManager::failureText(const std::shared_ptr<tessaron::Account> &account) {
	const auto info = account->getErrorInfo();
	switch (account->getError()) {
		case tessaron::Reason::Forbidden:
		case tessaron::Reason::Unauthorized:
			return tr("assistant_account_login_forbidden_error");
		case tessaron::Reason::NoResponse:
		case tessaron::Reason::ServerTimeout:
			return tr("assistant_account_login_no_answer_error");
		case tessaron::Reason::IOError: {
			// The engine's phrase for a host the DNS knows no address of.
			if (info && info->getPhrase() == "name not resolved") {
				// The host that failed is the server's, which differs from the identity's domain
				// when another registrar was given.
				const auto server = account->getParams()->getServerAddress();
				const QString host = server ? Utils::coreStringToAppString(server->getDomain()) : QString();
				return tr("assistant_account_login_unresolved_error").arg(host);
			}
			return tr("assistant_account_login_no_answer_error");
		}
		default:
			return tr("assistant_account_login_error");
	}
}

// Settles the login in progress on Failed or Ok and passes each state on, intermediate ones
// included. The engine's message is replaced by a readable text only when the account being logged
// in fails.
void AccountManager::onRegistrationStateChanged(const std::shared_ptr<tessaron::Account> &account,
                                                tessaron::RegistrationState state,
                                                const std::string &message) {
	QString text = Utils::coreStringToAppString(message);
	// Read before a failed account is removed, which clears it.
	const tessaron::Reason reason = account->getError();
	// Null once a login is settled, so later changes of state are only forwarded.
	if (mAccountModel && account == mAccountModel->getAccount()) {
		if (state == tessaron::RegistrationState::Failed) {
			// The copy keeps the model alive while this branch runs, even if the removal clears
			// the member. The first connection below holds it too; being single-shot, it lets go
			// after the removal, so the model does not keep itself alive for good.
			auto model = mAccountModel;
			// The model lives on until the engine has removed the account, even when this object goes first.
			connect(
			    model.get(), &AccountModel::removed, model.get(), [model]() { emit model->removeListener(); },
			    Qt::SingleShotConnection);
			// Qt runs slots in the order they were connected, so removeListener has been emitted
			// by the time the member is cleared.
			connect(
			    model.get(), &AccountModel::removed, this, [this]() { mAccountModel = nullptr; },
			    Qt::SingleShotConnection);
			text = failureText(account);
			AccessibilityHelper::announceMessage(text);
			restoreConfig();
			model->removeAccount();
		} else if (state == tessaron::RegistrationState::Ok) {
			CoreModel::engineCore()->setDefaultAccount(account);
			// Emitted through the member, so it has to precede the reset.
			emit mAccountModel->removeListener();
			mAccountModel = nullptr;
			// The assistant file's values are the account's now.
			mAssistantFile.reset();
		}
	}
	emit registrationStateChanged(state, reason, text);
}

// ---- account creation and linking

std::shared_ptr<AccountManagerServicesModel> AccountManager::services() {
	// Made at first use and then shared by the creation, linking and code-sending methods, which
	// is why each of them disconnects the old handlers first.
	if (!mAccountManagerServicesModel)
		mAccountManagerServicesModel = Utils::makeQObject_ptr<AccountManagerServicesModel>(
		    CoreModel::engineCore()->createAccountManagerServices());
	return mAccountManagerServicesModel;
}

// Runs the whole creation: request token, validation in the browser, conversion into a creation
// token, account, then the linking code by email or SMS. Each step is started by the handler of
// the previous answer, so the method returns long before the end. The arguments are captured by
// copy for that reason.
void AccountManager::registerNewAccount(const QString &username,
                                        const QString &password,
                                        RegisterType type,
                                        const QString &registerAddress,
                                        const QString &lastToken) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto client = services();
	// Without this, a second call would leave two sets of handlers on the shared client, and one
	// converted token would send two creation requests.
	disconnect(client.get(), nullptr, this, nullptr);
	connect(
	    client.get(), &AccountManagerServicesModel::requestSuccessfull, this,
	    [this, username, password, type, registerAddress](
	        const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request, const std::string &data) {
		    const QString text = Utils::coreStringToAppString(data);
		    switch (request->getType()) {
			    case RequestType::AccountCreationRequestToken: {
				    qInfo().noquote() << "[AccountManager] request token succeed" << redactedValidationUrl(text);
				    const QUrl url(text);
				    if (isSafeToOpen(url))
					    QDesktopServices::openUrl(url);
				    else
					    qWarning().noquote() << "[AccountManager] validation page not opened: not https";
				    // The token is what follows the last slash: a text ending in /check/abc gives
				    // abc. Without a slash, -1 + 1 is 0 and the whole text is taken.
				    const QString token = text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
				    // Fixed once and copied into the handler, so all attempts share one limit.
				    // With 600000 ms and a pause of 2000 ms there are at most about 300 attempts,
				    // fewer because the time of each answer counts too.
				    const QDeadlineTimer deadline(mValidationTimeout);
				    // Removes the handler of an earlier creation, which would go on converting its
				    // old token.
				    disconnect(&timer, &QTimer::timeout, this, nullptr);
				    connect(&timer, &QTimer::timeout, this, [this, token, deadline]() {
					    // Checked only when the timer fires, so giving up can come a little after
					    // the deadline. The single-shot timer is not started again here, which
					    // ends the polling.
					    if (deadline.hasExpired()) {
						    qWarning().noquote() << "[AccountManager] no validation in the browser in time: given up";
						    emit registerNewAccountFailed(tr("assistant_account_creation_validation_timeout"));
						    return;
					    }
					    services()->convertCreationRequestTokenIntoCreationToken(Utils::appStringToCoreString(token));
				    });
				    timer.start();
				    break;
			    }
			    case RequestType::AccountCreationTokenFromAccountCreationRequestToken:
				    qInfo().noquote() << "[AccountManager] request token conversion succeed";
				    // Announces the token so that it can be passed back as lastToken, which skips
				    // the browser step when the creation is tried again.
				    emit tokenConversionSucceed(text);
				    timer.stop();
				    services()->createAccountUsingToken(Utils::appStringToCoreString(username),
				                                        Utils::appStringToCoreString(password), data,
				                                        CreationAlgorithm);
				    break;
			    case RequestType::CreateAccountUsingToken: {
				    // Kept until the linking code has been sent, because that later answer
				    // announces the new account by this address.
				    mCreatedSipAddress = text;
				    auto address = ToolModel::interpretUrl(text);
				    if (!address) {
					    emit registerNewAccountFailed(tr("assistant_account_link_address_error").arg(text));
					    break;
				    }
				    // The service's accounts use its domain as realm and the algorithm they were made with.
				    CoreModel::engineCore()->addAuthInfo(createAuthInfo(
				        username, QString(), password, address->getDomain(), address->getDomain(), CreationAlgorithm));
				    // The account exists from here on; what remains is to have a code sent to the
				    // email address or phone number, which linkNewAccountUsingCode() then takes.
				    if (type == Email) {
					    qInfo().noquote() << "[AccountManager] creation succeed, email verification" << registerAddress;
					    services()->linkEmailByEmail(address, Utils::appStringToCoreString(registerAddress));
				    } else {
					    qInfo().noquote() << "[AccountManager] creation succeed, sms verification" << registerAddress;
					    services()->linkPhoneNumberBySms(address, Utils::appStringToCoreString(registerAddress));
				    }
				    break;
			    }
			    case RequestType::SendEmailLinkingCodeByEmail:
			    case RequestType::SendPhoneNumberLinkingCodeBySms: {
				    qInfo().noquote() << (request->getType() == RequestType::SendEmailLinkingCodeByEmail
				                              ? "[AccountManager] send email succeed, link account using code"
				                              : "[AccountManager] send phone number succeed, link account using code");
				    // Copied before the member is cleared, so the signal still carries the address
				    // while a next creation starts with none.
				    const QString sipAddress = mCreatedSipAddress;
				    mCreatedSipAddress.clear();
				    emit newAccountCreationSucceed(sipAddress, type, registerAddress);
				    break;
			    }
			    default:
				    break;
		    }
	    });
	connect(client.get(), &AccountManagerServicesModel::requestError, this,
	        [this](const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request, int,
	               const std::string &errorMessage,
	               const std::shared_ptr<const tessaron::Dictionary> &parameterErrors) {
		        const QString text = Utils::coreStringToAppString(errorMessage);
		        // Shared by the creation and code-sending errors. Without a dictionary the failure
		        // is general; with one, each named field gets the same message. It captures by
		        // reference, so it may only be called inside this handler.
		        const auto fieldErrors = [this, &text, &parameterErrors]() {
			        if (!parameterErrors) {
				        emit registerNewAccountFailed(text);
				        return;
			        }
			        for (const auto &key : parameterErrors->getKeys())
				        emit errorInField(Utils::coreStringToAppString(key), text);
		        };
		        switch (request->getType()) {
			        case RequestType::AccountCreationRequestToken:
				        qInfo().noquote() << "[AccountManager] error creating request token :" << text;
				        emit registerNewAccountFailed(text);
				        break;
			        case RequestType::AccountCreationTokenFromAccountCreationRequestToken:
				        qInfo().noquote() << "[AccountManager] error converting token into creation token :" << text;
				        // An error without field details is taken as not validated yet, and the
				        // timer is started for another attempt. Field details mean that trying
				        // again will not help, so the polling ends with a failure.
				        if (!parameterErrors) {
					        timer.start();
				        } else {
					        timer.stop();
					        emit registerNewAccountFailed(text);
				        }
				        break;
			        case RequestType::CreateAccountUsingToken:
				        qInfo().noquote() << "[AccountManager] error creating account :" << text;
				        fieldErrors();
				        break;
			        case RequestType::SendEmailLinkingCodeByEmail:
				        qInfo().noquote() << "[AccountManager] error sending code to email" << text;
				        fieldErrors();
				        break;
			        case RequestType::SendPhoneNumberLinkingCodeBySms:
				        qInfo().noquote() << "[AccountManager] error sending code to phone number" << text;
				        fieldErrors();
				        break;
			        default:
				        break;
		        }
	        });
	// Checked after the handlers are set but before the first request, since all the steps need
	// the address.
	if (!haveServiceUrl()) {
		emit registerNewAccountFailed(missingServiceUrlMessage());
		return;
	}
	// A token from an earlier attempt goes straight to the creation. It is announced again, so
	// listeners see the same signal on both routes.
	if (lastToken.isEmpty()) {
		client->requestToken();
	} else {
		emit tokenConversionSucceed(lastToken);
		client->createAccountUsingToken(Utils::appStringToCoreString(username), Utils::appStringToCoreString(password),
		                                Utils::appStringToCoreString(lastToken), CreationAlgorithm);
	}
}

// Finishes the linking with the code the user received. Success and failure come back by signal,
// also for problems found before anything is sent, so a caller has one place to handle them.
void AccountManager::linkNewAccountUsingCode(const QString &code,
                                             RegisterType registerType,
                                             const QString &sipAddress) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto address = ToolModel::interpretUrl(sipAddress);
	auto client = services();
	disconnect(client.get(), nullptr, this, nullptr);
	connect(
	    client.get(), &AccountManagerServicesModel::requestSuccessfull, this,
	    [this](const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request, const std::string &data) {
		    const auto type = request->getType();
		    // The client is shared, so an answer to a request sent earlier by another method can
		    // still arrive here; other types are ignored.
		    if (type != RequestType::LinkEmailUsingCode && type != RequestType::LinkPhoneNumberUsingCode) return;
		    qInfo().noquote() << (type == RequestType::LinkEmailUsingCode
		                              ? "[AccountManager] link email to account succeed"
		                              : "[AccountManager] link phone number to account succeed")
		                      << Utils::coreStringToAppString(data);
		    emit linkingNewAccountWithCodeSucceed();
	    });
	connect(client.get(), &AccountManagerServicesModel::requestError, this,
	        [this](const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request, int,
	               const std::string &errorMessage, const std::shared_ptr<const tessaron::Dictionary> &) {
		        const auto type = request->getType();
		        if (type != RequestType::LinkEmailUsingCode && type != RequestType::LinkPhoneNumberUsingCode) return;
		        const QString text = Utils::coreStringToAppString(errorMessage);
		        qInfo().noquote() << (type == RequestType::LinkEmailUsingCode
		                                  ? "[AccountManager] error linking email to account"
		                                  : "[AccountManager] error linking phone number to account")
		                          << text;
		        emit linkingNewAccountWithCodeFailed(text);
	        });
	if (!address) {
		emit linkingNewAccountWithCodeFailed(tr("assistant_account_link_address_error").arg(sipAddress));
		return;
	}
	if (!haveServiceUrl()) {
		emit linkingNewAccountWithCodeFailed(missingServiceUrlMessage());
		return;
	}
	const std::string typed = Utils::appStringToCoreString(code);
	// Any type other than Email takes the phone number route.
	if (registerType == Email)
		client->linkEmailToAccountUsingCode(address, typed);
	else
		client->linkPhoneNumberToAccountUsingCode(address, typed);
}

// Repeats only the last step of registerNewAccount() for an account that exists. With its own
// handlers in place, the answer leads to linkingCodeSent and not to a second
// newAccountCreationSucceed.
void AccountManager::sendLinkingCode(RegisterType registerType,
                                     const QString &sipAddress,
                                     const QString &registerAddress) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Worked out once and captured by both handlers, so that sending by email ignores a late
	// answer about an SMS and the other way round.
	const auto requestType =
	    registerType == Email ? RequestType::SendEmailLinkingCodeByEmail : RequestType::SendPhoneNumberLinkingCodeBySms;
	auto address = ToolModel::interpretUrl(sipAddress);
	auto client = services();
	disconnect(client.get(), nullptr, this, nullptr);
	connect(client.get(), &AccountManagerServicesModel::requestSuccessfull, this,
	        [this, requestType](const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
	                            const std::string &) {
		        if (request->getType() != requestType) return;
		        qInfo().noquote() << "[AccountManager] linking code sent again";
		        emit linkingCodeSent();
	        });
	connect(client.get(), &AccountManagerServicesModel::requestError, this,
	        [this, requestType](const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request, int,
	                            const std::string &errorMessage, const std::shared_ptr<const tessaron::Dictionary> &) {
		        if (request->getType() != requestType) return;
		        const QString text = Utils::coreStringToAppString(errorMessage);
		        qInfo().noquote() << "[AccountManager] error sending the linking code again" << text;
		        emit linkingCodeSendFailed(text);
	        });
	// Tested after the handlers are replaced, so even a refused call has detached those of the
	// previous method.
	if (!address) {
		emit linkingCodeSendFailed(tr("assistant_account_link_address_error").arg(sipAddress));
		return;
	}
	if (!haveServiceUrl()) {
		emit linkingCodeSendFailed(missingServiceUrlMessage());
		return;
	}
	if (registerType == Email)
		client->linkEmailByEmail(address, Utils::appStringToCoreString(registerAddress));
	else
		client->linkPhoneNumberBySms(address, Utils::appStringToCoreString(registerAddress));
}
