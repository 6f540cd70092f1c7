// OpenID Connect login against a small provider started by the test (tests/fixtures/oidc_provider.py), the
// browser step played by the test: the engine's bearer request starts the login, PKCE and the state are
// checked, the tokens reach the engine with their own expiries, the client secret goes to the token endpoint
// only, plain http is refused off this machine, and the user's cancel ends a login.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <tessaron/auth-info.hh>

#include "model/auth/OIDCModel.hpp"
#include "stub-server.hh"
#include "tool/Utils.hpp"

using accounts::inEngine;

// Plays the outside world around a login: a provider process on this machine and a browser made of
// a network manager. requestBearer() raises the authentication request as the engine would; the
// login then asks for a page, which openUrl() hands to browse(), and browse() passes the
// provider's redirect back to the login. Signals from the engine's side are queued to the test's
// thread, where they fill the counters that the tests poll. init() resets these except
// mBearersAdded: the login test expects it to reach 1 and so runs first, while the refusals
// compare it with its earlier value.
class OIDCModelTest : public QObject {
	Q_OBJECT

	std::unique_ptr<test::StubServer> mProvider;
	QNetworkAccessManager mBrowser;
	// What the browser does with the authorization page: follow the provider, or change the state first, or
	// leave the page open.
	enum class Browser { Follow, TamperState, Idle } mBrowserMode = Browser::Follow;
	int mOpened = 0;
	QStringList mFailures;
	int mBearersAdded = 0;
	int mTimerStops = 0;
	QList<int> mRemaining;

	QString server(const QString &path) const {
		return QString::fromStdString(mProvider->url(path.toStdString()));
	}
	void requestBearer(const QString &authorizationServer) {
		// The request carries a user name but no password, and names the server to log in at. It
		// goes straight to the handler, on the engine's side.
		inEngine([&]() {
			auto info = tessaron::Factory::get()->createAuthInfo("carol", "", "", "", "test.local", "test.local");
			info->setAuthorizationServer(Utils::appStringToCoreString(authorizationServer));
			CoreModel::getInstance()->onAuthenticationRequested(accounts::engineCore(), info,
			                                                    tessaron::AuthMethod::Bearer);
		});
	}
	QJsonArray providerLog() {
		auto reply = mBrowser.get(QNetworkRequest(QUrl(server("/log"))));
		// An empty array also comes back when there is no answer within 5 seconds, so the login
		// test checks that the log has entries before it loops over them.
		if (!QTest::qWaitFor([reply]() { return reply->isFinished(); }, 5000)) return {};
		reply->deleteLater();
		return QJsonDocument::fromJson(reply->readAll()).array();
	}

public slots:
	// The system browser, asked from the engine thread: it browses in the test's thread.
	void openUrl(const QUrl &url) {
		// Queued because a network manager may be used just in the thread it belongs to, and
		// mBrowser belongs to the test's.
		QMetaObject::invokeMethod(
		    this, [this, url]() { browse(url); }, Qt::QueuedConnection);
	}

private:
	void browse(const QUrl &url) {
		// Counted before the mode is looked at, so a page left open counts as opened; the cancel
		// test waits for that.
		++mOpened;
		if (mBrowserMode == Browser::Idle) return;
		QNetworkRequest request(url);
		// The redirect must not be followed automatically, or there would be no chance to change
		// its state first.
		request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
		auto reply = mBrowser.get(request);
		connect(reply, &QNetworkReply::finished, this, [this, reply]() {
			reply->deleteLater();
			QUrl redirect = reply->header(QNetworkRequest::LocationHeader).toUrl();
			if (mBrowserMode == Browser::TamperState) {
				// Just the state is swapped. The rest of the answer stays as the provider gave it,
				// so a refusal can come from nothing but the state check.
				QUrlQuery query(redirect);
				query.removeQueryItem("state");
				query.addQueryItem("state", "forged");
				redirect.setQuery(query);
			}
			// This second request delivers the provider's answer to the address the login gave for
			// it.
			connect(mBrowser.get(QNetworkRequest(redirect)), &QNetworkReply::finished, this,
			        [this]() { qobject_cast<QNetworkReply *>(sender())->deleteLater(); });
		});
	}

private slots:
	void initTestCase() {
		mProvider = std::make_unique<test::StubServer>("oidc_provider.py", std::vector<std::string>{});
		QVERIFY(mProvider->port() > 0);
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		// From here on, http pages asked of the desktop come to openUrl(), so no real browser
		// starts.
		QDesktopServices::setUrlHandler("http", this, "openUrl");
		auto model = CoreModel::getInstance().get();
		// The signal comes from the engine's side; queuing it makes the lambda run in the test's
		// thread, so the members need no lock. The three connections below do the same.
		connect(
		    model, &CoreModel::oidcRequestFailed, this, [this](QString error) { mFailures << error; },
		    Qt::QueuedConnection);
		connect(
		    model, &CoreModel::bearerAccountAdded, this, [this]() { ++mBearersAdded; }, Qt::QueuedConnection);
		connect(
		    model, &CoreModel::timeoutTimerStopped, this, [this]() { ++mTimerStops; }, Qt::QueuedConnection);
		connect(
		    model, &CoreModel::oidcRemainingTimeBeforeTimeoutChanged, this,
		    [this](int remaining) { mRemaining << remaining; }, Qt::QueuedConnection);
		// The client's secret, known to the engine under the client id.
		inEngine([]() {
			auto secret = tessaron::Factory::get()->createAuthInfo("sso-client", "", "", "", "", "");
			secret->setClientId("orvane-test");
			secret->setClientSecret("s3cret-of-client");
			accounts::engineCore()->addAuthInfo(secret);
		});
	}
	void init() {
		mBrowserMode = Browser::Follow;
		mOpened = 0;
		mFailures.clear();
		mRemaining.clear();
		mTimerStops = 0;
	}

