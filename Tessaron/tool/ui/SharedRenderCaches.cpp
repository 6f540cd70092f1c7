#include "SharedRenderCaches.hpp"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QThread>

namespace {
// Windows that go one after another (notifications closing in turn) are released for once.
constexpr int QuietMs = 1000;
SharedRenderCaches *gInstance = nullptr;
} // namespace

SharedRenderCaches::SharedRenderCaches(QObject *parent) : QObject(parent) {
	gInstance = this;
	mQuiet.setSingleShot(true);
	mQuiet.setInterval(QuietMs);
	connect(&mQuiet, &QTimer::timeout, this, &SharedRenderCaches::release);
}

SharedRenderCaches::~SharedRenderCaches() {
	if (gInstance == this) gInstance = nullptr;
}

SharedRenderCaches *SharedRenderCaches::instance() {
	return gInstance;
}

void SharedRenderCaches::follow(QQuickWindow *window) {
	const auto unique = static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection);
	connect(window, &QQuickWindow::sceneGraphInitialized, this, &SharedRenderCaches::readLoop, unique);
	connect(window, &QObject::destroyed, this, &SharedRenderCaches::windowGone, Qt::UniqueConnection);
}

void SharedRenderCaches::readLoop() {
	// Emitted on the thread that draws the window: the GUI thread itself under a loop that shares its render context.
	if (QThread::currentThread() != thread()) return;
	const auto window = qobject_cast<QQuickWindow *>(sender());
	const QSGRendererInterface *renderer = window ? window->rendererInterface() : nullptr;
	if (renderer && QSGRendererInterface::isApiRhiBased(renderer->graphicsApi())) mShared = true;
}

bool SharedRenderCaches::shared() const {
	return mShared;
}

void SharedRenderCaches::windowGone() {
	if (mShared) mQuiet.start();
}

void SharedRenderCaches::release() {
	for (QWindow *window : QGuiApplication::allWindows())
		if (auto quick = qobject_cast<QQuickWindow *>(window)) {
			quick->releaseResources();
			// The released pipelines are deleted at the start of the render context's next frame.
			quick->update();
		}
	emit released();
}
