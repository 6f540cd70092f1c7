// The application in a call: the real program (its App, engine thread and windows, started as the view tests start it)
// with a file as microphone (talk spurts of a voice-like sound, 48 kHz mono) and its speaker into files. First, its
// first call (from a second phone, an engine core in a process of its own) and the resident memory it leaves once the
// program has settled (its heap trimmed twice). Then, per codec (G.711, Opus), established calls of 30 s from a baresip
// (the far end, not counted) to the program, answered with its call window shown, in rounds that alternate with the
// same call to a baresip in the program's place (the same file as microphone, aufile; its speaker into a file,
// sndfile): the processor time per second of call of the whole program, of the engine's threads and of the interface's,
// each beside baresip's whole process and the ratio (medians over the rounds, of the paired ratios too), each thread's
// share, and the frames each window drew per second. Then, after a call from the second phone, the wake-ups per second
// of the process in the 30 s after the hang-up and in the 30 s after those, beside the same figure in the 30 s after
// the start, and the resident memory over more calls. Run by hand under a display: bench/call/bench_call_app [baresip]
// [--short] ("baresip": the comparison only; --short: one round, calls of 2 s, one more call, spans of 2 s).

#include <QGuiApplication>
#include <QQuickWindow>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <tessaron/tessaron.hh>

#include "common/against-baresip.hh"
#include "common/median.hh"
#include "common/memory-breakdown.hh"
#include "common/process-clock.hh"
#include "common/process-memory.hh"
#include "common/process-wakeups.hh"
#include "common/program-calls.hh"
#include "common/program.hh"
#include "common/second-phone.hh"
#include "common/short-mode.hh"
#include "common/soak-reference.hh"
#include "harness.hh"
#include "ports.hh"

