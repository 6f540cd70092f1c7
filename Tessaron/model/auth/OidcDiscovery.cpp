/*
 * Each check returns at the first fault, so their order decides which single problem is reported
 * when a document has several.
 */
#include "OidcDiscovery.hpp"

#include <QHostAddress>
#include <QJsonDocument>
#include <QVariantMap>

OidcDiscovery OidcDiscovery::read(const QByteArray &body) {
	OidcDiscovery discovery;
	const QJsonDocument document = QJsonDocument::fromJson(body);
	if (document.isNull()) {
		discovery.problem = Problem::NotJson;
		return discovery;
	}
	// JSON that is not an object, such as an array, gives an empty map here and is therefore
	// reported as NoAuthorizationEndpoint, not NotJson.
	const QVariantMap values = document.toVariant().toMap();
	if (!values.contains(QStringLiteral("authorization_endpoint"))) {
		discovery.problem = Problem::NoAuthorizationEndpoint;
		return discovery;
	}
	discovery.authorization = QUrl(values.value(QStringLiteral("authorization_endpoint")).toString());
	if (!values.contains(QStringLiteral("token_endpoint"))) {
		discovery.problem = Problem::NoTokenEndpoint;
		return discovery;
	}
	discovery.token = QUrl(values.value(QStringLiteral("token_endpoint")).toString());
	// Both URLs stay filled in after a refusal, so problem must be read before them.
	if (!isSecure(discovery.authorization) || !isSecure(discovery.token)) discovery.problem = Problem::InsecureEndpoint;
	return discovery;
}

bool OidcDiscovery::isSecure(const QUrl &url) {
	if (!url.isValid() || url.host().isEmpty()) return false;
	if (url.scheme() == QLatin1String("https")) return true;
	if (url.scheme() != QLatin1String("http")) return false;
	if (url.host() == QLatin1String("localhost")) return true;
	const QHostAddress host(url.host());
	return !host.isNull() && host.isLoopback();
}
