#include "Thread.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <clocale>

#include "core/App.hpp"

Thread::Thread(QObject *parent) : QThread(parent) {}

Thread::~Thread() {
	if (auto context = mThreadId.exchange(nullptr)) context->deleteLater();
}

QObject *Thread::getThreadId() const {
	return mThreadId.load();
}

void Thread::run() {
	qInfo() << "Thread is running";
	mThreadId = new QObject();
	setlocale(LC_CTYPE, ".UTF8");
	// A positive exit code only restarts the event loop; 0 or a negative code ends the thread.
	while (exec() > 0) {
	}
	// The loop will not run again: delete the context here rather than leave a deferred deletion that no
	// loop would ever process.
	delete mThreadId.exchange(nullptr);
}

bool Thread::isInTessaronThread() {
	auto thread = App::getTessaronThread();
	return thread && QThread::currentThread() == thread;
}

bool Thread::mustBeInTessaronThread(const QString &context) {
	if (!App::getInstance() || isInTessaronThread()) return true;
	qCritical().noquote() << QStringLiteral("[Thread] Not processing in Tessaron thread from ") + context;
	return false;
}

bool Thread::mustBeInMainThread(const QString &context) {
	auto application = QCoreApplication::instance();
	if (!application || QThread::currentThread() == application->thread()) return true;
	qCritical().noquote() << QStringLiteral("[Thread] Not processing in Main thread from ") + context;
	return false;
}