namespace {
using bench::answer;
using bench::Clock;
using bench::cpuSeconds;
using bench::hangUp;
using bench::idleFor;
using bench::since;
using bench::Spend;
using bench::waitFor;
// How long and how often each part measures.
struct Lengths {
	int callSeconds;
	int rounds;
	int afterSeconds;
	int settleSeconds;
	int moreCalls;
	int shortCallSeconds;
	// Past the heap trimmer's second pass after the last activity.
	int trimmedSeconds;
};
constexpr Lengths Full{30, 3, 30, 10, 5, 5, 35};
// One round, a second call, each span a few seconds.
constexpr Lengths Short{2, 1, 2, 1, 1, 1, 4};
// The run's, set once at the start.
Lengths lengths = Full;
// The goal of the first call, over the reference's second window opened once.
constexpr double FirstCallOverReferenceMiB = 3;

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

// The frames each shown window draws while it is counted.
class FrameCounter {
public:
	explicit FrameCounter(App &app) : mStart(Clock::now()) {
		// A window's parts drawn by windows of their own laid over it (the call's duration) apart from it.
		for (QWindow *window : QGuiApplication::allWindows()) {
			auto quick = qobject_cast<QQuickWindow *>(window);
			if (!quick || !quick->isVisible()) continue;
			const QWindow *top = window->parent() ? window->parent() : window;
			const std::string name = std::string(top == app.getMainWindow() ? "main window" : "call window") +
			                         (window->parent() ? "'s patch" : "");
			mConnections << QObject::connect(quick, &QQuickWindow::frameSwapped, [this, name] { ++mFrames[name]; });
			mFrames[name];
		}
	}
	~FrameCounter() {
		for (const auto &connection : mConnections)
			QObject::disconnect(connection);
	}
	// Frames per second by window so far.
	std::map<std::string, double> rates() const {
		std::map<std::string, double> rates;
		for (const auto &[name, frames] : mFrames)
			rates[name] = frames / since(mStart);
		return rates;
	}

private:
	std::map<std::string, int> mFrames;
	QList<QMetaObject::Connection> mConnections;
	Clock::time_point mStart;
};

void printFrames(const std::map<std::string, double> &rates, const char *when) {
	for (const auto &[name, rate] : rates)
		std::printf("  frames drawn by the %s %s: %.2f per second\n", name.c_str(), when, rate);
}

// The program's engine thread: the core's loop and the objects of the engine's side.
bool isProgramEngineThread(const std::string &name) {
	return name == "Thread";
}
bool isInterfaceThread(const std::string &name) {
	return !bench::isEngineThread(name) && !isProgramEngineThread(name);
}

// One established call of the run's length from the far baresip to the program, answered with its call window shown:
// the process's spend and the frames each window drew per second; none when the call did not come up.
std::optional<Spend>
programCall(App &app, test::Baresip &far, const std::string &address, std::map<std::string, double> &frames) {
	const auto call = answer(app, [&] { far.command("dial", address); });
	if (!call) return std::nullopt;
	// The call window opened and drew its first frames.
	idleFor(2000);
	const FrameCounter counter(app);
	const Spend spend = bench::spendOf("self", [] { idleFor(lengths.callSeconds * 1000); });
	frames = counter.rates();
	if (!hangUp(app, call)) return std::nullopt;
	return spend;
}

// The program (at `address`) and a baresip in its place, in turns, in calls from a far baresip in `codec`.
void againstBaresip(App &app,
                    const std::string &address,
                    const bench::Speech &microphone,
                    const char *what,
                    const char *codec,
                    const std::vector<std::string> &modules) {
	bench::FarBaresip far(codec, modules);
	std::printf("%s\n", what);
	if (!far.far().isRunning()) {
		std::printf("  the far baresip did not start:\n%s\n", far.far().log().c_str());
		return;
	}
	std::vector<Spend> program, baresip;
	std::map<std::string, std::vector<double>> frames;
	for (int round = 0; round < lengths.rounds; ++round) {
		std::map<std::string, double> roundFrames;
		const std::function<std::optional<Spend>()> phones[] = {
		    [&] { return programCall(app, far.far(), address, roundFrames); },
		    [&] { return bench::baresipCall(far, microphone.path(), lengths.callSeconds, bench::Dialer::Far); },
		};
		const char *names[] = {"program", "baresip"};
		// The order turns, so that a machine getting busier favours neither.
		std::optional<Spend> spend[2];
		for (int i = 0; i < 2; ++i) {
			const int which = (i + round) % 2;
			spend[which] = phones[which]();
			if (!spend[which] || spend[which]->whole <= 0)
				std::printf("  round %d: the call of the %s did not come up\n%s\n", round + 1, names[which],
				            far.far().log().c_str());
		}
		if (!spend[0] || !spend[1] || spend[0]->whole <= 0 || spend[1]->whole <= 0) continue;
		program.push_back(*spend[0]);
		baresip.push_back(*spend[1]);
		for (const auto &[name, rate] : roundFrames)
			frames[name].push_back(rate);
	}
	if (program.empty()) return;
	bench::printBeside(
	    "whole program", program, [](const Spend &spend) { return spend.whole; }, baresip, "within x1.5");
	bench::printBeside("the engine's threads (tsr-...)", program, bench::engineThreads, baresip, "within x1.0");
	bench::printBeside(
	    "the program's engine thread (Thread)", program,
	    [](const Spend &spend) { return spend.of(isProgramEngineThread); }, baresip);
	bench::printBeside(
	    "the interface's threads (every other)", program,
	    [](const Spend &spend) { return spend.of(isInterfaceThread); }, baresip);
	bench::printRatios(program, baresip);
	bench::printThreads("by thread, the program (medians)", program);
	bench::printThreads("by thread, baresip (medians)", baresip);
	for (const auto &[name, rates] : frames)
		std::printf("  frames drawn by the %s in the call: %.2f per second (median)\n", name.c_str(),
		            bench::median(rates));
}

// A call of `shortCallSeconds` from the second phone, answered and hung up; false when it did not start or end.
bool callFromPhone(App &app, bench::SecondPhone &phone, const std::string &address) {
	auto call = answer(app, phone, address);
	if (!call) return false;
	idleFor(lengths.shortCallSeconds * 1000);
	return hangUp(app, call);
}

// The program's first call, from the second phone: the memory it leaves once the program has settled again, beside
// what the first opening of the reference's second window leaves, measured in the same minutes.
int firstCall(App &app, bench::SecondPhone &phone, const std::string &address) {
	bench::SoakReference reference({QStringLiteral("--first-opening")});
	const double before = bench::residentMiB();
	const bench::Breakdown memoryBefore = bench::breakdown();
	if (!callFromPhone(app, phone, address)) {
		std::printf("the first call did not start or end\n");
		return 1;
	}
	idleFor(lengths.trimmedSeconds * 1000);
	const double after = bench::residentMiB();
	const auto opening = reference.samples(bench::FirstOpeningLimitSeconds);
	if (opening.size() < 2) {
		std::printf("%s\n", qPrintable(reference.error()));
		return 1;
	}
	const double referenceGrown = opening.back().residentMiB - opening.front().residentMiB;
	std::printf("The program's first call (%d s, from a second phone): resident memory %.1f MiB before, %.1f MiB %d s "
	            "after it (%+.1f); the reference's second window, first opened: %+.1f (goal: within %+.0f of it: "
	            "%s)\n",
	            lengths.shortCallSeconds, before, after, lengths.trimmedSeconds, after - before, referenceGrown,
	            FirstCallOverReferenceMiB,
	            after - before <= referenceGrown + FirstCallOverReferenceMiB ? "met" : "not met");
	std::printf("  before it:\n");
	bench::printBreakdown(memoryBefore);
	std::printf("  after it:\n");
	bench::printBreakdown(bench::breakdown());
	return 0;
}

// A call from the second phone, then what is left running after it, and the memory over more calls.
int afterCalls(App &app, bench::SecondPhone &phone, const std::string &address, const Span &afterStart) {
	const double memoryBefore = bench::residentMiB();
	std::printf("A call of %d s from a second phone (%s), answered\n", lengths.shortCallSeconds,
	            phone.address().c_str());
	if (!callFromPhone(app, phone, address)) {
		std::printf("  the call did not start or end\n");
		return 1;
	}
	Span afterCall;
	{
		FrameCounter frames(app);
		afterCall = measure([] { idleFor(lengths.afterSeconds * 1000); });
		printFrames(frames.rates(), "after the hang-up");
	}
	// Once the call's objects are gone: what is left running.
	const Span later = measure([] { idleFor(lengths.afterSeconds * 1000); });
	std::printf("  wake-ups in the %d s after the hang-up: %.1f per second, %.3f %% of one core; in the %d s after "
	            "those: %.1f per second, %.3f %% (after the start: %.1f per second, %.3f %%; goal: under 1 per "
	            "second)\n",
	            lengths.afterSeconds, afterCall.wakeUpRate, afterCall.cpuRate * 100, lengths.afterSeconds,
	            later.wakeUpRate, later.cpuRate * 100, afterStart.wakeUpRate, afterStart.cpuRate * 100);
	std::printf("  after the hang-up,");
	bench::printThreadWakeUps(afterCall.threadsBefore, afterCall.threadsAfter, afterCall.wakeUps);
	std::printf("  in the %d s after those,", lengths.afterSeconds);
	bench::printThreadWakeUps(later.threadsBefore, later.threadsAfter, later.wakeUps);
	const double memoryAfterOne = bench::residentMiB();
	for (int i = 0; i < lengths.moreCalls; ++i) {
		if (!callFromPhone(app, phone, address)) {
			std::printf("  call %d did not start or end\n", i + 2);
			return 1;
		}
	}
	idleFor(lengths.settleSeconds * 1000);
	const double memoryAfter = bench::residentMiB();
	std::printf("  resident memory: %.1f MiB before the call, %.1f MiB after it (%+.1f), %.1f MiB after %d "
	            "more (%+.1f per call)\n",
	            memoryBefore, memoryAfterOne, memoryAfterOne - memoryBefore, memoryAfter, lengths.moreCalls,
	            (memoryAfter - memoryAfterOne) / lengths.moreCalls);
	return 0;
}
} // namespace

