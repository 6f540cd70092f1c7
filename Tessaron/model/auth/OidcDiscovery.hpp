// The OpenID Connect provider's discovery document (".well-known/openid-configuration") as the sign-in reads it:
// its authorization and token endpoints, both reached securely, or why it cannot be used. Read by OIDCModel.
#pragma once

#include <QByteArray>
#include <QUrl>

struct OidcDiscovery {
	enum class Problem { None, NotJson, NoAuthorizationEndpoint, NoTokenEndpoint, InsecureEndpoint };

	static OidcDiscovery read(const QByteArray &body);
	// https, or plain http towards this machine only: tokens and the client secret travel there.
	static bool isSecure(const QUrl &url);

	Problem problem = Problem::None;
	QUrl authorization;
	QUrl token;
};
