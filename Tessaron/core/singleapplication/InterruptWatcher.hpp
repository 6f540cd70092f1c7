// Turns an interrupt (SIGINT) into the end of the event loop with the signal number as exit code. The signal
// handler only writes the number into a pipe; the GUI thread reads it from its event loop, where Qt may be
// called.
#pragma once

#include <QObject>

class QSocketNotifier;

class InterruptWatcher : public QObject {
	Q_OBJECT
public:
	// Installs the handler once per process; the watcher lives as long as `parent`.
	static void install(QObject *parent);

private:
	explicit InterruptWatcher(int readFd, QObject *parent);
	void onReadable();

	int mReadFd;
	QSocketNotifier *mNotifier;
};