	void aLoginHandsTheTokensToTheEngine() {
		requestBearer(server("/realm?client_id=orvane-test&scope=openid%20email"));
		QTRY_COMPARE_WITH_TIMEOUT(mBearersAdded, 1, 10000);
		QVERIFY2(mFailures.isEmpty(), qPrintable(mFailures.join(", ")));
		const qint64 now = QDateTime::currentSecsSinceEpoch();
		// The values are copied out as plain strings and numbers, so no engine object is touched
		// outside the block. A token that is missing leaves its key out, and the comparison below
		// then fails on an empty text.
		const auto values = inEngine([]() {
			QVariantMap found;
			for (const auto &info : accounts::engineCore()->getAuthInfoList()) {
				if (info->getUsername() != "carol") continue;
				found["client"] = QString::fromStdString(info->getClientId());
				found["endpoint"] = QString::fromStdString(info->getTokenEndpointUri());
				if (auto access = info->getAccessToken()) {
					found["access"] = QString::fromStdString(access->getToken());
					found["accessExpiry"] = qint64(access->getExpirationTime());
				}
				if (auto refresh = info->getRefreshToken()) {
					found["refresh"] = QString::fromStdString(refresh->getToken());
					found["refreshExpiry"] = qint64(refresh->getExpirationTime());
				}
			}
			return found;
		});
		QCOMPARE(values["client"].toString(), "orvane-test");
		QCOMPARE(values["endpoint"].toString(), server("/realm/token"));
		QCOMPARE(values["access"].toString(), "access-1");
		// The access token lasts 300 s and the refresh token 86400 s, a day, so a shared expiry
		// would fail one of the checks. The clock is read after the login, hence the margin:
		// tokens received at 1000 expire at 1300, and with `now` read at 1002 the test expects
		// 1302, a difference of 2.
		QVERIFY(qAbs(values["accessExpiry"].toLongLong() - (now + 300)) <= 5);
		QCOMPARE(values["refresh"].toString(), "refresh-1");
		QVERIFY(qAbs(values["refreshExpiry"].toLongLong() - (now + 86400)) <= 5);
		// The discovery kept the server's query; the secret went to the token endpoint only.
		const QJsonArray log = providerLog();
		QVERIFY(!log.isEmpty());
		// The well-known path is added after the server's own path, and the query moves to the end
		// with its "%20" unchanged.
		QCOMPARE(log.first().toObject()["path"].toString(), "/realm/.well-known/openid-configuration");
		QCOMPARE(log.first().toObject()["query"].toString(), "client_id=orvane-test&scope=openid%20email");
		for (const auto &entry : log) {
			const QJsonObject request = entry.toObject();
			// True for a request with the secret in its body or query, or with any Authorization
			// header. The check below then requires that such a request went to the token
			// endpoint; requests without it pass whatever their path.
			const bool secret = request["body"].toString().contains("s3cret") ||
			                    request["query"].toString().contains("s3cret") ||
			                    !request["authorization"].toString().isEmpty();
			QVERIFY2(!secret || request["path"].toString() == "/realm/token", qPrintable(request["path"].toString()));
		}
	}

