// The program as its users start it: the command line and its exit codes, one instance per profile (a second
// one hands its orders over and ends, over the session bus or through the profile's local socket), the ways the running
// one ends, and the desktop entries it writes.
#include <QDBusConnectionInterface>
#include <QtTest>
#include <csignal>
#include <unistd.h>

#include "ProgramFixture.hpp"

namespace {
const QString Ready = QStringLiteral("[App]: Creating KeyboardShortcuts");

QString readFile(const QString &path) {
	QFile file(path);
	return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString userIcon(const QString &home) {
	return home + "/.local/share/icons/hicolor/scalable/apps/orvane.svg";
}

QString desktopEntry(const QString &exec, const QString &icon) {
	return QStringLiteral("[Desktop Entry]\n"
	                      "Name=Orvane\n"
	                      "GenericName=SIP Phone\n"
	                      "Comment=A libre SIP client\n"
	                      "Type=Application\n"
	                      "Exec=%1\n"
	                      "Icon=%2\n"
	                      "Terminal=false\n"
	                      "Categories=Network;Telephony;\n"
	                      "MimeType=x-scheme-handler/sip-orvane;x-scheme-handler/sips-orvane;x-scheme-handler/"
	                      "orvane-sip;x-scheme-handler/orvane-sips;x-scheme-handler/sip;x-scheme-handler/sips;"
	                      "x-scheme-handler/tel;x-scheme-handler/callto;x-scheme-handler/orvane-config;\n"
	                      "X-PulseAudio-Properties=media.role=phone\n")
	    .arg(exec, icon);
}

bool callKill(const QDBusConnection &bus) {
	const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall("org.orvane.SingleApplication", "/",
	                                                                   "org.tessaron.DBus.SingleApplication", "kill"));
	return reply.type() == QDBusMessage::ReplyMessage;
}
} // namespace

class ProgramTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		QVERIFY2(!mBus.address().isEmpty(), "dbus-daemon did not start");
	}

	void commandLine_data() {
		QTest::addColumn<QStringList>("arguments");
		QTest::addColumn<int>("exitCode");
		QTest::addColumn<QString>("printed");
		// What the output begins with: the answer alone, no log line before it.
		QTest::addColumn<QString>("first");
		QTest::newRow("version") << QStringList{"--version"} << 0 << "orvane 0.1.0"
		                         << "orvane 0.1.0\n";
		QTest::newRow("v") << QStringList{"-v"} << 0 << "orvane 0.1.0"
		                   << "orvane 0.1.0\n";
		QTest::newRow("help") << QStringList{"--help"} << 0 << "--fetch-config <URL, path or file>"
		                      << "Usage: ";
		QTest::newRow("h") << QStringList{"-h"} << 0 << "-V, --verbose"
		                   << "Usage: ";
		QTest::newRow("unknown option") << QStringList{"--bogus"} << 1 << "Unknown option 'bogus'."
		                                << "";
		QTest::newRow("missing value") << QStringList{"--fetch-config"} << 1 << "Missing value after '--fetch-config'."
		                               << "";
	}
	void commandLine() {
		QFETCH(QStringList, arguments);
		QFETCH(int, exitCode);
		QFETCH(QString, printed);
		QFETCH(QString, first);
		ProgramHome home;
		Program program(home, mBus.address(), arguments);
		QCOMPARE(program.exitCode(), exitCode);
		QVERIFY2(program.output().contains(printed), qPrintable(program.output()));
		QVERIFY2(program.output().startsWith(first), qPrintable(program.output()));
		// Nothing starts before the command line is accepted.
		QVERIFY(!program.output().contains("[Main] Initializing core for primary application"));
	}

	// The help and the version need neither a display nor a session bus.
	void helpAndVersionAlone() {
		ProgramHome home;
		const QStringList noDisplay{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
		Program version(home, "unix:path=/nonexistent/bus", {"--version"}, ORVANE_EXECUTABLE, noDisplay);
		QCOMPARE(version.exitCode(), 0);
		QVERIFY2(version.output().contains("orvane 0.1.0"), qPrintable(version.output()));
		Program help(home, "unix:path=/nonexistent/bus", {"-Vh"}, ORVANE_EXECUTABLE, noDisplay);
		QCOMPARE(help.exitCode(), 0);
		QVERIFY2(help.output().contains("--fetch-config <URL, path or file>"), qPrintable(help.output()));
	}

	// A start without a session bus runs as the one instance on its profile; a later start, without a bus or with
	// one (su, ssh, sudo -u give another session), finds it by its lock and hands its orders over through the
	// profile's local socket, never a second program on the same files. Killed, it leaves a stale lock, and the next
	// start runs.
	void startsWithoutSessionBus_data() {
		QTest::addColumn<bool>("callerHasBus");
		QTest::newRow("no bus either") << false;
		QTest::newRow("a bus") << true;
	}
	void startsWithoutSessionBus() {
		QFETCH(bool, callerHasBus);
		ProgramHome home;
		const QString noBus = QStringLiteral("unix:path=/nonexistent/bus");
		Program primary(home, noBus, {"-V"});
		QVERIFY2(primary.waitForOutput(Ready), qPrintable(primary.output()));
		QVERIFY2(primary.output().contains("running as the only instance"), qPrintable(primary.output()));

		Program caller(home, callerHasBus ? mBus.address() : noBus, {"sip:bob@example.org"});
		QCOMPARE(caller.exitCode(), 0);
		QVERIFY2(caller.output().contains("orders go to it through its local socket") &&
		             caller.output().contains("[Main] Running secondary app success. Kill it now."),
		         qPrintable(caller.output()));
		QVERIFY2(primary.waitForOutput("CliModel: getting sip address sip:bob@example.org"),
		         qPrintable(primary.output()));
		QVERIFY(!mBus.connection().interface()->isServiceRegistered("org.orvane.SingleApplication"));

		::kill(pid_t(primary.processId()), SIGKILL);
		QCOMPARE(primary.exitCode(), -2000);
		Program next(home, callerHasBus ? mBus.address() : noBus, {"-V"});
		QVERIFY2(next.waitForOutput(Ready), qPrintable(next.output()));
		::kill(pid_t(next.processId()), SIGINT);
		QCOMPARE(next.exitCode(), 2);
	}

	void secondInstanceHandsItsOrdersOver() {
		ProgramHome home;
		Program primary(home, mBus.address(), {"-V"});
		QVERIFY2(primary.waitForOutput(Ready), qPrintable(primary.output()));

		Program caller(home, mBus.address(), {"call", "sip:bob@example.org"});
		QCOMPARE(caller.exitCode(), 0);
		QVERIFY(caller.output().contains("[Main] Running secondary app success. Kill it now."));
		QVERIFY(caller.output().contains("orders go to it over the session bus"));
		QVERIFY(primary.waitForOutput("CliModel: getting sip address sip:bob@example.org"));
		const QString orders = primary.output();
		QVERIFY(orders.contains("Received command from other application: `call`."));
		QVERIFY(orders.indexOf("`call`.") < orders.indexOf("`sip:bob@example.org`."));

		// Without an order a second instance shows the running one.
		Program shower(home, mBus.address(), {});
		QCOMPARE(shower.exitCode(), 0);
		QVERIFY(primary.waitForOutput("Received command from other application: `show`."));
		QVERIFY(primary.waitForOutput("[Utils] : raise window"));

		// The applications entry, written at every start.
		QCOMPARE(readFile(home.path() + "/.local/share/applications/orvane.desktop"),
		         desktopEntry(QStringLiteral(ORVANE_EXECUTABLE " %u"), userIcon(home.path())));
		QVERIFY(!QFile::exists(home.path() + "/.config/autostart/orvane.desktop"));

		QVERIFY(callKill(mBus.connection()));
		QCOMPARE(primary.exitCode(), 0);
		QVERIFY(primary.output().contains("[Main] Exiting app with the code : 0"));
	}

	void interruptEndsWithTheSignalNumber() {
		ProgramHome home;
		Program primary(home, mBus.address(), {"-V"});
		QVERIFY(primary.waitForOutput(Ready));
		::kill(pid_t(primary.processId()), SIGINT);
		QCOMPARE(primary.exitCode(), 2);
		QVERIFY(primary.output().contains("[Main] Exiting app with the code : 2"));
	}

	void secondInstanceThatCannotHandOverFails() {
		// The name is owned, but nothing answers behind it.
		QDBusConnection bus = mBus.connection();
		QVERIFY(bus.registerService("org.orvane.SingleApplication"));
		ProgramHome home;
		Program caller(home, mBus.address(), {"show"});
		QCOMPARE(caller.exitCode(), 1);
		QVERIFY2(caller.output().contains("The running instance cannot be reached") ||
		             caller.output().contains("The running instance did not take the order"),
		         qPrintable(caller.output()));
		QVERIFY(!caller.output().contains("Kill it now."));
		QVERIFY(bus.unregisterService("org.orvane.SingleApplication"));
	}

	void minimizedWithAutoStartFromAPathWithBlanks() {
		// The same program under a path that the Exec lines must quote.
		QTemporaryDir folder(QDir::currentPath() + "/with blank XXXXXX");
		QVERIFY(folder.isValid());
		const QString executable = folder.path() + "/orvane";
		QVERIFY(::link(ORVANE_EXECUTABLE, executable.toUtf8().constData()) == 0 ||
		        QFile::copy(ORVANE_EXECUTABLE, executable));
		QFile::setPermissions(executable, QFile::permissions(ORVANE_EXECUTABLE));

		ProgramHome home("auto_start=1\n");
		Program primary(home, mBus.address(), {"-V", "--minimized"}, executable);
		QVERIFY2(primary.waitForOutput(Ready), qPrintable(primary.output()));
		QVERIFY(primary.output().contains("[App]: Stay minimized"));
		QVERIFY(!primary.output().contains("Openning window"));
		const QString quoted = "\"" + executable + "\"";
		QCOMPARE(readFile(home.path() + "/.local/share/applications/orvane.desktop"),
		         desktopEntry(quoted + " %u", userIcon(home.path())));
		QCOMPARE(readFile(home.path() + "/.config/autostart/orvane.desktop"),
		         desktopEntry(quoted + " --minimized %u", userIcon(home.path())));
		// The log tells the entries written.
		for (const QString &entry : {"/.local/share/applications/orvane.desktop", "/.config/autostart/orvane.desktop"})
			QVERIFY(primary.output().contains("Updating `" + home.path() + entry + "`"));
		QVERIFY(callKill(mBus.connection()));
		QCOMPARE(primary.exitCode(), 0);
	}

	// Where an installation's entry names the program, an entry in the home would hide it: none is written, and
	// the one an earlier start left there is removed. The auto-start entry takes the installed icon by its name.
	void installedEntryIsLeftToTheInstallation() {
		ProgramHome home("auto_start=1\n");
		const QString installed = home.systemDataFolder() + "/applications/orvane.desktop";
		const QString own = home.path() + "/.local/share/applications/orvane.desktop";
		for (const QString &entry : {installed, own}) {
			QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
			QFile file(entry);
			QVERIFY(file.open(QIODevice::WriteOnly) && file.write("[Desktop Entry]\n") > 0);
		}

		Program primary(home, mBus.address(), {"-V"});
		QVERIFY2(primary.waitForOutput(Ready), qPrintable(primary.output()));
		QVERIFY(primary.output().contains("The desktop entry is installed in `" + installed + "`."));
		QVERIFY(!QFile::exists(own));
		// The log tells the entry removed, and writes of none.
		QVERIFY(primary.output().contains("Removing `" + own + "`"));
		QVERIFY2(!primary.output().contains("Updating `" + own + "`"), qPrintable(primary.output()));
		QCOMPARE(readFile(home.path() + "/.config/autostart/orvane.desktop"),
		         desktopEntry(QStringLiteral(ORVANE_EXECUTABLE " --minimized %u"), "orvane"));
		QVERIFY(!QFile::exists(home.path() + "/.local/share/icons"));
		QVERIFY(callKill(mBus.connection()));
		QCOMPARE(primary.exitCode(), 0);
	}

private:
	PrivateBus mBus;
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "program_test.moc"
