/*
 * Runs one OpenID Connect login by the authorization code flow, from construction to
 * self-deletion. The constructor wires all handlers and requests the provider's configuration;
 * openIdConfigReceived() takes the endpoints from it and starts the grant, which opens the
 * browser. checkCallback() vets the redirect, Qt's flow fetches the tokens, and setBearers()
 * stores them in the engine's auth info. One timer limits the waiting, mFinished makes late
 * answers harmless once an end has been recorded, and finished() schedules the deletion of the
 * object.
 */
#include "OIDCModel.hpp"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <tessaron/auth-info.hh>
#include <tessaron/config.hh>
#include <tessaron/core.hh>
#include <tessaron/factory.hh>

#include "OAuthHttpServerReplyHandler.hpp"
#include "OidcDiscovery.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/Utils.hpp"

namespace {
// Two minutes in milliseconds. The timer starts with the configuration request and starts over
// when the browser opens.
constexpr int TimeoutMs = 120000;
constexpr char DefaultScope[] = "offline_access";

// URL-safe alphabet without padding, the form PKCE requires: 32 bytes give 43 characters, where
// plain Base64 would give 44 with a closing "=".
QByteArray base64Url(const QByteArray &bytes) {
	return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The name of the value in QAbstractOAuth::Error, which has no meta-enum.
QString errorName(QAbstractOAuth::Error error) {
	switch (error) {
		case QAbstractOAuth::Error::NoError:
			return QStringLiteral("NoError");
		case QAbstractOAuth::Error::NetworkError:
			return QStringLiteral("NetworkError");
		case QAbstractOAuth::Error::ServerError:
			return QStringLiteral("ServerError");
		case QAbstractOAuth::Error::OAuthTokenNotFoundError:
			return QStringLiteral("OAuthTokenNotFoundError");
		case QAbstractOAuth::Error::OAuthTokenSecretNotFoundError:
			return QStringLiteral("OAuthTokenSecretNotFoundError");
		case QAbstractOAuth::Error::OAuthCallbackNotVerified:
			return QStringLiteral("OAuthCallbackNotVerified");
	}
	// Reached for a value not listed above, which is then logged as its number.
	return QString::number(int(error));
}

// Missing ports are filled in before comparing, so an https address without a port equals one with
// port 443; for any other scheme the default is 80. The path is not compared here.
bool sameOrigin(const QUrl &a, const QUrl &b) {
	return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
	       a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
	           b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}
} // namespace

// The parent argument is ignored: the object deletes itself after finished(), so holders must not
// delete it or use it past that signal. Failures found in here are emitted at a later turn of the
// event loop, not during construction.
OIDCModel::OIDCModel(const std::shared_ptr<tessaron::AuthInfo> &authInfo, QObject *) : QObject(nullptr) {
	mustBeInTessaronThread(getClassName());
	auto config = CoreModel::engineCore()->getConfig();
	// The mask keeps the number within 16 bits, so 65537 would become 1. The default 0 lets the
	// system pick a free port.
	const quint16 port = quint16(config->getInt("app", "oidc_redirect_uri_port", 0) & 0xffff);
	qDebug() << "OIDC Redirect URI Port set to [" << port << "]";
	mReplyHandler = new OAuthHttpServerReplyHandler(port, this);
	if (!mReplyHandler->isListening()) {
		// Found before the creator could connect: told at the next turn of the event loop.
		qWarning().noquote() << log().arg(
		    QStringLiteral("OAuthHttpServerReplyHandler is not listening on port %1").arg(port));
		QTimer::singleShot(0, this, [this]() {
			emit requestFailed(tr("OAuthHttpServerReplyHandler is not listening"));
			emit finished();
		});
		// Needed here as well, since the return skips the same connection further down. It also
		// leaves mAuthInfo null, which is why setBearers() and forceTimeout() test it.
		connect(this, &OIDCModel::finished, this, &OIDCModel::deleteLater);
		return;
	}
	mAuthInfo = authInfo;
	mOidc.setReplyHandler(mReplyHandler);
	// Ahead of the flow's own handler, which drops a mismatched answer without a word.
	connect(mReplyHandler, &QAbstractOAuthReplyHandler::callbackReceived, this, &OIDCModel::checkCallback);
	// Ends the login when the token endpoint fails, which would otherwise leave the user waiting
	// for the timer.
	connect(mReplyHandler, &OAuthHttpServerReplyHandler::tokenRequestFailed, this, [this](const QString &error) {
		stopTimeoutTimer();
		fail(QStringLiteral("Token request failed: %1").arg(error), tr("oidc_authentication_server_error"));
	});

	const QUrl server(Utils::coreStringToAppString(authInfo->getAuthorizationServer()));
	// Provisional: openIdConfigReceived() replaces it by the authorization endpoint that the
	// provider publishes.
	mOidc.setAuthorizationUrl(server);
	mOidc.setNetworkAccessManager(new QNetworkAccessManager(&mOidc));

	const QUrlQuery serverQuery(server);
	// The client id comes from the first source that has one: the client_id in the server address,
	// then the configuration, then the application's name.
	QString clientId = Utils::coreStringToAppString(
	    config->getString("app", "oidc_client_id", Utils::appStringToCoreString(QCoreApplication::applicationName())));
	if (serverQuery.hasQueryItem(QStringLiteral("client_id")))
		clientId = serverQuery.queryItemValue(QStringLiteral("client_id"), QUrl::FullyDecoded);
	mOidc.setClientIdentifier(clientId);
	mAuthInfo->setClientId(Utils::appStringToCoreString(clientId));
	qInfo() << "OIDC Client ID set to [" << clientId << "]";

	// The secret is taken from the first auth info the engine knows under the same client id.
	// Without a match it is not set here, and onAuthenticationRequired() gives no credentials
	// while it is empty.
	for (const auto &known : CoreModel::engineCore()->getAuthInfoList()) {
		if (known->getClientId() != Utils::appStringToCoreString(clientId)) continue;
		qInfo() << "AuthInfo found for client id [" << clientId << "]";
		qInfo() << "client secret found for client id [" << clientId << "]";
		mOidc.setClientIdentifierSharedKey(Utils::coreStringToAppString(known->getClientSecret()));
		break;
	}

	// A scope in the server address replaces the default entirely; the two are not joined.
	QString scope = QString::fromLatin1(DefaultScope);
	if (serverQuery.hasQueryItem(QStringLiteral("scope")))
		scope = serverQuery.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded);
	else
		qDebug() << "No scope found in authorization URL, using default scope [" << DefaultScope << "]";
	mOidc.setScope(scope);

