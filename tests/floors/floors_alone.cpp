// The tools' and the models' shared objects, linked each with the floors below it only, in a program of their own:
// the engine thread's guards answer from the thread the program hands them, as the application object does at start.
#include <QCoreApplication>
#include <QThread>
#include <cstdio>

#include "model/core/CoreModel.hpp"
#include "tool/thread/Thread.hpp"

namespace {
bool check(bool condition, const char *what) {
	if (!condition) std::fprintf(stderr, "FAIL: %s\n", what);
	return condition;
}
} // namespace

int main(int argc, char *argv[]) {
	QCoreApplication application(argc, argv);
	bool passed = check(!CoreModel::getInstance(), "no core model before one is made");
	passed &= check(!Thread::isInTessaronThread() && Thread::mustBeInTessaronThread("before"),
	                "without an engine thread, no thread is it and every thread passes its guard");
	Thread engine;
	Thread::setTessaronThread(&engine);
	passed &= check(!Thread::isInTessaronThread() && !Thread::mustBeInTessaronThread("handed"),
	                "another thread than the one handed fails the guard");
	Thread::setTessaronThread(QThread::currentThread());
	passed &= check(Thread::isInTessaronThread() && Thread::mustBeInTessaronThread("this one"),
	                "the thread handed passes the guard");
	Thread::setTessaronThread(nullptr);
	return passed ? 0 : 1;
}
