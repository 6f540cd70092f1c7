#include "App.hpp"

#include <QDebug>

App::App(int &argc, char *argv[]) : QApplication(argc, argv), mLocale(QLocale::system()) {
	setApplicationVersion(QStringLiteral(APPLICATION_VERSION));
	mTessaronThread = new Thread(this);
	startTessaronThread();
}

App::~App() {
	if (mTessaronThread->isRunning()) {
		mTessaronThread->exit(0);
		mTessaronThread->wait();
	}
}

App *App::getInstance() {
	return qobject_cast<App *>(QCoreApplication::instance());
}

Thread *App::getTessaronThread() {
	auto app = getInstance();
	return app ? app->mTessaronThread : nullptr;
}

QLocale App::getLocale() const {
	return mLocale;
}

QObject *App::getEngineContext() {
	return getTessaronThread()->getThreadId();
}

void App::startTessaronThread() {
	if (mTessaronThread->isRunning()) return;
	qInfo().noquote() << log().arg("Starting Thread");
	mTessaronThread->start(QThread::InheritPriority);
	// Nothing may be posted to the engine thread before its context object exists.
	while (!mTessaronThread->getThreadId())
		QThread::msleep(100);
}