	void refusals_data() {
		QTest::addColumn<QString>("path");
		QTest::addColumn<int>("browserMode");
		QTest::addColumn<QString>("error");
		QTest::addColumn<int>("opened");
		// The forged state can be noticed just when the browser comes back, so the page has been
		// opened once. The two other logins must stop earlier, before any page is opened.
		QTest::newRow("forged state") << "/forged?client_id=orvane-test" << int(Browser::TamperState)
		                              << "OAuth callback not verified" << 1;
		QTest::newRow("http token endpoint") << "/insecure?client_id=orvane-test" << int(Browser::Follow)
		                                     << "The identity provider must be reached over HTTPS" << 0;
		QTest::newRow("challenged discovery")
		    << "/challenge?client_id=orvane-test" << int(Browser::Follow) << "OIDC reply is empty !" << 0;
	}
	void refusals() {
		QFETCH(QString, path);
		QFETCH(int, browserMode);
		QFETCH(QString, error);
		QFETCH(int, opened);
		mBrowserMode = Browser(browserMode);
		const int bearers = mBearersAdded;
		requestBearer(server(path));
		// Compares the whole list, so a second error would fail as well.
		QTRY_COMPARE_WITH_TIMEOUT(mFailures, QStringList{error}, 10000);
		// The stopped timer marks the end of the login; the counters are read after it so that
		// they are final.
		QTRY_VERIFY(mTimerStops > 0);
		QCOMPARE(mOpened, opened);
		QCOMPARE(mBearersAdded, bearers);
		// In particular, a provider that answers with a challenge must not be sent credentials.
		for (const auto &entry : providerLog())
			QVERIFY(entry.toObject()["authorization"].toString().isEmpty());
	}

	void anAuthorizationServerOffThisMachineNeedsHttps() {
		// Names under ".invalid" are reserved and never resolve, so the expected message can't
		// come from a failed connection, just from the check on the address.
		requestBearer("http://sso.example.invalid/realm");
		QTRY_COMPARE(mFailures, QStringList{"The identity provider must be reached over HTTPS"});
		QCOMPARE(mOpened, 0);
	}

	void theUsersCancelEndsTheLogin() {
		mBrowserMode = Browser::Idle;
		requestBearer(server("/cancelled?client_id=orvane-test"));
		// The login has to be waiting for the user before its remaining time means anything.
		QTRY_COMPARE_WITH_TIMEOUT(mOpened, 1, 10000);
		inEngine([]() { CoreModel::getInstance()->refreshOidcRemainingTime(); });
		QTRY_COMPARE(mRemaining.size(), 1);
		// The time is in milliseconds, out of two minutes. The lower bound leaves 10 seconds for a
		// slow machine between the start of the login and this question.
		QVERIFY2(mRemaining.first() > 110000 && mRemaining.first() <= 120000,
		         qPrintable(QString::number(mRemaining.first())));
		inEngine([]() { emit CoreModel::getInstance()->forceOidcTimeout(); });
		QTRY_VERIFY(mTimerStops > 0);
		// The ended logins are gone: nothing is left to report.
		QTest::qWait(50);
		inEngine([]() { CoreModel::getInstance()->refreshOidcRemainingTime(); });
		// A wrong answer would arrive through the queue, so it is given time to do so before the
		// count is checked.
		QTest::qWait(50);
		QCOMPARE(mRemaining.size(), 1);
		// A cancel is the user's choice and is not reported as a failure.
		QCOMPARE(mFailures, QStringList());
	}
};

TESSARON_TEST_MAIN(OIDCModelTest)
#include "oidc_model_test.moc"
