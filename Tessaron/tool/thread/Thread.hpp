// The engine thread: the one thread besides the GUI thread, where the engine core and every engine-side
// object live. The application object owns it and hands it to the guards at start (setTessaronThread); the static
// guards tell code which thread it runs in.
#pragma once

#include <QThread>
#include <atomic>

class Thread : public QThread {
	Q_OBJECT
public:
	explicit Thread(QObject *parent = nullptr);
	~Thread() override;

	// The context object of the thread (engine-thread affinity), the receiver of work posted before the
	// engine-side singletons exist; null until run() has started.
	QObject *getThreadId() const;

	// Ends the thread's event loop: a positive code runs it again, 0 or a negative code ends the thread. It hides
	// QThread::exit to remember a stop itself: QThread forgets one that comes while a loop is still returning.
	void exit(int returnCode = 0);

	// The thread the guards below compare with; null (before the application starts it, after it ends, in a
	// program without one) makes every thread pass mustBeInTessaronThread and none isInTessaronThread.
	static void setTessaronThread(QThread *thread);
	static bool isInTessaronThread();
	// Both guards only log at critical level when they fail; the caller carries on.
	static bool mustBeInTessaronThread(const QString &context);
	static bool mustBeInMainThread(const QString &context);

protected:
	void run() override;

private:
	std::atomic<QObject *> mThreadId{nullptr};
	std::atomic_bool mStopping{false};
};
