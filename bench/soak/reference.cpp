// The reference of the memory benches: a plain Qt Quick program of our own with the program's process-wide settings
// (App::prepareProcess and its OpenGL scene graph), that goes through a cycle of its own as the soak's program does:
// its main window (a list of 50 rows, a Loader of 4 pages) shows the next page, and a second window of the size of the
// call window (a header with a clock, 4 tiles, 6 buttons and a picture) is opened for 2 s and destroyed. Once quiet,
// after every `every` cycles, its garbage is collected, the allocator hands its free pages back, and it prints a sample
// line (bench::sampleLine) on its standard output, the first at its start. What it keeps is what Qt, the scene graph
// and the OpenGL driver keep for such a program on this machine, run in the same minutes as the program measured
// beside it and under the same renderer and render loop (the environment it inherits).
// bench_soak_reference [--cycles N] [--every K] [--first-opening]: N cycles (2 by default), a sample every K (1);
// --first-opening: only the second window, opened once (what a program's first call costs, without its pages).
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>

#include "common/event-loop.hh"
#include "common/memory-breakdown.hh"
#include "common/process-memory.hh"
#include "core/App.hpp"

namespace {
// The second window stays open this long.
constexpr int OpenMs = 2000;
// Quiet before a sample: the last frames drawn and the objects of the closed window deleted.
constexpr int SettleMs = 1000;
constexpr double FrameLimitSeconds = 10;

struct Options {
	int cycles = 2;
	int every = 1;
	bool firstOpening = false;
};

Options parse(const QStringList &arguments) {
	Options options;
	for (int i = 1; i < arguments.size(); ++i) {
		const bool valued = i + 1 < arguments.size();
		if (arguments[i] == "--cycles" && valued) options.cycles = std::max(1, arguments[++i].toInt());
		if (arguments[i] == "--every" && valued) options.every = std::max(1, arguments[++i].toInt());
		if (arguments[i] == "--first-opening") options.firstOpening = true;
	}
	return options;
}

// A frame of the window swapped after this call; false after the limit.
bool nextFrame(QQuickWindow *window) {
	bool swapped = false;
	const auto connection = QObject::connect(
	    window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; }, Qt::QueuedConnection);
	window->update();
	const bool drawn = bench::waitFor([&] { return swapped; }, 10, FrameLimitSeconds);
	QObject::disconnect(connection);
	return drawn;
}

void sample(QQmlEngine &engine, int cycle) {
	bench::idleFor(SettleMs);
	engine.collectGarbage();
	// The reference's own loop is quiet here: nothing is queued that the deleted objects could still receive.
	QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
	bench::idleFor(SettleMs);
	malloc_trim(0);
	std::printf("%s\n", bench::sampleLine({cycle, bench::residentMiB(), bench::breakdown()}).c_str());
}

// The second window, opened for a while and destroyed; false when it could not be made or drawn.
bool openSecondWindow(QQmlEngine &engine) {
	QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/reference/SecondWindow.qml")));
	auto window = qobject_cast<QQuickWindow *>(component.create());
	if (!window) {
		std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
		return false;
	}
	const bool drawn = nextFrame(window);
	bench::idleFor(OpenMs);
	delete window;
	return drawn;
}
} // namespace

int main(int argc, char *argv[]) {
	std::setvbuf(stdout, nullptr, _IOLBF, 0);
	App::prepareProcess();
	QGuiApplication application(argc, argv);
	QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
	const Options options = parse(application.arguments());

	QTemporaryDir folder;
	QImage picture(640, 480, QImage::Format_RGB32);
	QPainter painter(&picture);
	QLinearGradient gradient(0, 0, 640, 480);
	gradient.setColorAt(0, QColor("#3A6EA5"));
	gradient.setColorAt(1, QColor("#F2C14E"));
	painter.fillRect(picture.rect(), gradient);
	painter.end();
	const QString path = folder.filePath(QStringLiteral("picture.png"));
	if (!picture.save(path)) return 1;

	QQmlApplicationEngine engine;
	engine.rootContext()->setContextProperty(QStringLiteral("reference"),
	                                         QVariantMap{{QStringLiteral("picture"), QUrl::fromLocalFile(path)}});
	engine.load(QUrl(QStringLiteral("qrc:/reference/Main.qml")));
	auto main = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
	if (!main || !nextFrame(main)) return 1;
	sample(engine, 0);
	for (int n = 1; n <= options.cycles; ++n) {
		if (!options.firstOpening) {
			main->setProperty("page", n);
			if (!nextFrame(main)) return 1;
			if (QObject *list = main->findChild<QObject *>(QStringLiteral("list")))
				QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, n % 50), Q_ARG(int, 0));
		}
		if (!openSecondWindow(engine)) return 1;
		if (n % options.every == 0 || n == options.cycles) sample(engine, n);
		if (options.firstOpening) break;
	}
	return 0;
}
