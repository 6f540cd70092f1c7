// The application object: the Qt application of the GUI thread, owner of the engine thread, and the place
// from which work is posted between the two threads. Reached everywhere through App::getInstance().
#pragma once

#include <QApplication>
#include <QLocale>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/thread/Thread.hpp"

class App : public QApplication, public AbstractObject {
	Q_OBJECT
public:
	App(int &argc, char *argv[]);
	~App() override;

	// Null when no application object exists.
	static App *getInstance();
	static Thread *getTessaronThread();

	// The locale that date texts are written in.
	QLocale getLocale() const;

	// Runs the callable in the engine thread: queued from another thread, at once from the engine thread.
	template <typename Func> static void postModelAsync(Func &&callable) {
		QMetaObject::invokeMethod(getEngineContext(), std::forward<Func>(callable), Qt::AutoConnection);
	}
	// Runs the callable in the engine thread and returns once it has run; the waiting thread keeps
	// processing its own events meanwhile.
	template <typename Func> static void postModelSync(Func &&callable) {
		if (QThread::currentThread() == getEngineContext()->thread()) {
			callable();
			return;
		}
		auto done = std::make_shared<std::atomic_bool>(false);
		postModelAsync([done, callable = std::forward<Func>(callable)]() mutable {
			callable();
			*done = true;
		});
		while (!*done)
			QCoreApplication::processEvents();
	}
	// Runs the callable in the engine thread, the calling thread being suspended until it has returned.
	template <typename Func> static void postModelBlock(Func &&callable) {
		QObject *context = getEngineContext();
		if (QThread::currentThread() == context->thread())
			callable();
		else
			QMetaObject::invokeMethod(context, std::forward<Func>(callable), Qt::BlockingQueuedConnection);
	}
	// Runs the callable in the GUI thread.
	template <typename Func> static void postCoreAsync(Func &&callable) {
		QMetaObject::invokeMethod(getInstance(), std::forward<Func>(callable), Qt::AutoConnection);
	}

	DECLARE_ABSTRACT_OBJECT(App)

private:
	static QObject *getEngineContext();
	void startTessaronThread();

	Thread *mTessaronThread = nullptr;
	QLocale mLocale;
};
