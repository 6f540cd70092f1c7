// A link that no program of the desktop opens (xdg-open finds no browser) is told in a toast that names it, where
// it used to go nowhere.
#include "ChatPeers.hpp"
#include "TestApplication.hpp"

#include <QDesktopServices>

class LinkOpenerTest : public QObject {
	Q_OBJECT
	QQmlEngine mQml;
	std::unique_ptr<QQuickWindow> mWindow;
	QTemporaryDir mEmpty;

	QStringList toasts() const {
		return mWindow->property("toasts").toStringList();
	}

private slots:
	void initTestCase() {
		mWindow = chat::toastWindow(mQml);
		QVERIFY(mWindow);
		App::getInstance()->setMainWindow(mWindow.get());
		// A desktop without a browser: no desktop entries nor settings to find one, none running it, and the one
		// named not installed.
		for (const char *name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
			qputenv(name, mEmpty.path().toUtf8());
		for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
		                         "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID"})
			qunsetenv(name);
		qputenv("BROWSER", "no-such-browser");
	}
	void cleanupTestCase() {
		App::getInstance()->setMainWindow(nullptr);
	}

	void aLinkNoProgramOpensIsTold() {
		// On loopback: a browser found all the same would reach nothing outside.
		QVERIFY(QDesktopServices::openUrl(QUrl("http://127.0.0.1:9/page?a=1&b=2")));
		QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, 10000);
		QCOMPARE(toasts().first(), "Error|No program could open http://127.0.0.1:9/page?a=1&amp;b=2: install a web "
		                           "browser or a mail program, or choose one in your desktop's settings.|false");
	}
};

TESSARON_TEST_MAIN(LinkOpenerTest)
#include "link_opener_test.moc"
