// The application in a video call: the real program (its App, engine thread and windows, started as the view tests
// start it) answers a video call from a second phone (an engine core in a process of its own) on loopback, both
// filming the test pattern (640x480, 25 frames a second), and keeps it with its call window shown. Prints the
// processor time per second of call, split into the engine (its threads) and the drawing (every other thread: the
// interface's, the scene graph's, the rasteriser's), and the frames the call window drew per second. Beside it, in
// the same run: a bare engine core of this process in the same call, its pictures and its preview's handed to sinks
// as the video items' are (the engine's own share), and a plain Qt Quick window of the call window's size that shows
// two 640x480 pictures at 25 frames a second, half a frame apart, where the call window shows its two, through the
// program's video item (its drawing and its frames per second). Calls and reference windows alternate over rounds;
// the medians are compared. Run by hand under a display: bench/video/bench_video_app [--short] (--short: one round
// of 2 s).
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <tessaron/tessaron.hh>

#include "common/answering-core.hh"
#include "common/median.hh"
#include "common/process-clock.hh"
#include "common/program-calls.hh"
#include "common/program.hh"
#include "common/second-phone.hh"
#include "common/short-mode.hh"
#include "core/camera/CameraFrames.hpp"
#include "core/camera/CameraGui.hpp"
#include "model/call/CallModel.hpp"
#include "ports.hh"

namespace {
using bench::Clock;
using bench::idleFor;
using bench::since;
using bench::waitFor;
// How long and how often each part measures.
struct Lengths {
	int rounds;
	int measureSeconds;
	int settleSeconds;
};
constexpr Lengths Full{3, 15, 3};
constexpr Lengths Short{1, 2, 1};
// The run's, set once at the start.
Lengths lengths = Full;
constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;
constexpr int PictureMs = 40;

// Processor time per second of the threads a filter takes, over a span.
class ThreadClock {
public:
	ThreadClock() : mBefore(bench::threadCpuSeconds()), mStart(Clock::now()) {}
	template <class Take> double rate(Take &&take) const {
		double total = 0;
		for (const auto &[name, rate] : byName(take))
			total += rate;
		return total;
	}
	// The busiest of the threads taken, by name, with their processor time per second, as "name 12.3 %, ...".
	template <class Take> std::string busiest(Take &&take, size_t count = 4) const {
		std::vector<std::pair<double, std::string>> sorted;
		for (const auto &[name, rate] : byName(take))
			sorted.push_back({rate, name});
		std::sort(sorted.rbegin(), sorted.rend());
		std::string text;
		for (size_t i = 0; i < std::min(count, sorted.size()); ++i) {
			char share[64];
			std::snprintf(share, sizeof share, "%s%s %.1f %%", i ? ", " : "", sorted[i].second.c_str(),
			              sorted[i].first * 100);
			text += share;
		}
		return text;
	}

private:
	template <class Take> std::map<std::string, double> byName(Take &&take) const {
		const auto after = bench::threadCpuSeconds();
		const double seconds = since(mStart);
		std::map<std::string, double> rates;
		for (const auto &[tid, thread] : after) {
			if (!take(tid, thread.name)) continue;
			const auto earlier = mBefore.find(tid);
			rates[thread.name] += (thread.seconds - (earlier == mBefore.end() ? 0 : earlier->second.seconds)) / seconds;
		}
		return rates;
	}

