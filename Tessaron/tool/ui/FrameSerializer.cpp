/*
 * Lets one window's render thread draw at a time through a single mutex, once the renderer is
 * known to be software. The signals hooked by follow drive it: graphics initialization sets the
 * flag, the start of a frame takes the mutex and its end releases it. Otherwise the flag stays
 * false and frames pass without locking.
 */
#include "FrameSerializer.hpp"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace {
FrameSerializer *gSerializer = nullptr;
// Whether this render thread holds the turn: a frame is entered and left on its own thread.
thread_local bool tHolding = false;
} // namespace

FrameSerializer::FrameSerializer(QObject *parent) : QObject(parent) {
	gSerializer = this;
}

FrameSerializer::~FrameSerializer() {
	if (gSerializer == this) gSerializer = nullptr;
}

FrameSerializer *FrameSerializer::instance() {
	return gSerializer;
}

void FrameSerializer::follow(QQuickWindow *window) {
	// Direct, because a QMutex must be unlocked by the thread that locked it; a queued slot would
	// run in this object's thread.
	const auto onItsThread = static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection);
	connect(window, &QQuickWindow::sceneGraphInitialized, this, &FrameSerializer::readRenderer, onItsThread);
	connect(window, &QQuickWindow::beforeFrameBegin, this, &FrameSerializer::enterFrame, onItsThread);
	connect(window, &QQuickWindow::afterFrameEnd, this, &FrameSerializer::leaveFrame, onItsThread);
	// A window whose graphics go away in the middle of a frame gives the turn back.
	connect(window, &QQuickWindow::sceneGraphInvalidated, this, &FrameSerializer::leaveFrame, onItsThread);
}

bool FrameSerializer::takesTurns() const {
	return mSoftware.load();
}

bool FrameSerializer::drawsInSoftware() {
	return gSerializer && gSerializer->takesTurns();
}

void FrameSerializer::readRenderer() {
	// The first call decides for all windows; render threads arriving meanwhile wait until it is
	// done.
	std::call_once(mRendererRead, [this]() {
		QOpenGLContext *context = QOpenGLContext::currentContext();
		if (!context) return;
		const auto renderer =
		    QByteArray(reinterpret_cast<const char *>(context->functions()->glGetString(GL_RENDERER)));
		mSoftware = renderer.contains("llvmpipe") || renderer.contains("softpipe");
		qInfo().noquote() << QStringLiteral("[FrameSerializer] OpenGL renderer: %1%2")
		                         .arg(QString::fromLatin1(renderer))
		                         .arg(mSoftware ? QStringLiteral(" (software: windows draw in turn)") : QString());
	});
}

void FrameSerializer::enterFrame() {
	// The mutex is not recursive: locking it again on the holding thread would deadlock.
	if (tHolding || !mSoftware.load(std::memory_order_relaxed)) return;
	mFrame.lock();
	tHolding = true;
}

void FrameSerializer::leaveFrame() {
	// A frame begun before the flag was set, or graphics invalidated between frames, has no turn
	// to give back.
	if (!tHolding) return;
	tHolding = false;
	mFrame.unlock();
}
