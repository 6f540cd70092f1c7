// Starts the program and the references in turn, each time with a fresh user folder and a session bus of its own:
// the smallest Qt Quick window (the plain reference, 1024x700) and the same window with what any SIP phone loads, TLS,
// SQLite and a tray icon (the phone reference), drawn at the size of the program's main window and at 1024x700.
// Prints for each: the time from the start of the process until the X server mapped its main window and until the
// first frame of that window, the resident memory and the processor time 10 seconds after the start, and then, over
// an idle minute that follows, the processor time and the number of times its threads woke up; the ratios to the plain
// reference both of the medians and paired, run by run. The plain reference is the part of the figures that Qt and the
// OpenGL driver (Mesa's software renderer under Xvfb) take whatever the program does, the phone reference the floor of
// a phone's memory: a window's pictures grow with its size (about 6 MiB between 1024x700 and 1512x982), so the floor is
// the one drawn at the program's size. Measured in the same run, they make the figures comparable on a loaded
// machine. The program's own start-up steps are printed too, as the time after the start at which its log shows each
// one, and the libraries it loads on first use that were mapped at 10 s.
//
// Each round starts each of them cold, then warm. Cold: the user folder is new, its cache folder empty, so that Qt's
// and the OpenGL driver's shaders are compiled again (the first start on a machine, or after an update of the driver).
// Warm: a new user folder again, with the cache folder that two earlier starts of the same program left behind, the
// cold one and one more, not measured: the first start after a cold one still adds a few of the driver's shaders to
// the cache, which every later start finds there. The program's own files are not kept, so that every start shows
// the same first page.
//
// bench_startup [--runs N] [--idle-runs N] [--idle-seconds S] [--start-seconds S]: N runs of each (5 by default), the
// idle minute in the first N of them (1 by default) and lasting S seconds (60 by default), the memory and processor
// time read S seconds after the start (10 by default). bench_startup --short: one run, the figures at 2 s, idle 1 s.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

#include "PrivateSessionBus.hpp"
#include "common/median.hh"
#include "kamailio.hh"