	bench::ThreadTimes mBefore;
	Clock::time_point mStart;
};

bool isEngineThread(const std::string &name) {
	return name.rfind("tsr-", 0) == 0;
}

// The reference of the engine's share: a bare engine core of this process, turned by this thread, answering the
// phone's video call with its camera; the peer's pictures and its preview go to sinks of the video items' kind.
double engineAlone(bench::SecondPhone &phone) {
	// The sinks outlive the core.
	CameraFrames peer, preview;
	bench::AnsweringCore answering(true);
	if (!answering.answer(phone)) return -1;
	auto &core = answering.core();
	core.enableVideoPreview(true);
	core.setNativePreviewWindowId(static_cast<tessaron::VideoSink *>(&preview));
	core.getCurrentCall()->setNativeVideoWindowId(static_cast<tessaron::VideoSink *>(&peer));
	answering.turnFor(lengths.settleSeconds);
	const double cpu = bench::cpuSeconds();
	const auto start = Clock::now();
	answering.turnFor(lengths.measureSeconds);
	return (bench::cpuSeconds() - cpu) / since(start);
}

QQuickItem *findItem(QQuickItem *item, const QString &name) {
	if (!item || item->objectName() == name) return item;
	for (QQuickItem *child : item->childItems())
		if (QQuickItem *found = findItem(child, name)) return found;
	return nullptr;
}

QQuickWindow *callWindow(App &app) {
	for (QWindow *window : QGuiApplication::topLevelWindows()) {
		auto quick = qobject_cast<QQuickWindow *>(window);
		if (quick && quick->isVisible() && quick != app.getMainWindow()) return quick;
	}
	return nullptr;
}

// Frames a window drew since the counter was made.
class FrameCounter {
public:
	explicit FrameCounter(QQuickWindow *window) :
	    mConnection(QObject::connect(window, &QQuickWindow::frameSwapped, [this] { ++mFrames; })) {}
	~FrameCounter() {
		QObject::disconnect(mConnection);
	}
	int frames() const {
		return mFrames;
	}

private:
	std::atomic<int> mFrames{0};
	QMetaObject::Connection mConnection;
};

struct Figures {
	double engine = 0, drawing = 0, frames = 0;
	std::string drawingThreads;
};

struct CallFigures : Figures {
	double fasterStream = 0;
	QSize windowSize;
	QRectF peerTile, previewTile;
};

// One call: the figures while the call window shows both pictures; nothing when the call or its pictures did not
// come.
std::optional<CallFigures> inCall(App &app, bench::SecondPhone &phone, const std::string &address, long engineTid) {
	auto call = bench::answer(app, phone, address, 100, true);
	if (!call) return std::nullopt;
	QQuickWindow *window = nullptr;
	QQuickItem *peer = nullptr, *preview = nullptr;
	const auto shown = [](QQuickItem *tile) { return tile && tile->property("pictureShown").toBool(); };
	if (!waitFor([&] {
		    window = callWindow(app);
		    peer = window ? findItem(window->contentItem(), "activeSpeakerSticker") : nullptr;
		    preview = window ? findItem(window->contentItem(), "localPreview") : nullptr;
		    return shown(peer) && shown(preview);
	    })) {
		bench::hangUp(app, call);
		return std::nullopt;
	}
	idleFor(lengths.settleSeconds * 1000);
	CallFigures figures;
	figures.windowSize = window->size();
	figures.peerTile = peer->mapRectToScene(peer->boundingRect());
	figures.previewTile = preview->mapRectToScene(preview->boundingRect());
	{
		const FrameCounter frames(window);
		const ThreadClock clock;
		const auto start = Clock::now();
		idleFor(lengths.measureSeconds * 1000);
		const double seconds = since(start);
		figures.frames = frames.frames() / seconds;
		figures.engine =
		    clock.rate([&](long tid, const std::string &name) { return tid == engineTid || isEngineThread(name); });
		const auto drawing = [&](long tid, const std::string &name) {
			return tid != engineTid && !isEngineThread(name);
		};
		figures.drawing = clock.rate(drawing);
		figures.drawingThreads = clock.busiest(drawing);
	}
	App::postModelBlock([&] {
		const auto params = call->getModel()->getMonitor()->getCurrentParams();
		figures.fasterStream = std::max(params->getSentFramerate(), params->getReceivedFramerate());
	});
	if (!bench::hangUp(app, call)) return std::nullopt;
	// The window closes itself a moment after the call.
	waitFor([&] { return !callWindow(app); });
	return figures;
}

// Two pictures a frame, half a frame apart, into two sinks, from a thread of its own until stopped.
class PictureFeeder {
public:
	PictureFeeder(tessaron::VideoSink &first, tessaron::VideoSink &second) :
	    mThread([this, &first, &second] { feed(first, second); }) {}
	~PictureFeeder() {
		mStop = true;
		mThread.join();
	}
	static constexpr const char *ThreadName = "bench-pictures";

private:
	void feed(tessaron::VideoSink &first, tessaron::VideoSink &second) {
		pthread_setname_np(pthread_self(), ThreadName);
		std::vector<uint8_t> y(PictureWidth * PictureHeight), u(y.size() / 4, 90), v(y.size() / 4, 160);
		tessaron::VideoFrame frame;
		frame.width = PictureWidth;
		frame.height = PictureHeight;
		frame.planes[0] = y.data();
		frame.planes[1] = u.data();
		frame.planes[2] = v.data();
		frame.strides[0] = PictureWidth;
		frame.strides[1] = frame.strides[2] = PictureWidth / 2;
		const auto start = Clock::now();
		for (int n = 0; !mStop; ++n) {
			// Bars of grey, and a band that moves down a line a frame.
			for (int row = 0; row < PictureHeight; ++row)
				for (int column = 0; column < PictureWidth; ++column)
					y[row * PictureWidth + column] = row == n % PictureHeight ? 235 : uint8_t(16 + column / 80 * 30);
			for (auto *sink : {&first, &second}) {
				const int half = sink == &first ? 0 : PictureMs / 2;
				std::this_thread::sleep_until(start + std::chrono::milliseconds(n * PictureMs + half));
				sink->onVideoFrame(frame);
			}
		}
	}

