#include "Thread.hpp"

#include <QCoreApplication>
#include <QDebug>

namespace {
std::atomic<QThread *> gTessaronThread{nullptr};
}

Thread::Thread(QObject *parent) : QThread(parent) {}

Thread::~Thread() {
	if (auto context = mThreadId.exchange(nullptr)) context->deleteLater();
}

QObject *Thread::getThreadId() const {
	return mThreadId.load();
}

void Thread::exit(int returnCode) {
	if (returnCode <= 0) mStopping = true;
	QThread::exit(returnCode);
}

void Thread::run() {
	qInfo() << "Thread is running";
	mStopping = false;
	mThreadId = new QObject();
	// A positive exit code only restarts the event loop; 0 or a negative code ends the thread. A stop asked for
	// after a restart's loop has let go of its events but before exec() returned is cleared by QThread when that
	// exec() returns; the flag keeps it.
	while (exec() > 0 && !mStopping) {
	}
	// The loop will not run again: delete the context here rather than leave a deferred deletion that no
	// loop would ever process.
	delete mThreadId.exchange(nullptr);
}

void Thread::setTessaronThread(QThread *thread) {
	gTessaronThread = thread;
}

bool Thread::isInTessaronThread() {
	auto thread = gTessaronThread.load();
	return thread && QThread::currentThread() == thread;
}

bool Thread::mustBeInTessaronThread(const QString &context) {
	if (!gTessaronThread.load() || isInTessaronThread()) return true;
	qCritical().noquote() << QStringLiteral("[Thread] Not processing in Tessaron thread from ") + context;
	return false;
}

bool Thread::mustBeInMainThread(const QString &context) {
	auto application = QCoreApplication::instance();
	if (!application || QThread::currentThread() == application->thread()) return true;
	qCritical().noquote() << QStringLiteral("[Thread] Not processing in Main thread from ") + context;
	return false;
}
