// The program's entry: process-wide settings, the application object, then either forwarding the orders to
// the running instance or starting the engine and running the event loop (again after each restart).
#include <QDebug>

#include "core/App.hpp"

int main(int argc, char *argv[]) {
	App::prepareProcess();
	// The help and the version are all that such a command line prints: answered before anything logs.
	App::answerHelpAndVersion(argc, argv);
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