	std::atomic<bool> mStop{false};
	std::thread mThread;
};

// The reference window: the call window's size, its two pictures where the call window showed them.
std::optional<Figures> referenceWindow(App &app, const CallFigures &call, long engineTid) {
	const auto rect = [](const QRectF &r) {
		return QString("x: %1; y: %2; width: %3; height: %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
	};
	QQmlComponent component(app.getEngine());
	component.setData(QString("import QtQuick\nimport Tessaron\nWindow {\n color: 'white'\n"
	                          " CameraGui { objectName: 'first'; %1 }\n CameraGui { objectName: 'second'; %2 }\n}\n")
	                      .arg(rect(call.peerTile), rect(call.previewTile))
	                      .toUtf8(),
	                  QUrl());
	std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
	if (!window) {
		std::printf("  the reference window was not made: %s\n", qPrintable(component.errorString()));
		return std::nullopt;
	}
	window->resize(call.windowSize);
	window->show();
	auto *first = qobject_cast<CameraGui *>(findItem(window->contentItem(), "first"));
	auto *second = qobject_cast<CameraGui *>(findItem(window->contentItem(), "second"));
	if (!waitFor([&] { return first->getIsReady() && second->getIsReady(); })) {
		std::printf("  the reference window's video items found no renderer\n");
		return std::nullopt;
	}
	Figures figures;
	{
		const PictureFeeder feeder(*first->getSink(), *second->getSink());
		idleFor(lengths.settleSeconds * 1000);
		const FrameCounter frames(window.get());
		const ThreadClock clock;
		const auto start = Clock::now();
		idleFor(lengths.measureSeconds * 1000);
		figures.frames = frames.frames() / since(start);
		const auto drawing = [&](long tid, const std::string &name) {
			return tid != engineTid && !isEngineThread(name) && name != PictureFeeder::ThreadName;
		};
		figures.drawing = clock.rate(drawing);
		figures.drawingThreads = clock.busiest(drawing);
	}
	return figures;
}

int run(bench::SecondPhone &phone, double engineRate, char *name) {
	bench::Program program(name, QString(), test::freePort(), bench::FilmingConfig);
	App *app = program.app.get();
	if (!waitFor([&] { return app->getMainWindow() && app->getCoreStarted(); })) {
		std::printf("the application did not start\n");
		return 1;
	}
	const auto renderer = app->getMainWindow()->rendererInterface();
	std::printf("the application (%s scene graph)\n",
	            renderer && renderer->graphicsApi() == QSGRendererInterface::Software ? "software" : "OpenGL");
	long engineTid = 0;
	App::postModelBlock([&] { engineTid = long(::syscall(SYS_gettid)); });
	idleFor(lengths.settleSeconds * 1000);
	std::vector<double> total, engine, drawing, frames, faster, reference, referenceFrames, frameCost,
	    referenceFrameCost;
	for (int round = 1; round <= lengths.rounds; ++round) {
		const auto call = inCall(*app, phone, program.address(), engineTid);
		if (!call) {
			std::printf("  round %d: the call or its pictures did not come\n", round);
			return 1;
		}
		const auto ref = referenceWindow(*app, *call, engineTid);
		if (!ref) return 1;
		std::printf("  round %d: call window %dx%d: engine %.1f %% + drawing %.1f %% of one core, %.1f frames a "
		            "second (faster stream %.1f); reference window: %.1f %%, %.1f frames a second\n",
		            round, call->windowSize.width(), call->windowSize.height(), call->engine * 100, call->drawing * 100,
		            call->frames, call->fasterStream, ref->drawing * 100, ref->frames);
		std::printf("    drawing, the busiest threads: in the call %s; reference %s\n", call->drawingThreads.c_str(),
		            ref->drawingThreads.c_str());
		total.push_back(call->engine + call->drawing);
		engine.push_back(call->engine);
		drawing.push_back(call->drawing);
		frames.push_back(call->frames);
		faster.push_back(call->fasterStream);
		reference.push_back(ref->drawing);
		referenceFrames.push_back(ref->frames);
		// A window that cannot keep up draws fewer frames: what each frame costs compares them at any rate.
		frameCost.push_back(call->drawing / std::max(call->frames, 1.0));
		referenceFrameCost.push_back(ref->drawing / std::max(ref->frames, 1.0));
	}
	const double goal = 1.5 * bench::median(reference) + engineRate;
	std::printf("Medians of %d rounds of %d s (the ratios paired round by round):\n", lengths.rounds,
	            lengths.measureSeconds);
	std::printf("  CPU of the program in the call: %.1f %% of one core (engine %.1f %%, drawing %.1f %%); reference, "
	            "the engine alone: %.1f %%\n",
	            bench::median(total) * 100, bench::median(engine) * 100, bench::median(drawing) * 100,
	            engineRate * 100);
	std::printf("  drawing: %.1f %%; reference window: %.1f %% (%s)\n", bench::median(drawing) * 100,
	            bench::median(reference) * 100, bench::ratioText(bench::pairedRatios(drawing, reference)).c_str());
	std::printf("  drawing per frame: call window %.1f ms, reference window %.1f ms (%s)\n",
	            bench::median(frameCost) * 1000, bench::median(referenceFrameCost) * 1000,
	            bench::ratioText(bench::pairedRatios(frameCost, referenceFrameCost)).c_str());
	std::printf("  frames drawn a second: call window %.1f, reference window %.1f (%s); faster stream %.1f\n",
	            bench::median(frames), bench::median(referenceFrames),
	            bench::ratioText(bench::pairedRatios(frames, referenceFrames)).c_str(), bench::median(faster));
	std::printf("Goals: the program under %.1f %% (x1.5 the reference window + the engine alone): %s; frames drawn a "
	            "second at most %.1f (the faster stream + 2): %s\n",
	            goal * 100, bench::median(total) <= goal ? "met" : "missed", bench::median(faster) + 2,
	            bench::median(frames) <= bench::median(faster) + 2 ? "met" : "missed");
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
	const auto phone = bench::SecondPhone::start(true);
	if (!phone) {
		std::printf("the second phone did not start\n");
		return 1;
	}
	std::printf("Video calls (VP8, 640x480, 25 frames a second, the test pattern both ways) from a second phone (%s) "
	            "on loopback, no sound devices\n",
	            phone->address().c_str());
	const double engineRate = engineAlone(*phone);
	if (engineRate < 0) {
		std::printf("the reference call did not start\n");
		return 1;
	}
	std::printf("  reference, a bare engine core answering it with its camera: %.1f %% of one core\n",
	            engineRate * 100);
	return run(*phone, engineRate, argv[0]);
}
