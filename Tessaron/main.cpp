// The program's entry: process-wide settings, the application object, then either forwarding the orders to
// the running instance or starting the engine and running the event loop (again after each restart).
#include <QDebug>
#include <QSurfaceFormat>
#include <clocale>
#include <malloc.h>

#include "core/App.hpp"

int main(int argc, char *argv[]) {
	// Each thread that allocates would get a malloc arena of its own (up to eight per core), each keeping its freed
	// blocks for itself: the interface's, the QML loader's, the renderer's and the engine's threads share two
	// instead. A thread still reuses its freed small blocks from a cache of its own, without a lock; the audio
	// threads do not allocate. Set before any thread starts.
	mallopt(M_ARENA_MAX, 2);
	// The help and the version are all that such a command line prints: answered before anything logs.
	App::answerHelpAndVersion(argc, argv);
	qDebug() << "[Main] Setting ShareOpenGLContexts";
	QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
	qDebug() << "[Main] Disabling VSync";
	QSurfaceFormat format = QSurfaceFormat::defaultFormat();
	format.setSwapInterval(0);
	QSurfaceFormat::setDefaultFormat(format);
	qDebug() << "[Main] Disabling QML disk cache";
	qputenv("QML_DISABLE_DISK_CACHE", "true");
	// The scene graph packs the small pictures of a window into one texture, by default the power of two above the
	// window's size: 2048x1024 for the main window, 8 MB held for the program's life with a screen of icons in it.
	// 512x512 holds the icons; a larger picture gets a texture of its own, as it would anyway.
	qDebug() << "[Main] Limiting the size of the pictures' texture atlas";
	for (const char *side : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"})
		if (!qEnvironmentVariableIsSet(side)) qputenv(side, "512");
	qDebug() << "[Main] Setting application to UTF8";
	setlocale(LC_CTYPE, ".UTF8");
	qDebug() << "[Main] Creating application";
	auto app = QSharedPointer<App>::create(argc, argv);

	if (app->isSecondary()) {
		qDebug() << "[Main] Sending command from secondary application";
		const bool sent = app->sendCommand();
		if (sent)
			qInfo() << "[Main] Running secondary app success. Kill it now.";
		else
			qWarning() << "[Main] The running instance could not be reached: the orders were not delivered.";
		app->clean();
		app.clear();
		return sent ? 0 : 1;
	}

	qDebug() << "[Main] Initializing core for primary application";
	app->initCore();
	qDebug() << "[Main] Preparing application's connections";
	app->setSelf(app);
	const int result = app->run();
	if (result == 0)
		qInfo().noquote() << "[Main] Exiting app with the code : " + QString::number(result);
	else
		qWarning().noquote() << "[Main] Exiting app with the code : " + QString::number(result);
	app->clean();
	app.clear();
	return result;
}
