#include "App.hpp"

#include <QDebug>

#include "core/account/AccountGui.hpp"
#include "core/account/AccountList.hpp"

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

QQmlApplicationEngine *App::getEngine() const {
	return mEngine;
}

QSharedPointer<AccountList> App::getAccountList() const {
	return mAccountList;
}

void App::setAccountList(QSharedPointer<AccountList> list) {
	if (list == mAccountList) return;
	if (mAccountList) disconnect(mAccountList.get(), nullptr, this, nullptr);
	mAccountList = list;
	if (mAccountList)
		connect(mAccountList.get(), &AccountList::defaultAccountChanged, this, &App::currentAccountChanged);
	emit accountsChanged();
}

AccountList *App::getAccounts() const {
	return mAccountList.get();
}

AccountGui *App::getCurrentAccount() const {
	return mAccountList ? mAccountList->getDefaultAccount() : nullptr;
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