int main(int argc, char *argv[]) {
	// Each figure as soon as it is measured, also into a pipe.
	std::setvbuf(stdout, nullptr, _IOLBF, 0);
	if (bench::shortMode(argc, argv)) lengths = Short;
	// The program's own process-wide settings (its main()).
	App::prepareProcess();
	// The second phone is a process of its own, forked before any thread starts.
	const auto phone = bench::SecondPhone::start();
	if (!phone) {
		std::printf("the second phone did not start\n");
		return 1;
	}
	const bench::Speech microphone(lengths.callSeconds);
	const test::TempDir speaker;
	bench::Program program(argv[0], QString(), test::freePort(),
	                       QString::fromStdString(bench::fileSound(microphone.path(), speaker.path())));
	App *app = program.app.get();
	if (!waitFor([&] { return app->getMainWindow() && app->getCoreStarted(); })) {
		std::printf("the application did not start\n");
		return 1;
	}
	const auto renderer = app->getMainWindow()->rendererInterface();
	std::printf("The application (%s scene graph), a file as microphone and its speaker into files\n",
	            renderer && renderer->graphicsApi() == QSGRendererInterface::Software ? "software" : "OpenGL");
	idleFor(lengths.settleSeconds * 1000);
	const Span afterStart = measure([] { idleFor(lengths.afterSeconds * 1000); });
	// "bench_call_app baresip": the comparison only.
	const bool comparisonOnly = argc > 1 && std::string(argv[1]) == "baresip";
	if (!comparisonOnly)
		if (const int failed = firstCall(*app, *phone, program.address())) return failed;
	std::printf("Established calls of %d s from a baresip (the far end, not counted) to the program on loopback, %d "
	            "rounds, and in its place a baresip with the same file as microphone (aufile), its speaker into a "
	            "file (sndfile) and a bridge (aubridge)\n",
	            lengths.callSeconds, lengths.rounds);
	againstBaresip(*app, program.address(), microphone, "G.711 (PCMU)", "pcmu", {});
	againstBaresip(*app, program.address(), microphone, "Opus", "opus/48000/2", {"opus"});
	if (comparisonOnly) return 0;
	if (const int failed = afterCalls(*app, *phone, program.address(), afterStart)) return failed;
	return 0;
}
