// The engine thread: the one thread besides the GUI thread, where the engine core and every engine-side
// object live. The application object owns it; the static guards tell code which thread it runs in.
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

	static bool isInTessaronThread();
	// Both guards only log at critical level when they fail; the caller carries on.
	static bool mustBeInTessaronThread(const QString &context);
	static bool mustBeInMainThread(const QString &context);

protected:
	void run() override;

private:
	std::atomic<QObject *> mThreadId{nullptr};
};
