// A frame of the call window in an established audio call from the second phone: the processor time a frame costs
// the threads that draw it (the GUI thread, the render thread, the software rasteriser's threads), over frames drawn
// back to back, beside the same window with its content hidden (what clearing and showing the window costs), in
// alternating rounds; then the interface's time per second over the duration's ticks (drawn by a window of the
// duration's own, the call window's patch, while nothing lies over it: the call window draws nothing then). Run by
// hand under a display, on two cores: bench/call/bench_call_frame [--short] (--short: one round of 20 frames, 2 s of
// ticks).

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/event-loop.hh"
#include "common/median.hh"
#include "common/process-clock.hh"
#include "common/program-calls.hh"
#include "common/program.hh"
#include "common/second-phone.hh"
#include "common/short-mode.hh"

namespace {
using namespace bench;
// How much each part measures.
struct Lengths {
	int frames;
	int rounds;
	int tickSeconds;
};
constexpr Lengths Full{200, 5, 30};
constexpr Lengths Short{20, 1, 2};

// The threads that draw, by group; the engine's and every other thread are left out.
std::string group(const std::string &name) {
	if (name.rfind("llvmpipe", 0) == 0) return "rasteriser";
	if (name.rfind("QSGRender", 0) == 0) return "render thread";
	if (name.rfind("tsr-", 0) == 0 || name == "Thread") return "";
	return "GUI and others";
}

// The time on a processor of this process's threads by group, to the nanosecond (each thread's schedstat).
std::map<std::string, double> groupSeconds() {
	std::map<std::string, double> seconds;
	std::error_code error;
	for (const auto &task : std::filesystem::directory_iterator("/proc/self/task", error)) {
		std::ifstream comm(task.path() / "comm"), stat(task.path() / "schedstat");
		std::string name;
		long long ns = 0;
		if (std::getline(comm, name) && stat >> ns && !group(name).empty()) seconds[group(name)] += ns / 1e9;
	}
	return seconds;
}

// Milliseconds a frame by group, and in all.
using Cost = std::map<std::string, double>;
template <class Draw> Cost costOf(Draw &&draw) {
	auto before = groupSeconds();
	const int frames = draw();
	Cost cost;
	for (const auto &[name, seconds] : groupSeconds())
		cost[name] = (seconds - before[name]) * 1000 / frames;
	return cost;
}

double sum(const Cost &cost) {
	double all = 0;
	for (const auto &[name, ms] : cost)
		all += ms;
	return all;
}

void printCost(const char *what, const std::vector<Cost> &rounds) {
	std::vector<double> all;
	for (const auto &cost : rounds)
		all.push_back(sum(cost));
	std::printf("  %-36s %5.2f ms (", what, median(all));
	for (const auto &[name, ignored] : rounds.front()) {
		std::vector<double> values;
		for (const auto &cost : rounds)
			values.push_back(cost.count(name) ? cost.at(name) : 0);
		std::printf("%s%s %.2f", name == rounds.front().begin()->first ? "" : ", ", name.c_str(), median(values));
	}
	std::printf(")\n");
}
} // namespace

int main(int argc, char *argv[]) {
	std::setvbuf(stdout, nullptr, _IOLBF, 0);
	const Lengths lengths = shortMode(argc, argv) ? Short : Full;
	App::prepareProcess();
	const auto phone = SecondPhone::start();
	if (!phone) {
		std::printf("the second phone did not start\n");
		return 1;
	}
	Program program(argv[0]);
	App *app = program.app.get();
	if (!waitFor([&] { return app->getMainWindow() && app->getCoreStarted(); })) {
		std::printf("the application did not start\n");
		return 1;
	}
	const auto call = answer(*app, *phone, program.address());
	if (!call) {
		std::printf("the call did not come up\n");
		return 1;
	}
	// The call window opened and drew its first frames.
	idleFor(3000);
	QQuickWindow *window = nullptr;
	for (QWindow *shown : QGuiApplication::topLevelWindows())
		if (auto quick = qobject_cast<QQuickWindow *>(shown);
		    quick && quick->isVisible() && quick != app->getMainWindow())
			window = quick;
	if (!window) {
		std::printf("the call window did not show\n");
		return 1;
	}
	int frames = 0;
	QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++frames; });
	// Frames back to back: each one swapped asks for the next.
	const auto backToBack = [&] {
		const auto next = QObject::connect(window, &QQuickWindow::frameSwapped, window, &QQuickWindow::update);
		frames = 0;
		window->update();
		waitFor([&] { return frames >= lengths.frames; }, 20);
		QObject::disconnect(next);
		idleFor(500);
		return frames;
	};
	std::printf("The call window (%dx%d) in an audio call, frames drawn back to back, medians of %d rounds of %d "
	            "frames, processor time a frame\n",
	            window->width(), window->height(), lengths.rounds, lengths.frames);
	std::vector<Cost> shown, empty;
	for (int round = 0; round < lengths.rounds; ++round) {
		shown.push_back(costOf(backToBack));
		window->contentItem()->setVisible(false);
		idleFor(500);
		empty.push_back(costOf(backToBack));
		window->contentItem()->setVisible(true);
		idleFor(500);
	}
	printCost("the call window", shown);
	printCost("the window with its content hidden", empty);
	std::printf("Over %d s of the call, the duration ticking\n", lengths.tickSeconds);
	// The window's parts drawn by windows of their own laid over it (the duration).
	int patchFrames = 0;
	for (QWindow *part : QGuiApplication::allWindows())
		if (auto quick = qobject_cast<QQuickWindow *>(part); quick && part->parent() == window && part->isVisible())
			QObject::connect(quick, &QQuickWindow::frameSwapped, [&] { ++patchFrames; });
	const Cost ticks = costOf([&] {
		frames = 0;
		patchFrames = 0;
		idleFor(lengths.tickSeconds * 1000);
		return lengths.tickSeconds;
	});
	std::printf("  %d frames of the window, %d of its patches, processor time a second: %.2f ms (", frames, patchFrames,
	            sum(ticks));
	for (const auto &[name, ms] : ticks)
		std::printf("%s%s %.2f", name == ticks.begin()->first ? "" : ", ", name.c_str(), ms);
	std::printf(")\n");
	return hangUp(*app, call) ? 0 : 1;
}
