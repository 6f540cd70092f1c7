// The tray icon as the desktop's tray sees it over the session bus (the test's own): a stub watcher takes the
// item's registration, as a panel does; the icon, the tooltip and the menu are read and the menu clicked through
// the bus.
#include <QAction>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMutex>
#include <QPixmap>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include "TestPrograms.hpp"
#include "core/tray/SystemTrayIcon.hpp"

namespace {
// The desktop's side: a watcher that records the items registered with it, on a connection and in a thread of its
// own (the tray asks it with a blocking call).
class StubWatcher : public QObject {
	Q_OBJECT
	Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
	Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
public:
	// The thread runs before the object is exported, so calls from the bus are handled there from
	// the start. The object is exported before the service name is taken, so whoever sees the name
	// appear finds the object behind it. The connection name is fixed, so only one watcher may
	// exist at a time.
	explicit StubWatcher(bool host) : mHost(host), mBus(QDBusConnection::connectToBus(address(), "watcher")) {
		moveToThread(&mThread);
		mThread.start();
		mBus.registerObject("/StatusNotifierWatcher", this,
		                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
		mBus.registerService(SystemTrayIcon::WatcherService);
	}
	// Leaves the bus first, so that no new call arrives, then ends the thread and waits for it,
	// since a QThread must not be destroyed while running. Dropping the named connection lets the
	// next watcher open a fresh one.
	~StubWatcher() override {
		mBus.unregisterService(SystemTrayIcon::WatcherService);
		mBus.unregisterObject("/StatusNotifierWatcher");
		mThread.quit();
		mThread.wait();
		QDBusConnection::disconnectFromBus("watcher");
	}
	static QString address() {
		return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
	}
	// Read from the watcher's thread without the lock: the value is set before that thread starts
	// and does not change afterwards.
	bool hostRegistered() const {
		return mHost;
	}
	QDBusConnection &bus() {
		return mBus;
	}
	QStringList items() const {
		QMutexLocker lock(&mMutex);
		return mItems;
	}

public slots:
	// Exported under its C++ name, which callers on the bus use, so it cannot be renamed freely.
	// It runs in the watcher's thread while the test reads items(), hence the lock.
	void RegisterStatusNotifierItem(const QString &service) {
		QMutexLocker lock(&mMutex);
		mItems << service;
	}

private:
	bool mHost;
	QDBusConnection mBus;
	QThread mThread;
	mutable QMutex mMutex;
	QStringList mItems;
};

// The picture is 64 x 64, so the 22 x 22 one read back later has to be scaled from it. A single
// colour lets one pixel stand for the whole.
QIcon plainIcon(Qt::GlobalColor color) {
	QPixmap pixmap(64, 64);
	pixmap.fill(color);
	return QIcon(pixmap);
}

QDBusMessage call(StubWatcher &watcher,
                  const QString &service,
                  const QString &path,
                  const QString &interface,
                  const QString &method,
                  const QVariantList &arguments) {
	QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
	message.setArguments(arguments);
	// The tray lives in the calling thread and must answer while that thread waits. BlockWithGui
	// keeps its event loop running; a plain blocking call would wait for an answer that could not
	// be produced. It also means that signals of the tray can fire during this call.
	return watcher.bus().call(message, QDBus::BlockWithGui);
}

QVariant itemProperty(StubWatcher &watcher, const SystemTrayIcon &tray, const QString &name) {
	const QDBusMessage answer = call(watcher, tray.serviceName(), SystemTrayIcon::ItemPath,
	                                 "org.freedesktop.DBus.Properties", "Get", {"org.kde.StatusNotifierItem", name});
	// The bus wraps a property's value in a variant of its own, which is unpacked here. An answer
	// without arguments gives an invalid QVariant.
	return answer.arguments().isEmpty() ? QVariant()
	                                    : qvariant_cast<QDBusVariant>(answer.arguments().first()).variant();
}

// The opaque 22 x 22 picture's first pixel, as the tray reads it: alpha, red, green, blue.
QByteArray firstPixelAt22(StubWatcher &watcher, const SystemTrayIcon &tray) {
	const auto pixmaps =
	    qdbus_cast<StatusNotifierPixmaps>(itemProperty(watcher, tray, "IconPixmap").value<QDBusArgument>());
	for (const auto &pixmap : pixmaps)
		if (pixmap.width == 22 && pixmap.height == 22 && pixmap.bytes.size() == 22 * 22 * 4)
			return pixmap.bytes.left(4);
	return {};
}

DBusMenuLayoutItem layout(StubWatcher &watcher, const SystemTrayIcon &tray, uint *revision = nullptr) {
	// Asks for the root entry 0, at unlimited depth (-1) and with all properties (the empty list).
	// The answer is a revision and the tree; with any other number of arguments the result is an
	// item without children and the revision is left alone.
	const QDBusMessage answer = call(watcher, tray.serviceName(), SystemTrayIcon::MenuPath, "com.canonical.dbusmenu",
	                                 "GetLayout", {0, -1, QStringList()});
	if (answer.arguments().size() != 2) return {};
	if (revision) *revision = answer.arguments()[0].toUInt();
	return qdbus_cast<DBusMenuLayoutItem>(answer.arguments()[1].value<QDBusArgument>());
}
} // namespace

class SystemTrayIconTest : public QObject {
	Q_OBJECT
private slots:
	void aTrayIsThereOnlyWithAWatcherThatHasAHost() {
		QVERIFY(!SystemTrayIcon::isSystemTrayAvailable());
		{
			StubWatcher withoutHost(false);
			QVERIFY(!SystemTrayIcon::isSystemTrayAvailable());
		}
		StubWatcher watcher(true);
		QVERIFY(SystemTrayIcon::isSystemTrayAvailable());
	}

