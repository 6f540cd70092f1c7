// The application object: the Qt application of the GUI thread, owner of the engine thread, and the place
// from which work is posted between the two threads. Reached everywhere through App::getInstance().
#pragma once

#include <QApplication>
#include <QLocale>
#include <QMetaObject>
#include <QQmlApplicationEngine>
#include <QSharedPointer>
#include <QThread>
#include <atomic>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/thread/Thread.hpp"

class AccountGui;
class AccountList;

class App : public QApplication, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/account/AccountGui.hpp")
	Q_MOC_INCLUDE("core/account/AccountList.hpp")
	Q_PROPERTY(AccountList *accounts READ getAccounts NOTIFY accountsChanged)
	Q_PROPERTY(AccountGui *currentAccount READ getCurrentAccount NOTIFY currentAccountChanged)
public:
	App(int &argc, char *argv[]);
	~App() override;

	// Null when no application object exists.
	static App *getInstance();
	static Thread *getTessaronThread();

	// The locale that date texts are written in.
	QLocale getLocale() const;
	// The interface's QML engine; null until the interface is created.
	QQmlApplicationEngine *getEngine() const;

	// ---- the shared account list (never replaced once set: restarts empty it in place)
	QSharedPointer<AccountList> getAccountList() const;
	void setAccountList(QSharedPointer<AccountList> list);
	Q_INVOKABLE AccountList *getAccounts() const;
	// A new handle on the list's default account; null without list or default account.
	AccountGui *getCurrentAccount() const;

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

signals:
	void accountsChanged();
	void currentAccountChanged();

private:
	static QObject *getEngineContext();
	void startTessaronThread();

	Thread *mTessaronThread = nullptr;
	QQmlApplicationEngine *mEngine = nullptr;
	QSharedPointer<AccountList> mAccountList;
	QLocale mLocale;
};
