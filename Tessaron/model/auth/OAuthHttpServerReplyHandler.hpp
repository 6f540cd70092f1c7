// The local redirect listener of an OpenID Connect login: Qt's HTTP-server reply handler bound to the loopback
// address only, which also tells when the token request itself failed (Qt only logs it). Owned by OIDCModel.
#pragma once

#include <QOAuthHttpServerReplyHandler>

class OAuthHttpServerReplyHandler : public QOAuthHttpServerReplyHandler {
	Q_OBJECT
public:
	explicit OAuthHttpServerReplyHandler(quint16 port, QObject *parent = nullptr);

	QString callback() const override;
	void networkReplyFinished(QNetworkReply *reply) override;

signals:
	// The token endpoint answered with an error, or not at all.
	void tokenRequestFailed(QString error);
};