	void theItemShowsItsIconAndToolTipAndGoesWhenHidden() {
		StubWatcher watcher(true);
		SystemTrayIcon tray;
		tray.setIcon(plainIcon(Qt::red));
		tray.setToolTip("Orvane <b>tip</b>");
		tray.setVisible(true);
		QTRY_COMPARE(watcher.items(), QStringList{tray.serviceName()});

		// The length is given because the colour has zero bytes, at which a plain string would
		// end. Opaque red is ff ff 00 00, and the blue below is ff 00 00 ff.
		QCOMPARE(firstPixelAt22(watcher, tray), QByteArray("\xff\xff\x00\x00", 4));
		const auto toolTip =
		    qdbus_cast<StatusNotifierToolTip>(itemProperty(watcher, tray, "ToolTip").value<QDBusArgument>());
		QCOMPARE(toolTip.title, QString("Orvane <b>tip</b>"));
		QCOMPARE(itemProperty(watcher, tray, "Menu").value<QDBusObjectPath>().path(), QString("/MenuBar"));

		// A new picture (the unread badge) is announced and read again.
		QSignalSpy newIcon(&tray, &SystemTrayIcon::NewIcon);
		tray.setIcon(plainIcon(Qt::blue));
		QCOMPARE(newIcon.size(), 1);
		QCOMPARE(firstPixelAt22(watcher, tray), QByteArray("\xff\x00\x00\xff", 4));

		// A click on the icon.
		QSignalSpy activated(&tray, &SystemTrayIcon::activated);
		call(watcher, tray.serviceName(), SystemTrayIcon::ItemPath, "org.kde.StatusNotifierItem", "Activate", {0, 0});
		QCOMPARE(activated.size(), 1);

		tray.setVisible(false);
		QVERIFY(!watcher.bus().interface()->isServiceRegistered(tray.serviceName()).value());
	}

	void aWatcherThatComesLaterGetsTheItem() {
		SystemTrayIcon tray;
		tray.setIcon(plainIcon(Qt::red));
		tray.setVisible(true);
		// The item is already visible when the service name appears on the bus, so the tray has to
		// notice the newcomer and register without another setVisible().
		StubWatcher watcher(true);
		QTRY_COMPARE(watcher.items(), QStringList{tray.serviceName()});
	}

	void theMenuListsTheActionsAndTriggersTheClickedOne() {
		StubWatcher watcher(true);
		SystemTrayIcon tray;
		QAction show("&Show"), separator, check("Check"), hidden("Hidden"), quit("Quit_now");
		separator.setSeparator(true);
		check.setEnabled(false);
		hidden.setVisible(false);
		auto gone = new QAction("Gone");
		tray.menu()->setActions({&show, &separator, &check, &hidden, &quit, gone});
		tray.setVisible(true);
		QTRY_COMPARE(watcher.items().size(), 1);

		uint revision = 0;
		DBusMenuLayoutItem root = layout(watcher, tray, &revision);
		// Hidden entries are listed too, marked as not visible, so the indexes below follow the
		// order given to setActions(). In labels Qt's "&" becomes "_", and a real underscore is
		// doubled: "&Show" gives "_Show", "Quit_now" gives "Quit__now".
		QCOMPARE(root.children.size(), 6);
		QCOMPARE(root.children[0].properties.value("label").toString(), QString("_Show"));
		QCOMPARE(root.children[1].properties.value("type").toString(), QString("separator"));
		QCOMPARE(root.children[2].properties.value("enabled"), QVariant(false));
		QCOMPARE(root.children[3].properties.value("visible"), QVariant(false));
		QCOMPARE(root.children[4].properties.value("label").toString(), QString("Quit__now"));

		// A click triggers its action once the answer is sent; a disabled entry does nothing; an unknown entry is
		// an error.
		QSignalSpy quitTriggered(&quit, &QAction::triggered), checkTriggered(&check, &QAction::triggered);
		const QString menu = "com.canonical.dbusmenu";
		// The ids come from the layout just read, as the menu hands them out itself. The first
		// belongs to the enabled quit entry, the second to the disabled check entry.
		for (const int id : {root.children[4].id, root.children[2].id})
			call(watcher, tray.serviceName(), SystemTrayIcon::MenuPath, menu, "Event",
			     {id, "clicked", QVariant::fromValue(QDBusVariant(0)), 0u});
		QTRY_COMPARE(quitTriggered.size(), 1);
		QCOMPARE(checkTriggered.size(), 0);
		const QDBusMessage unknown = call(watcher, tray.serviceName(), SystemTrayIcon::MenuPath, menu, "Event",
		                                  {99, "clicked", QVariant::fromValue(QDBusVariant(0)), 0u});
		QCOMPARE(unknown.errorName(), QString("com.canonical.dbusmenu.UnknownId"));

		// A changed text (show becomes hide) and a deleted action reach the tray with a new revision.
		QSignalSpy updated(tray.menu(), &DBusMenu::LayoutUpdated);
		show.setText("&Hide");
		delete gone;
		// One signal for the new text and one for the deletion, both emitted before those
		// statements return. Five entries remain of the six, the hidden one among them.
		QCOMPARE(updated.size(), 2);
		uint newRevision = 0;
		root = layout(watcher, tray, &newRevision);
		QVERIFY(newRevision > revision);
		QCOMPARE(root.children.size(), 5);
		QCOMPARE(root.children[0].properties.value("label").toString(), QString("_Hide"));
	}
};

TEST_QTEST_MAIN(SystemTrayIconTest)
#include "system_tray_icon_test.moc"
