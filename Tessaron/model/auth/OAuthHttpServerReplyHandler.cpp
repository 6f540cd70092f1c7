/*
 * A token reply that ended in a network error is announced through tokenRequestFailed and goes no
 * further; any other is left to Qt's handler to parse, as is the callback address.
 */
#include "OAuthHttpServerReplyHandler.hpp"

#include <QHostAddress>
#include <QNetworkReply>

OAuthHttpServerReplyHandler::OAuthHttpServerReplyHandler(quint16 port, QObject *parent) :
    QOAuthHttpServerReplyHandler(QHostAddress(QHostAddress::LocalHost), port, parent) {}

QString OAuthHttpServerReplyHandler::callback() const {
	return QOAuthHttpServerReplyHandler::callback();
}

void OAuthHttpServerReplyHandler::networkReplyFinished(QNetworkReply *reply) {
	if (reply->error() != QNetworkReply::NoError) {
		emit tokenRequestFailed(reply->errorString());
		return;
	}
	QOAuthHttpServerReplyHandler::networkReplyFinished(reply);
}
