// Starts the program 5 times under the current display, each time with a fresh user folder and a session bus of
// its own, and prints the time from the start of the process to the first frame of its main window and the
// resident memory once it is idle: each run, then the minimum, median and maximum of both.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "PrivateSessionBus.hpp"

namespace {
constexpr int Runs = 5;
constexpr int IdleMs = 3000;
const QString FirstFrame = QStringLiteral("Main window's first frame drawn");

// Resident memory of a process, in MB.
double residentMegabytes(qint64 pid) {
	QFile status(QStringLiteral("/proc/%1/status").arg(pid));
	if (!status.open(QIODevice::ReadOnly)) return -1;
	for (const QByteArray &line : status.readAll().split('\n'))
		if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
	return -1;
}

struct Run {
	double firstFrameSeconds = -1;
	double idleMegabytes = -1;
};

Run runOnce() {
	PrivateSessionBus bus;
	QTemporaryDir home;
	QDir().mkpath(home.path() + "/.config/orvane");
	QFile config(home.path() + "/.config/orvane/tessaronrc");
	config.open(QIODevice::WriteOnly);
	config.write("[ui]\nauto_check_for_update_on_start=0\n");
	config.close();

	QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
	env.insert("HOME", home.path());
	env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
	env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
	env.insert("XDG_CACHE_HOME", home.path() + "/.cache");
	env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
	QProcess program;
	program.setProcessEnvironment(env);
	program.setProcessChannelMode(QProcess::MergedChannels);
	QElapsedTimer clock;
	clock.start();
	program.start(QStringLiteral(ORVANE_EXECUTABLE), {"-V"});
	Run run;
	QByteArray output;
	while (clock.elapsed() < 30000 && program.state() != QProcess::NotRunning) {
		program.waitForReadyRead(10);
		output += program.readAll();
		if (output.contains(FirstFrame.toUtf8())) {
			run.firstFrameSeconds = double(clock.nsecsElapsed()) / 1e9;
			break;
		}
	}
	if (run.firstFrameSeconds > 0) {
		// Idle: the output keeps being read so that the program never waits on a full pipe.
		QElapsedTimer idle;
		idle.start();
		while (idle.elapsed() < IdleMs) {
			program.waitForReadyRead(50);
			program.readAll();
		}
		run.idleMegabytes = residentMegabytes(program.processId());
	}
	QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), "bench");
	connection.call(QDBusMessage::createMethodCall("org.orvane.SingleApplication", "/",
	                                               "org.tessaron.DBus.SingleApplication", "kill"));
	QDBusConnection::disconnectFromBus("bench");
	if (!program.waitForFinished(10000)) program.kill();
	return run;
}

void printFigures(const char *name, std::vector<double> values, const char *unit) {
	std::sort(values.begin(), values.end());
	std::printf("%-22s min %8.3f  median %8.3f  max %8.3f %s\n", name, values.front(), values[values.size() / 2],
	            values.back(), unit);
}
} // namespace

int main(int argc, char *argv[]) {
	QCoreApplication application(argc, argv);
	std::vector<double> times, memories;
	for (int i = 1; i <= Runs; ++i) {
		const Run run = runOnce();
		if (run.firstFrameSeconds < 0) {
			std::printf("run %d: the main window was not drawn\n", i);
			return 1;
		}
		std::printf("run %d: first frame %.3f s, idle RSS %.1f MB\n", i, run.firstFrameSeconds, run.idleMegabytes);
		std::fflush(stdout);
		times.push_back(run.firstFrameSeconds);
		memories.push_back(run.idleMegabytes);
	}
	printFigures("first frame", times, "s");
	printFigures("idle resident memory", memories, "MB");
	return 0;
}
