#include "FirstFrame.hpp"

#include <QQuickWindow>

FirstFrame::FirstFrame(QObject *parent) : QObject(parent) {}

QQuickWindow *FirstFrame::window() const {
	return mWindow;
}

void FirstFrame::setWindow(QQuickWindow *window) {
	if (window == mWindow) return;
	disconnect(mSynchronized);
	mWindow = window;
	// A threaded render loop synchronizes on its own thread, the interface thread blocked: the news reaches this
	// object once the interface thread runs again, while the renderer draws the frame.
	if (window && !mSynced)
		mSynchronized = connect(window, &QQuickWindow::afterSynchronizing, this, &FirstFrame::setSynced,
		                        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
	emit windowChanged();
}

bool FirstFrame::synced() const {
	return mSynced;
}

void FirstFrame::setSynced() {
	if (mSynced) return;
	mSynced = true;
	emit syncedChanged();
}
