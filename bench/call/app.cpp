// The application in a call: the real program (its App, engine thread and windows, started as the view tests start
// it) answers a call from a second phone (an engine core in a process of its own) on loopback and keeps it for 30 s
// with its call window shown. Prints the processor time per second of call and the frames each window drew per
// second, beside the reference measured first in the same run: a bare engine core of this process answering the same
// call. Then the wake-ups per second of the process in the 30 s after the hang-up and in the 30 s after those, beside
// the same figure in the 30 s after the start, and the resident memory over more calls. Run by hand under a display:
// bench/call/bench_call_app. Sound devices: none on either side (the null backend).

#include <QGuiApplication>
#include <QQuickWindow>
#include <cstdio>
#include <map>

#include <tessaron/tessaron.hh>

#include "common/answering-core.hh"
#include "common/process-clock.hh"
#include "common/process-memory.hh"
#include "common/process-wakeups.hh"
#include "common/program-calls.hh"
#include "common/program.hh"
#include "common/second-phone.hh"
#include "ports.hh"

namespace {
using bench::answer;
using bench::Clock;
using bench::cpuSeconds;
using bench::hangUp;
using bench::idleFor;
using bench::since;
using bench::waitFor;
constexpr int CallSeconds = 30;
constexpr int AfterSeconds = 30;
constexpr int SettleSeconds = 10;
constexpr int MoreCalls = 5;
constexpr int ShortCallSeconds = 5;

// The process's processor time and wake-ups over a span.
struct Span {
	double cpuRate = 0, wakeUpRate = 0;
	long wakeUps = 0;
	bench::ThreadSwitches threadsBefore, threadsAfter;
};
template <class Wait> Span measure(Wait &&wait) {
	Span span;
	span.threadsBefore = bench::threadSwitches();
	const double cpu = cpuSeconds();
	const long switches = bench::contextSwitches();
	const auto start = Clock::now();
	wait();
	const double seconds = since(start);
	span.wakeUps = bench::contextSwitches() - switches;
	span.cpuRate = (cpuSeconds() - cpu) / seconds;
	span.wakeUpRate = double(span.wakeUps) / seconds;
	span.threadsAfter = bench::threadSwitches();
	return span;
}

// The reference: a bare engine core of this process, turned by this thread, answering the phone's call.
double engineAlone(bench::SecondPhone &phone) {
	bench::AnsweringCore core;
	if (!core.answer(phone)) return -1;
	return measure([&] { core.turnFor(CallSeconds); }).cpuRate;
}

// The frames each shown window draws while it is counted.
class FrameCounter {
public:
	explicit FrameCounter(App &app) {
		for (QWindow *window : QGuiApplication::topLevelWindows()) {
			auto quick = qobject_cast<QQuickWindow *>(window);
			if (!quick || !quick->isVisible()) continue;
			const QString name = quick == app.getMainWindow() ? "main window" : "call window";
			mConnections << QObject::connect(quick, &QQuickWindow::frameSwapped, [this, name] { ++mFrames[name]; });
			mFrames[name];
		}
	}
	~FrameCounter() {
		for (const auto &connection : mConnections)
			QObject::disconnect(connection);
	}
	void print(double seconds, const char *when) const {
		for (const auto &[name, frames] : mFrames)
			std::printf("  frames drawn by the %s %s: %.2f per second\n", qPrintable(name), when, frames / seconds);
	}

private:
	std::map<QString, int> mFrames;
	QList<QMetaObject::Connection> mConnections;
};

int inApplication(bench::SecondPhone &phone, double engineRate, char *name) {
	bench::Program program(name);
	App *app = program.app.get();
	if (!waitFor([&] { return app->getMainWindow() && app->getCoreStarted(); })) {
		std::printf("the application did not start\n");
		return 1;
	}
	const auto renderer = app->getMainWindow()->rendererInterface();
	std::printf("the application (%s scene graph)\n",
	            renderer && renderer->graphicsApi() == QSGRendererInterface::Software ? "software" : "OpenGL");
	idleFor(SettleSeconds * 1000);
	const Span afterStart = measure([] { idleFor(AfterSeconds * 1000); });
	const double memoryBefore = bench::residentMiB();

	auto running = answer(*app, phone, program.address());
	if (!running) {
		std::printf("  the call did not start\n");
		return 1;
	}
	// The call window opened and drew its first frames.
	idleFor(2000);
	Span inCall;
	{
		FrameCounter frames(*app);
		const auto start = Clock::now();
		inCall = measure([] { idleFor(CallSeconds * 1000); });
		frames.print(since(start), "in the call");
	}
	std::printf("  CPU in the call: %.2f %% of one core (reference, a bare engine core in the same call: %.2f %%; "
	            "goal: within %.2f %%)\n",
	            inCall.cpuRate * 100, engineRate * 100, (2 * engineRate + 0.005) * 100);
	if (!hangUp(*app, running)) {
		std::printf("  the call did not end\n");
		return 1;
	}
	running.clear();
	Span afterCall;
	{
		FrameCounter frames(*app);
		const auto start = Clock::now();
		afterCall = measure([] { idleFor(AfterSeconds * 1000); });
		frames.print(since(start), "after the hang-up");
	}
	// Once the call's objects are gone: what is left running.
	const Span later = measure([] { idleFor(AfterSeconds * 1000); });
	std::printf("  wake-ups in the %d s after the hang-up: %.1f per second, %.3f %% of one core; in the %d s after "
	            "those: %.1f per second, %.3f %% (after the start: %.1f per second, %.3f %%; goal: under 1 per "
	            "second)\n",
	            AfterSeconds, afterCall.wakeUpRate, afterCall.cpuRate * 100, AfterSeconds, later.wakeUpRate,
	            later.cpuRate * 100, afterStart.wakeUpRate, afterStart.cpuRate * 100);
	std::printf("  after the hang-up,");
	bench::printThreadWakeUps(afterCall.threadsBefore, afterCall.threadsAfter, afterCall.wakeUps);
	std::printf("  in the %d s after those,", AfterSeconds);
	bench::printThreadWakeUps(later.threadsBefore, later.threadsAfter, later.wakeUps);
	const double memoryAfterOne = bench::residentMiB();
	for (int i = 0; i < MoreCalls; ++i) {
		auto shortCall = answer(*app, phone, program.address());
		if (!shortCall) {
			std::printf("  call %d did not start\n", i + 2);
			return 1;
		}
		idleFor(ShortCallSeconds * 1000);
		if (!hangUp(*app, shortCall)) {
			std::printf("  call %d did not end\n", i + 2);
			return 1;
		}
	}
	idleFor(SettleSeconds * 1000);
	const double memoryAfter = bench::residentMiB();
	std::printf("  resident memory: %.1f MiB before the first call, %.1f MiB after it (%+.1f), %.1f MiB after %d "
	            "more (%+.1f per call)\n",
	            memoryBefore, memoryAfterOne, memoryAfterOne - memoryBefore, memoryAfter, MoreCalls,
	            (memoryAfter - memoryAfterOne) / MoreCalls);
	return 0;
}
} // namespace

int main(int, char *argv[]) {
	// Each figure as soon as it is measured, also into a pipe.
	std::setvbuf(stdout, nullptr, _IOLBF, 0);
	// The program's own process-wide settings (its main()).
	App::prepareProcess();
	// The second phone is a process of its own, forked before any thread starts.
	const auto phone = bench::SecondPhone::start();
	if (!phone) {
		std::printf("the second phone did not start\n");
		return 1;
	}
	std::printf("A call of %d s from a second phone (%s) on loopback, no sound devices\n", CallSeconds,
	            phone->address().c_str());
	const double engineRate = engineAlone(*phone);
	if (engineRate < 0) {
		std::printf("the reference call did not start\n");
		return 1;
	}
	std::printf("  reference, a bare engine core answering it: %.2f %% of one core\n", engineRate * 100);
	return inApplication(*phone, engineRate, argv[0]);
}
