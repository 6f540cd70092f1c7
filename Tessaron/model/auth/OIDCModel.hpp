// One OpenID Connect login for an engine auth info that names an authorization server (engine thread): reads the
// provider's discovery document, runs the authorization-code flow with PKCE in the user's browser and a local
// redirect listener, and hands the bearer tokens to the engine. Reports progress, failure and a 120 s time-out,
// and deletes itself once the login has ended. Created by CoreModel when the engine asks for bearer tokens.
#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "tool/AbstractObject.hpp"

namespace tessaron {
class AuthInfo;
}
class OAuthHttpServerReplyHandler;

class OIDCModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	// The parent is not used: the object deletes itself once finished.
	OIDCModel(const std::shared_ptr<tessaron::AuthInfo> &authInfo, QObject *parent = nullptr);
	~OIDCModel() override;

	// Ends the login now, as the user's cancel.
	void forceTimeout();
	bool isTimerRunning() const;
	// Milliseconds left, -1 when the timer does not run.
	int getRemainingTimeBeforeTimeOut() const;
	void stopTimeoutTimer();
	// The token given to the engine as access bearer: the id token when so configured and present.
	QString idToken() const;
	void setBearers();
	void openIdConfigReceived();

	DECLARE_ABSTRACT_OBJECT(OIDCModel)

signals:
	void authenticated();
	void requestFailed(QString error);
	void statusChanged(QString status);
	void finished();
	void timeoutTimerStarted();
	void timeoutTimerStopped();

private:
	// Logs the warning, reports the error and ends the login.
	void fail(const QString &warning, const QString &error);
	// The browser came back to the listener: only an answer to our own request (state) with a code goes on.
	void checkCallback(const QVariantMap &values);
	void onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);
	void onTimeout();

	QOAuth2AuthorizationCodeFlow mOidc;
	std::shared_ptr<tessaron::AuthInfo> mAuthInfo;
	QTimer mTimeout;
	QPointer<OAuthHttpServerReplyHandler> mReplyHandler;
	// PKCE: the secret the token request proves the authorization request came from us.
	QByteArray mCodeVerifier;
	bool mFinished = false;
};
