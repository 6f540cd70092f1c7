// Runs the built program the way a user does, each instance in its own process: a private session bus, a
// temporary HOME with its XDG folders, and the console output gathered so that a test can wait for a line.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "PrivateSessionBus.hpp"
#include "test-paths.hh"

// The test's own session bus, and a connection to it.
class PrivateBus : public PrivateSessionBus {
public:
	~PrivateBus() {
		QDBusConnection::disconnectFromBus(QStringLiteral("test"));
	}
	QDBusConnection connection() const {
		return QDBusConnection::connectToBus(address(), QStringLiteral("test"));
	}
};

// The user's folders, shared by the instances of one test; the configuration keeps the program off the
// network (no update check at start).
class ProgramHome {
public:
	explicit ProgramHome(const QString &configuration = QString()) {
		QDir().mkpath(configFolder());
		QFile file(configFolder() + "/tessaronrc");
		file.open(QIODevice::WriteOnly);
		file.write(("[ui]\nauto_check_for_update_on_start=0\n" + configuration).toUtf8());
	}
	QString path() const {
		return mDir.path();
	}
	QString configFolder() const {
		return mDir.path() + "/.config/orvane";
	}
	// The system's data folders as the program sees them: the machine's own stay out of the tests.
	QString systemDataFolder() const {
		return mDir.path() + "/system";
	}
	QProcessEnvironment environment(const QString &busAddress) const {
		QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
		env.insert("HOME", mDir.path());
		env.insert("XDG_CONFIG_HOME", mDir.path() + "/.config");
		env.insert("XDG_DATA_HOME", mDir.path() + "/.local/share");
		env.insert("XDG_CACHE_HOME", mDir.path() + "/.cache");
		env.insert("XDG_STATE_HOME", mDir.path() + "/.local/state");
		env.insert("XDG_DATA_DIRS", systemDataFolder());
		env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
		env.insert("LANG", "C.UTF-8");
		env.remove("LANGUAGE");
		env.remove("LC_ALL");
		return env;
	}

private:
	QTemporaryDir mDir;
};

// How long a test waits for a program to print a line or to end. A start is a process's start: on a machine
// loaded fortyfold the application object alone took 12 s, and a start to its main window, a hand-over or an
// interrupt's exit each ran past 20 s. The waits end as soon as the line shows or the program ends.
constexpr int ProgramWaitMs = 60000;

class Program {
public:
	// `unset`: variables taken out of the program's environment.
	Program(const ProgramHome &home,
	        const QString &busAddress,
	        const QStringList &arguments,
	        const QString &executable = QStringLiteral(ORVANE_EXECUTABLE),
	        const QStringList &unset = {}) {
		QProcessEnvironment environment = home.environment(busAddress);
		for (const QString &name : unset)
			environment.remove(name);
		mProcess.setProcessEnvironment(environment);
		mProcess.setProcessChannelMode(QProcess::MergedChannels);
		mProcess.start(executable, arguments);
	}
	~Program() {
		if (mProcess.state() != QProcess::NotRunning) {
			mProcess.kill();
			mProcess.waitForFinished(5000);
		}
	}
	// The console output so far, without its colours.
	QString output() {
		mOutput += QString::fromUtf8(mProcess.readAll());
		QString text = mOutput;
		static const QRegularExpression colours(QStringLiteral("\x1b\\[[0-9;]*m"));
		return text.remove(colours);
	}
	bool waitForOutput(const QString &text, int timeout = ProgramWaitMs) {
		QDeadlineTimer deadline(timeout);
		while (!output().contains(text)) {
			if (deadline.hasExpired() || mProcess.state() == QProcess::NotRunning) return output().contains(text);
			mProcess.waitForReadyRead(100);
		}
		return true;
	}
	// The exit code, or -1000 when the program does not end in time.
	int exitCode(int timeout = ProgramWaitMs) {
		if (!mProcess.waitForFinished(timeout) && mProcess.state() != QProcess::NotRunning) return -1000;
		output();
		return mProcess.exitStatus() == QProcess::NormalExit ? mProcess.exitCode() : -2000;
	}
	qint64 processId() const {
		return mProcess.processId();
	}

private:
	QProcess mProcess;
	QString mOutput;
};
