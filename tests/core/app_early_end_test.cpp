// A run that ends before its main window was handled: the window, loaded with the interface, goes with the QML
// engine at the end, and the handling still queued for it must find nothing (it used the freed window, which
// corrupted the heap when a loaded machine delayed it). On a session bus of its own.
#include "TestApplication.hpp"

class AppEarlyEndTest : public QObject {
	Q_OBJECT
public:
	explicit AppEarlyEndTest(QSharedPointer<App> app) : mApp(app) {}

private slots:
	void endBeforeTheMainWindowIsHandled() {
		// Returns with the making of the interface queued in this thread...
		mApp->initCore();
		mApp->setSelf(mApp);
		// ...and this runs after it, once the main window is loaded and its handling queued in turn.
		bool ended = false;
		bool loaded = false;
		bool handled = true;
		QMetaObject::invokeMethod(
		    mApp.get(),
		    [&]() {
			    loaded = mApp->getEngine() && !mApp->getEngine()->rootObjects().isEmpty();
			    handled = mApp->getMainWindow();
			    mApp->clean();
			    ended = true;
		    },
		    Qt::QueuedConnection);
		QTRY_VERIFY(ended);
		QVERIFY(loaded);
		QVERIFY(!handled);
		QCOMPARE(mApp->getMainWindow(), nullptr);
	}

private:
	QSharedPointer<App> mApp;
};

TEST_MAIN {
	return runInProgram<AppEarlyEndTest>(
	    argc, argv,
	    "[ui]\nauto_check_for_update_on_start=0\n"
	    "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=0\nsip_tls_port=0\n");
}

#include "app_early_end_test.moc"