namespace {
const QByteArray FirstFrame = "Main window's first frame drawn";

// The program's start-up steps, by a text of the log line that marks each one, in the order they happen.
const std::vector<std::pair<const char *, QByteArray>> Steps = {
    {"application object", "[Main] Creating application"},
    {"engine thread started", "Starting Thread"},
    {"engine start", "Starting Core"},
    {"interface creation", "The application doesn't support the CrashReporter"},
    {"main window created", "Openning window"},
    {"first frame", FirstFrame},
};

// Libraries the program loads only when a feature needs them.
const QStringList DeferredLibraries = {"libcurl", "libldap", "libvpx", "libopenh264", "libsndfile", "libpulse"};

struct Options {
	int runs = 5;
	int idleRuns = 1;
	int idleSeconds = 60;
	// The memory and processor time of the start are read this long after it.
	int startSeconds = 10;
};

// What /proc tells of a running process.
struct ProcessFigures {
	double residentMiB = -1;
	// User and system time of every thread, the ended ones included (clock ticks).
	double cpuMs = -1;
	// On-processor time of the live threads, in nanoseconds: finer than the clock ticks.
	double threadsCpuMs = 0;
	// Voluntary context switches of the live threads: each one is a thread going to sleep, hence a wake-up
	// before it.
	qint64 wakeUps = 0;
	// Which of DeferredLibraries are mapped.
	QStringList deferredMapped;
};

QByteArray readProc(const QString &path) {
	QFile file(path);
	return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 statusValue(const QByteArray &status, const QByteArray &key) {
	for (const QByteArray &line : status.split('\n'))
		if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
	return -1;
}

ProcessFigures processFigures(qint64 pid) {
	ProcessFigures figures;
	const QString root = QStringLiteral("/proc/%1").arg(pid);
	const qint64 rss = statusValue(readProc(root + "/status"), "VmRSS:");
	if (rss >= 0) figures.residentMiB = double(rss) / 1024.0;
	// The fields after the command name, which may hold spaces, end with ')'.
	const QByteArray stat = readProc(root + "/stat");
	const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
	if (fields.size() > 12)
		figures.cpuMs =
		    double(fields[11].toLongLong() + fields[12].toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
	const QByteArray maps = readProc(root + "/maps");
	for (const QString &library : DeferredLibraries)
		if (maps.contains(("/" + library + ".so").toUtf8())) figures.deferredMapped << library;
	for (const QString &task : QDir(root + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
		const QString folder = root + "/task/" + task;
		figures.threadsCpuMs += readProc(folder + "/schedstat").split(' ').first().toDouble() / 1e6;
		figures.wakeUps += std::max<qint64>(0, statusValue(readProc(folder + "/status"), "voluntary_ctxt_switches:"));
	}
	return figures;
}

// The X server's word of when a process's first window was mapped: the root window's children are watched
// (top-level windows, there being no window manager), and a mapped one whose _NET_WM_PID is the process's and that is
// not a popup (override-redirect) is its main window.
class MapWatch {
public:
	MapWatch() : mConnection(xcb_connect(nullptr, nullptr)) {
		if (xcb_connection_has_error(mConnection)) return;
		mRoot = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
		const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
		xcb_change_window_attributes(mConnection, mRoot, XCB_CW_EVENT_MASK, &mask);
		const char name[] = "_NET_WM_PID";
		auto reply =
		    xcb_intern_atom_reply(mConnection, xcb_intern_atom(mConnection, 0, sizeof name - 1, name), nullptr);
		if (reply) mPidAtom = reply->atom;
		free(reply);
		xcb_flush(mConnection);
	}
	~MapWatch() {
		xcb_disconnect(mConnection);
	}
	MapWatch(const MapWatch &) = delete;
	MapWatch &operator=(const MapWatch &) = delete;

	bool works() const {
		return !xcb_connection_has_error(mConnection) && mPidAtom != XCB_NONE;
	}
	// Reads the events that came; true when one of them mapped a main window of `pid`.
	bool mapped(qint64 pid) {
		bool found = false;
		while (xcb_generic_event_t *event = xcb_poll_for_event(mConnection)) {
			if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
				const auto map = reinterpret_cast<xcb_map_notify_event_t *>(event);
				found = found || (!map->override_redirect && pidOf(map->window) == pid);
			}
			free(event);
		}
		return found;
	}

private:
	qint64 pidOf(xcb_window_t window) {
		auto reply = xcb_get_property_reply(
		    mConnection, xcb_get_property(mConnection, 0, window, mPidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
		qint64 pid = -1;
		if (reply && xcb_get_property_value_length(reply) == 4)
			pid = *static_cast<uint32_t *>(xcb_get_property_value(reply));
		free(reply);
		return pid;
	}

	xcb_connection_t *mConnection;
	xcb_window_t mRoot = XCB_NONE;
	xcb_atom_t mPidAtom = XCB_NONE;
};

struct Run {
	double mapS = -1;
	double firstFrameS = -1;
	double residentMiB = -1;
	double cpuMs = -1;
	// Over the idle window; negative when not measured.
	double idleCpuMs = -1;
	qint64 idleWakeUps = -1;
	// From the order to end (the bus's "kill", or SIGTERM for a reference) to the end of the process.
	double quitMs = -1;
	std::map<QByteArray, double> stepsS;
	// "1512x982", from the first frame's line.
	QString windowSize;
	QStringList deferredMapped;
};

// Times of the step lines in the output, from the time stamp that opens each log line.
void readSteps(const QByteArray &output, const QDateTime &started, Run &run) {
	static const QRegularExpression stamp(QStringLiteral("(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3})"));
	for (const QByteArray &line : output.split('\n')) {
		for (const auto &[name, text] : Steps) {
			if (run.stepsS.count(text) || !line.contains(text)) continue;
			const auto match = stamp.match(QString::fromUtf8(line));
			if (!match.hasMatch()) continue;
			const QDateTime when = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
			run.stepsS[text] = double(started.msecsTo(when)) / 1000.0;
		}
	}
}

// Reads (and drops) the output until the time on the clock has come, so that the program never waits on a full
// pipe; the output is kept in `kept` when given.
void drainUntil(QProcess &program, const QElapsedTimer &clock, qint64 ms, QByteArray *kept = nullptr) {
	while (clock.elapsed() < ms && program.state() != QProcess::NotRunning) {
		program.waitForReadyRead(int(std::max<qint64>(1, std::min<qint64>(100, ms - clock.elapsed()))));
		const QByteArray output = program.readAll();
		if (kept) *kept += output;
	}
}

// The program is stopped through its single-instance bus service; the reference has none and is terminated.
// `cache` is the cache folder (XDG_CACHE_HOME), kept by the caller: empty for a cold start, the one a previous start
// filled for a warm one. `configuration` is added to the user's configuration file.
Run runOnce(const QString &executable,
            const QStringList &arguments,
            bool stopThroughBus,
            int startSeconds,
            int idleSeconds,
            const QString &cache,
            const QByteArray &configuration = QByteArray()) {
	const qint64 startWindowMs = qint64(startSeconds) * 1000;
	PrivateSessionBus bus;
	QTemporaryDir home;
	QDir().mkpath(home.path() + "/.config/orvane");
	QFile config(home.path() + "/.config/orvane/tessaronrc");
	config.open(QIODevice::WriteOnly);
	config.write("[ui]\nauto_check_for_update_on_start=0\n" + configuration);
	config.close();

	QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
	env.insert("HOME", home.path());
	env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
	env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
	env.insert("XDG_CACHE_HOME", cache);
	env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
	QProcess program;
	program.setProcessEnvironment(env);
	program.setProcessChannelMode(QProcess::MergedChannels);
	MapWatch windows;
	QElapsedTimer clock;
	const QDateTime started = QDateTime::currentDateTime();
	clock.start();
	program.start(executable, arguments);
	Run run;
	QByteArray output;
	while (clock.elapsed() < 30000 && program.state() != QProcess::NotRunning) {
		// Short waits: the map is read between them.
		program.waitForReadyRead(1);
		if (run.mapS < 0 && windows.mapped(program.processId())) run.mapS = double(clock.nsecsElapsed()) / 1e9;
		output += program.readAll();
		if (output.contains(FirstFrame) && output.indexOf('\n', output.indexOf(FirstFrame)) > 0) {
			run.firstFrameS = double(clock.nsecsElapsed()) / 1e9;
			static const QRegularExpression size(QStringLiteral("first frame drawn \\((\\d+x\\d+)\\)"));
			run.windowSize = size.match(QString::fromUtf8(output)).captured(1);
			break;
		}
	}
	if (run.firstFrameS > 0) {
		drainUntil(program, clock, startWindowMs, &output);
		const ProcessFigures atStart = processFigures(program.processId());
		run.residentMiB = atStart.residentMiB;
		run.cpuMs = atStart.cpuMs;
		run.deferredMapped = atStart.deferredMapped;
		if (idleSeconds > 0) {
			drainUntil(program, clock, startWindowMs + qint64(idleSeconds) * 1000);
			const ProcessFigures idle = processFigures(program.processId());
			run.idleCpuMs = idle.threadsCpuMs - atStart.threadsCpuMs;
			run.idleWakeUps = idle.wakeUps - atStart.wakeUps;
		}
		readSteps(output, started, run);
	}
	QElapsedTimer quitting;
	quitting.start();
	if (stopThroughBus) {
		QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), "bench");
		connection.call(QDBusMessage::createMethodCall("org.orvane.SingleApplication", "/",
		                                               "org.tessaron.DBus.SingleApplication", "kill"));
		QDBusConnection::disconnectFromBus("bench");
	} else {
		program.terminate();
	}
	if (program.waitForFinished(10000))
		run.quitMs = double(quitting.nsecsElapsed()) / 1e6;
	else
		program.kill();
	return run;
}

template <typename Field> double medianOf(const std::vector<Run> &runs, Field field) {
	std::vector<double> values;
	for (const Run &run : runs)
		if (field(run) >= 0) values.push_back(field(run));
	return bench::median(values, -1);
}

// The runs' ratios program / reference, each run's program beside the reference that followed it.
template <typename Field>
std::vector<double> pairedRatios(const std::vector<Run> &program, const std::vector<Run> &reference, Field field) {
	std::vector<double> ratios;
	for (size_t i = 0; i < std::min(program.size(), reference.size()); ++i)
		if (field(program[i]) >= 0 && field(reference[i]) > 0)
			ratios.push_back(field(program[i]) / field(reference[i]));
	return ratios;
}

// Their median and range.
template <typename Field>
std::string pairedRatio(const std::vector<Run> &program, const std::vector<Run> &reference, Field field) {
	return bench::ratioText(pairedRatios(program, reference, field));
}

void printRun(const char *name, const char *start, int index, const Run &run, int startSeconds) {
	std::printf("run %d %s %-10s %-9s mapped %.3f s, first frame %.3f s, RSS at %d s %.1f MiB, CPU in %d s %.0f ms",
	            index, start, name, qPrintable(run.windowSize), run.mapS, run.firstFrameS, startSeconds,
	            run.residentMiB, startSeconds, run.cpuMs);
	if (run.idleCpuMs >= 0) std::printf(", idle CPU %.1f ms and %lld wake-ups", run.idleCpuMs, run.idleWakeUps);
	std::printf("\n");
	std::fflush(stdout);
}

// The runs of one kind of start, cold or warm: each round's program beside the references started right after it.
struct Series {
	std::vector<Run> program, reference, phone;
};

// Each round's memory of the program less the phone reference's: their median and range.
std::string pairedDifference(const Series &series) {
	std::vector<double> differences;
	for (size_t i = 0; i < std::min(series.program.size(), series.phone.size()); ++i)
		if (series.program[i].residentMiB >= 0 && series.phone[i].residentMiB >= 0)
			differences.push_back(series.program[i].residentMiB - series.phone[i].residentMiB);
	if (differences.empty()) return "-";
	const auto [low, high] = std::minmax_element(differences.begin(), differences.end());
	char text[80];
	if (differences.size() == 1)
		std::snprintf(text, sizeof text, "%+.1f MiB", differences.front());
	else
		std::snprintf(text, sizeof text, "%+.1f MiB (rounds %+.1f to %+.1f)", bench::median(differences), *low, *high);
	return text;
}

// The medians of the start's figures, with the ratios to the plain reference and the memory over the phone one.
// `cpuGoal`: the most processor time of the start, as a ratio to the plain window's.
void printSeries(const char *title, const Series &series, int startSeconds, double cpuGoal) {
	const auto mapField = [](const Run &r) { return r.mapS; };
	const auto frameField = [](const Run &r) { return r.firstFrameS; };
	const auto rssField = [](const Run &r) { return r.residentMiB; };
	const auto cpuField = [](const Run &r) { return r.cpuMs; };
	const double map = medianOf(series.program, mapField), mapRef = medianOf(series.reference, mapField);
	const double frame = medianOf(series.program, frameField), frameRef = medianOf(series.reference, frameField);
	const double cpu = medianOf(series.program, cpuField), cpuRef = medianOf(series.reference, cpuField);
	std::printf("\n%-26s program  reference  phone ref  (goal; paired: the median of the runs' ratios and their "
	            "range)\n",
	            title);
	std::printf("main window mapped (ms)   %8.0f   %8.0f   %8.0f   x%.2f the reference, paired %s (at most x2)\n",
	            map * 1000, mapRef * 1000, medianOf(series.phone, mapField) * 1000, map / mapRef,
	            pairedRatio(series.program, series.reference, mapField).c_str());
	std::printf("first frame (ms)          %8.0f   %8.0f   %8.0f   x%.2f the reference, paired %s (at most x2)\n",
	            frame * 1000, frameRef * 1000, medianOf(series.phone, frameField) * 1000, frame / frameRef,
	            pairedRatio(series.program, series.reference, frameField).c_str());
	std::printf("resident memory at %2d s   %8.1f   %8.1f   %8.1f   %s over the phone reference (at most +30 MiB)\n",
	            startSeconds, medianOf(series.program, rssField), medianOf(series.reference, rssField),
	            medianOf(series.phone, rssField), pairedDifference(series).c_str());
	const double cpuRatio = bench::median(pairedRatios(series.program, series.reference, cpuField), -1);
	std::printf("CPU in the first %2d s (ms)%8.0f   %8.0f   %8.0f   x%.2f the reference, paired %s (at most x%.1f: "
	            "%s)\n",
	            startSeconds, cpu, cpuRef, medianOf(series.phone, cpuField), cpu / cpuRef,
	            pairedRatio(series.program, series.reference, cpuField).c_str(), cpuGoal,
	            cpuRatio >= 0 && cpuRatio <= cpuGoal ? "met" : "not met");
}

Options parseOptions(const QStringList &arguments) {
	Options options;
	if (arguments.contains("--short")) return {1, 1, 1, 2};
	for (int i = 1; i + 1 < arguments.size(); i += 2) {
		const int value = arguments[i + 1].toInt();
		if (arguments[i] == "--runs") options.runs = std::max(1, value);
		if (arguments[i] == "--idle-runs") options.idleRuns = std::max(0, value);
		if (arguments[i] == "--idle-seconds") options.idleSeconds = std::max(1, value);
		if (arguments[i] == "--start-seconds") options.startSeconds = std::max(1, value);
	}
	options.idleRuns = std::min(options.idleRuns, options.runs);
	return options;
}
} // namespace

int main(int argc, char *argv[]) {
	QCoreApplication application(argc, argv);
	const Options options = parseOptions(application.arguments());
	std::printf("The program against the smallest Qt Quick window (reference), %d runs each in turn; idle minute of "
	            "%d s in the first %d runs\n",
	            options.runs, options.idleSeconds, options.idleRuns);
	Series cold, warm;
	std::vector<Run> phoneSmall;
	for (int i = 1; i <= options.runs; ++i) {
		const int at = options.startSeconds;
		// Each program's cache folder: empty for its cold start, then kept for the next ones.
		QTemporaryDir programCache, referenceCache, phoneCache, phoneSmallCache;
		for (const bool isWarm : {false, true}) {
			Series &series = isWarm ? warm : cold;
			const char *start = isWarm ? "warm" : "cold";
			const int idle = !isWarm && i <= options.idleRuns ? options.idleSeconds : 0;
			const auto program = [&](int idleSeconds) {
				return runOnce(QStringLiteral(ORVANE_EXECUTABLE), {"-V"}, true, at, idleSeconds, programCache.path());
			};
			const auto reference = [&](int idleSeconds) {
				return runOnce(QStringLiteral(REFERENCE_EXECUTABLE), {}, false, at, idleSeconds, referenceCache.path());
			};
			// At the size of the program's window.
			const auto phone = [&](const QString &size) {
				return runOnce(QStringLiteral(PHONE_REFERENCE_EXECUTABLE), {"--size", size}, false, at, 0,
				               phoneCache.path());
			};
			if (isWarm) {
				program(0);
				reference(0);
				phone(cold.program.back().windowSize);
			}
			series.program.push_back(program(idle));
			printRun("program", start, i, series.program.back(), at);
			series.reference.push_back(reference(idle));
			printRun("reference", start, i, series.reference.back(), at);
			series.phone.push_back(phone(series.program.back().windowSize));
			printRun("phone ref", start, i, series.phone.back(), at);
			bool drawn = series.program.back().firstFrameS >= 0 && series.reference.back().firstFrameS >= 0 &&
			             series.phone.back().firstFrameS >= 0;
			// The phone window at the plain window's size, for comparison: cold only.
			if (!isWarm) {
				phoneSmall.push_back(
				    runOnce(QStringLiteral(PHONE_REFERENCE_EXECUTABLE), {}, false, at, 0, phoneSmallCache.path()));
				printRun("phone 1024", start, i, phoneSmall.back(), at);
				drawn = drawn && phoneSmall.back().firstFrameS >= 0;
			}
			if (!drawn) {
				std::printf("run %d %s: a main window was not drawn\n", i, start);
				return 1;
			}
		}
	}

	// The program with an account registered at a registrar on the loopback, ended as the user's Quit ends it: its
	// un-registration is part of the end.
	QTemporaryDir registrarFolder;
	test::Kamailio registrar(registrarFolder.path().toStdString());
	std::vector<Run> registered;
	if (registrar.isRunning()) {
		const QByteArray account =
		    QStringLiteral("[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\n"
		                   "sip_tls_port=0\ndefault_proxy=0\n[proxy_0]\nreg_identity=sip:alice@%1\n"
		                   "reg_proxy=<%2>\nreg_sendregister=1\n[auth_info_0]\nusername=alice\n"
		                   "passwd=%3\nrealm=%1\ndomain=%1\n[sound]\nbackends=null\n")
		        .arg(QString::fromLatin1(test::Kamailio::kRealm), QString::fromStdString(registrar.uri()),
		             QString::fromStdString(test::Kamailio::password("alice")))
		        .toUtf8();
		for (int i = 1; i <= options.runs; ++i) {
			QTemporaryDir cache;
			registered.push_back(runOnce(QStringLiteral(ORVANE_EXECUTABLE), {"-V"}, true, 2, 0, cache.path(), account));
			std::printf("run %d registered: quit in %.0f ms\n", i, registered.back().quitMs);
		}
	} else {
		std::printf("the registrar did not start: no quit with a registered account\n%s\n", registrar.log().c_str());
	}

	const std::vector<Run> &program = cold.program, &reference = cold.reference;
	const double rss = medianOf(program, [](const Run &r) { return r.residentMiB; });
	const double rssPhoneSmall = medianOf(phoneSmall, [](const Run &r) { return r.residentMiB; });
	std::printf("\nThe phone reference is drawn at the program's window size (%s); at 1024x700 its memory is %.1f MiB "
	            "(%+.1f MiB from the program, cold)\n",
	            qPrintable(program.front().windowSize), rssPhoneSmall, rss - rssPhoneSmall);
	// Cold, Qt and Mesa compile the program's shaders, many more than the plain window's.
	printSeries("Medians, cold start", cold, options.startSeconds, 2.5);
	printSeries("Medians, warm start", warm, options.startSeconds, 2);
	std::printf("\nThe rest, cold start\n");
	if (options.idleRuns > 0) {
		const double idle = medianOf(program, [](const Run &r) { return r.idleCpuMs; });
		const double idleRef = medianOf(reference, [](const Run &r) { return r.idleCpuMs; });
		const double wakeUps = medianOf(program, [](const Run &r) { return double(r.idleWakeUps); });
		const double wakeUpsRef = medianOf(reference, [](const Run &r) { return double(r.idleWakeUps); });
		const double share = 100.0 * idle / (1000.0 * options.idleSeconds);
		const double shareRef = 100.0 * idleRef / (1000.0 * options.idleSeconds);
		std::printf("idle CPU over %d s (ms)    %8.1f   %8.1f   %.3f %% of a core against %.3f %% (under 0.02 %%)\n",
		            options.idleSeconds, idle, idleRef, share, shareRef);
		std::printf("idle wake-ups over %d s   %8.0f   %8.0f\n", options.idleSeconds, wakeUps, wakeUpsRef);
	}
	const auto quitField = [](const Run &r) { return r.quitMs; };
	std::printf("quit (ms)                 %8.0f   %8.0f              without an account\n",
	            medianOf(program, quitField), medianOf(reference, quitField));
	std::printf("quit, registered (ms)     %8.0f                         (at most 1500 ms)\n",
	            medianOf(registered, quitField));
	QStringList mapped;
	for (const Run &run : program)
		for (const QString &library : run.deferredMapped)
			if (!mapped.contains(library)) mapped << library;
	std::printf("libraries loaded on first use mapped at %d s: %s\n", options.startSeconds,
	            mapped.isEmpty() ? "none" : qPrintable(mapped.join(", ")));
	std::printf("\nThe program's start-up steps (median time after the start, ms)\n");
	for (const auto &[name, text] : Steps) {
		const QByteArray key = text;
		const double at = medianOf(program, [&key](const Run &r) {
			const auto found = r.stepsS.find(key);
			return found == r.stepsS.end() ? -1.0 : found->second;
		});
		if (at < 0)
			std::printf("  %-24s      -\n", name);
		else
			std::printf("  %-24s %6.0f\n", name, at * 1000);
	}
	return 0;
}
