/*
 * A pipe, written by the signal handler and watched by a notifier, brings the interrupt to the
 * event loop, which ends there. The pipe's descriptors serve the whole process, so a second
 * install does nothing.
 */
#include "InterruptWatcher.hpp"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int gPipe[2] = {-1, -1};

void onSignal(int signum) {
	// Only async-signal-safe work here: the number goes through the pipe.
	const int saved = errno;
	[[maybe_unused]] const ssize_t written = ::write(gPipe[1], &signum, sizeof(signum));
	errno = saved;
}
} // namespace

void InterruptWatcher::install(QObject *parent) {
	if (gPipe[0] >= 0) return;
	if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
		qWarning("Unable to watch for interrupts.");
		return;
	}
	// The pipe and its reader stand before the handler is set: no signal finds gPipe[1] still at
	// -1.
	new InterruptWatcher(gPipe[0], parent);
	struct sigaction action = {};
	action.sa_handler = onSignal;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	::sigaction(SIGINT, &action, nullptr);
}

InterruptWatcher::InterruptWatcher(int readFd, QObject *parent) :
    QObject(parent), mReadFd(readFd), mNotifier(new QSocketNotifier(readFd, QSocketNotifier::Read, this)) {
	connect(mNotifier, &QSocketNotifier::activated, this, &InterruptWatcher::onReadable);
}

void InterruptWatcher::onReadable() {
	int signum = 0;
	// Empties the pipe of repeated interrupts; the read end does not block, so the last read
	// returns -1 and the loop ends.
	while (::read(mReadFd, &signum, sizeof(signum)) == sizeof(signum))
		QCoreApplication::exit(signum);
}