	mTimeout.setInterval(TimeoutMs);
	mTimeout.setSingleShot(true);
	// Shown as a countdown: not stretched like a coarse timer.
	mTimeout.setTimerType(Qt::PreciseTimer);
	connect(&mTimeout, &QTimer::timeout, this, &OIDCModel::onTimeout);

	// Direct, because Qt reads the authenticator as soon as the signal returns: a queued slot
	// would fill it in too late.
	connect(mOidc.networkAccessManager(), &QNetworkAccessManager::authenticationRequired, this,
	        &OIDCModel::onAuthenticationRequired, Qt::DirectConnection);
	connect(
	    &mOidc, &QOAuth2AuthorizationCodeFlow::statusChanged, this,
	    [this](QAbstractOAuth::Status status) {
		    switch (status) {
			    // Falling back to this status ends the login, with a status message but without
			    // requestFailed().
			    case QAbstractOAuth::Status::NotAuthenticated:
				    stopTimeoutTimer();
				    emit statusChanged(tr("oidc_authentication_not_authenticated_message"));
				    emit finished();
				    break;
			    case QAbstractOAuth::Status::TemporaryCredentialsReceived:
				    emit statusChanged(tr("oidc_authentication_temporary_credentials_message"));
				    break;
			    // finished() is not emitted here: authenticated() runs setBearers(), which emits
			    // it once the tokens are stored.
			    case QAbstractOAuth::Status::Granted:
				    stopTimeoutTimer();
				    emit statusChanged(tr("oidc_authentication_granted_message"));
				    emit authenticated();
				    break;
			    case QAbstractOAuth::Status::RefreshingToken:
				    emit statusChanged(tr("oidc_authentication_refresh_message"));
				    break;
		    }
	    },
	    Qt::DirectConnection);
	connect(
	    &mOidc, &QOAuth2AuthorizationCodeFlow::requestFailed, this,
	    [this](QAbstractOAuth::Error error) {
		    stopTimeoutTimer();
		    qWarning().noquote() << log().arg(QStringLiteral("RequestFailed:%1").arg(errorName(error)));
		    switch (error) {
			    case QAbstractOAuth::Error::NetworkError:
				    emit requestFailed(tr("oidc_authentication_network_error"));
				    break;
			    case QAbstractOAuth::Error::ServerError:
				    emit requestFailed(tr("oidc_authentication_server_error"));
				    break;
			    case QAbstractOAuth::Error::OAuthTokenNotFoundError:
				    emit requestFailed(tr("oidc_authentication_token_not_found_error"));
				    break;
			    case QAbstractOAuth::Error::OAuthTokenSecretNotFoundError:
				    emit requestFailed(tr("oidc_authentication_token_secret_not_found_error"));
				    break;
			    case QAbstractOAuth::Error::OAuthCallbackNotVerified:
				    emit requestFailed(tr("oidc_authentication_callback_not_verified_error"));
				    break;
			    // An error without a text of its own emits no requestFailed(), but finished()
			    // still follows, so the login ends all the same.
			    default:
				    break;
		    }
		    emit finished();
	    },
	    Qt::DirectConnection);
	connect(
	    &mOidc, &QOAuth2AuthorizationCodeFlow::authorizeWithBrowser, this,
	    [this](const QUrl &url) {
		    mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		    qDebug() << "Browser authentication url : " << url;
		    emit statusChanged(tr("oidc_authentication_request_auth_message"));
		    // Starting a running timer restarts it. If fetching the configuration took 10 seconds,
		    // the user still has the full 120 in the browser.
		    mTimeout.start();
		    emit timeoutTimerStarted();
		    QDesktopServices::openUrl(url);
	    },
	    Qt::DirectConnection);

	// This first start covers the configuration request, before any browser is open.
	mTimeout.start();
	emit timeoutTimerStarted();
	connect(this, &OIDCModel::authenticated, this, &OIDCModel::setBearers);

	// The buffer may start uninitialised because it is filled completely: 32 bytes are 8 words of
	// 32 bits. Its size must stay a multiple of 4, or the last bytes would be left unset. The
	// system generator is used because the verifier must not be predictable.
	QByteArray random(32, Qt::Uninitialized);
	QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
	mCodeVerifier = base64Url(random);
	// The flow calls this before each of its requests to adjust the parameters. replace() is used
	// because the map may hold several values for a key, and insert() would add a second one.
	mOidc.setModifyParametersFunction([this](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant> *parameters) {
		parameters->replace(QStringLiteral("application_type"), QStringLiteral("native"));
		switch (stage) {
			case QAbstractOAuth::Stage::RequestingTemporaryCredentials:
				emit statusChanged(tr("oidc_authentication_request_temporary_credentials_message"));
				break;
			case QAbstractOAuth::Stage::RequestingAuthorization:
				// Only the hash passes through the browser; the verifier follows in the token
				// request, proving that both come from the same client. What is hashed is the
				// 43-character text, not the 32 random bytes, since the provider hashes the text
				// it receives.
				parameters->replace(QStringLiteral("code_challenge"),
				                    base64Url(QCryptographicHash::hash(mCodeVerifier, QCryptographicHash::Sha256)));
				parameters->replace(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
				emit statusChanged(tr("oidc_authentication_request_authorization_message"));
				break;
			case QAbstractOAuth::Stage::RequestingAccessToken:
				// Has to be the very value hashed for the authorization request, so it is made
				// once per login and kept in a member.
				parameters->replace(QStringLiteral("code_verifier"), mCodeVerifier);
				emit statusChanged(tr("oidc_authentication_request_token_message"));
				break;
			case QAbstractOAuth::Stage::RefreshingAccessToken:
				emit statusChanged(tr("oidc_authentication_refresh_token_message"));
				break;
		}
	});
	connect(this, &OIDCModel::finished, this, &OIDCModel::deleteLater);

	// No request is sent in this case. The timer stops at once, while the failure is put off until
	// the creator has had a chance to connect.
	if (!OidcDiscovery::isSecure(server)) {
		stopTimeoutTimer();
		QTimer::singleShot(0, this, [this]() {
			fail(QStringLiteral("The authorization server is not reached over https"),
			     tr("oidc_authentication_insecure_url_error"));
		});
		return;
	}
	QUrl discovery(server);
	// The well-known path is appended to the server's own: "/realms/demo" becomes
	// "/realms/demo/.well-known/openid-configuration". The query of the server address stays in
	// place, as this is a copy of it.
	discovery.setPath(discovery.path() + QStringLiteral("/.well-known/openid-configuration"));
	auto reply = mOidc.networkAccessManager()->get(QNetworkRequest(discovery));
	connect(reply, &QNetworkReply::finished, this, &OIDCModel::openIdConfigReceived);
}

OIDCModel::~OIDCModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

// The flag is set before the signals, so a redirect or token that arrives from now on is ignored.
// The object is still valid on return, because finished() only schedules its deletion.
void OIDCModel::fail(const QString &warning, const QString &error) {
	mFinished = true;
	qWarning().noquote() << log().arg(warning);
	emit requestFailed(error);
	emit finished();
}

void OIDCModel::openIdConfigReceived() {
	// The reply is known only as the sender of the signal, so a direct call finds none and does
	// nothing.
	auto reply = qobject_cast<QNetworkReply *>(sender());
	if (!reply) return;
	// Deletion waits for the event loop, so the body can still be read below.
	reply->deleteLater();
	const QByteArray body = reply->readAll();
	qInfo().noquote() << log().arg(QStringLiteral("Reply :")) << body;
	const OidcDiscovery discovery = OidcDiscovery::read(body);
	switch (discovery.problem) {
		case OidcDiscovery::Problem::NotJson:
			return fail(QStringLiteral("Reply is empty"), tr("oidc_authentication_empty_reply_error"));
		case OidcDiscovery::Problem::NoAuthorizationEndpoint:
			return fail(QStringLiteral("No authorization endpoint found in OpenID configuration"),
			            tr("oidc_authentication_no_auth_found_in_config_error"));
		case OidcDiscovery::Problem::NoTokenEndpoint:
			return fail(QStringLiteral("No token endpoint found in OpenID configuration"),
			            tr("oidc_authentication_no_token_found_in_config_error"));
		case OidcDiscovery::Problem::InsecureEndpoint:
			stopTimeoutTimer();
			return fail(QStringLiteral("An endpoint of the OpenID configuration is not reached over https"),
			            tr("oidc_authentication_insecure_url_error"));
		case OidcDiscovery::Problem::None:
			break;
	}
	mOidc.setAuthorizationUrl(discovery.authorization);
	mOidc.setAccessTokenUrl(discovery.token);
	// Kept in the auth info along with the tokens, with dot segments resolved: "/a/../token" is
	// stored as "/token".
	mAuthInfo->setTokenEndpointUri(Utils::appStringToCoreString(discovery.token.toString(QUrl::NormalizePathSegments)));
	// Must follow both addresses, as the flow builds its requests from them. Its next visible step
	// is authorizeWithBrowser.
	mOidc.grant();
}

// Lets a redirect pass only if it has no error, a non-empty code and the state that our own
// request carried. Passing means just returning: the flow's handler then asks for the token.
// Anything else ends the login, unless it has already ended.
void OIDCModel::checkCallback(const QVariantMap &values) {
	if (mFinished) return;
	const QString state = values.value(QStringLiteral("state")).toString();
	const bool error = values.contains(QStringLiteral("error"));
	// The test for an empty state matters: without it, a redirect lacking the state would match
	// while the flow has none set either.
	if (!error && !values.value(QStringLiteral("code")).toString().isEmpty() && !state.isEmpty() &&
	    state == mOidc.state())
		return;
	stopTimeoutTimer();
	fail(error ? QStringLiteral("The provider refused: %1").arg(values.value(QStringLiteral("error")).toString())
	           : QStringLiteral("The redirect does not answer our authorization request"),
	     tr("oidc_authentication_callback_not_verified_error"));
}

// Called when a server asks for credentials, on any request of the flow's network manager.
// Returning with the authenticator untouched gives none, and the request then fails with an
// authentication error.
void OIDCModel::onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator) {
	qInfo() << "authenticationRequired  url [" << reply->url() << "]";
	// The client secret goes to the token endpoint only, and only over https (or on this machine).
	const QUrl token = mOidc.accessTokenUrl();
	// The token address is empty until the configuration has been read, so the configuration
	// request gets no secret. Origin and path must both match: another path on the same host is
	// refused too.
	if (token.isEmpty() || !OidcDiscovery::isSecure(token) || !sameOrigin(reply->url(), token) ||
	    reply->url().path() != token.path()) {
		qWarning().noquote() << log().arg(QStringLiteral("no credentials given to [%1]: not the token endpoint")
		                                      .arg(reply->url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
		return;
	}
	if (mOidc.clientIdentifierSharedKey().isEmpty()) {
		qWarning().noquote() << log().arg(
		    QStringLiteral("client secret not found for client id [%1]").arg(mOidc.clientIdentifier()));
		return;
	}
	authenticator->setUser(mOidc.clientIdentifier());
	authenticator->setPassword(mOidc.clientIdentifierSharedKey());
}

bool OIDCModel::isTimerRunning() const {
	return mTimeout.isActive();
}

int OIDCModel::getRemainingTimeBeforeTimeOut() const {
	// In milliseconds. Qt returns -1 when the timer is not running and 0 when it is overdue.
	return mTimeout.remainingTime();
}

// Emits the signal even if the timer was already stopped, so listeners may be told more than once
// in a login.
void OIDCModel::stopTimeoutTimer() {
	mTimeout.stop();
	emit timeoutTimerStopped();
}

QString OIDCModel::idToken() const {
	const bool useIdToken = CoreModel::engineCore()->getConfig()->getBool("app", "oidc_use_id_token", false);
	const QString id = mOidc.extraTokens().value(QStringLiteral("id_token")).toString();
	// The ID token is used only if the configuration asks for it and the provider sent one;
	// otherwise this is the access token, despite the method's name.
	return useIdToken && !id.isEmpty() ? id : mOidc.token();
}

void OIDCModel::setBearers() {
	// Drops a grant that comes in after a timeout or failure, so an abandoned login adds no
	// account.
	if (mFinished || !mAuthInfo) return;
	mFinished = true;
	const QDateTime expiresAt = mOidc.expirationAt();
	// Zero stands for an unknown expiry, when the provider gave no lifetime.
	const time_t timeT = expiresAt.isValid() ? time_t(expiresAt.toSecsSinceEpoch()) : 0;
	qDebug() << "Authenticated for " << (expiresAt.isValid() ? QDateTime::currentDateTime().secsTo(expiresAt) : 0)
	         << "s";
	auto factory = tessaron::Factory::get();
	mAuthInfo->setAccessToken(factory->createBearerToken(Utils::appStringToCoreString(idToken()), timeT));
	if (!mOidc.refreshToken().isEmpty()) {
		// The refresh token has its own life: the provider's figure when it gives one, otherwise no expiry.
		bool known = false;
		const qint64 refreshLife = mOidc.extraTokens().value(QStringLiteral("refresh_expires_in")).toLongLong(&known);
		// The provider gives a duration, the engine wants a point in time: 1800 becomes the
		// current time plus 1800 seconds. A missing, unreadable or non-positive figure gives 0.
		const time_t refreshExpiry =
		    known && refreshLife > 0 ? time_t(QDateTime::currentSecsSinceEpoch() + refreshLife) : 0;
		mAuthInfo->setRefreshToken(
		    factory->createBearerToken(Utils::appStringToCoreString(mOidc.refreshToken()), refreshExpiry));
	} else {
		qWarning().noquote() << log().arg(QStringLiteral("No refresh token found"));
	}
	// Added only once the tokens are in place, and before the signal that announces the account.
	// finished() comes last because it leads to deletion.
	CoreModel::engineCore()->addAuthInfo(mAuthInfo);
	emit CoreModel::getInstance()->bearerAccountAdded();
	emit finished();
}

// The flag goes up before the listener is closed and the engine told to abort, so nothing set off
// by these steps can still complete the login. The auth info is set whenever the timer runs, as
// the constructor assigns it first.
void OIDCModel::onTimeout() {
	qWarning().noquote() << log().arg(QStringLiteral("Timeout reached for OpenID connection."));
	mFinished = true;
	if (mReplyHandler) mReplyHandler->close();
	CoreModel::engineCore()->abortAuthentication(mAuthInfo);
	stopTimeoutTimer();
	emit statusChanged(tr("oidc_authentication_timeout_message"));
	emit finished();
}

// Ends the login early with the same outcome as onTimeout(). It can also be called while the
// listener failed to start, so the auth info, still null then, is tested first.
void OIDCModel::forceTimeout() {
	qWarning().noquote() << log().arg(QStringLiteral("Froce timeout for OpenID connection."));
	mFinished = true;
	stopTimeoutTimer();
	if (mReplyHandler) mReplyHandler->close();
	if (mAuthInfo) CoreModel::engineCore()->abortAuthentication(mAuthInfo);
	emit statusChanged(tr("oidc_authentication_timeout_message"));
	emit finished();
}
