#include "HeapTrimmer.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <malloc.h>

namespace {
// Quiet: no activity for this long.
constexpr int QuietMs = 3000;
HeapTrimmer *gInstance = nullptr;
} // namespace

HeapTrimmer::HeapTrimmer(QObject *parent) : QObject(parent) {
	gInstance = this;
	mQuiet.setSingleShot(true);
	mQuiet.setInterval(QuietMs);
	connect(&mQuiet, &QTimer::timeout, this, &HeapTrimmer::onQuiet);
}

HeapTrimmer::~HeapTrimmer() {
	if (gInstance == this) gInstance = nullptr;
}

HeapTrimmer *HeapTrimmer::instance() {
	return gInstance;
}

void HeapTrimmer::noteActivity() {
	mActive.store(true, std::memory_order_relaxed);
	if (!mArmed.exchange(true)) QMetaObject::invokeMethod(this, &HeapTrimmer::arm, Qt::QueuedConnection);
}

void HeapTrimmer::collectGarbageOf(QJSEngine *engine) {
	mEngine = engine;
}

void HeapTrimmer::arm() {
	mActive.store(false, std::memory_order_relaxed);
	mQuiet.start();
}

void HeapTrimmer::onQuiet() {
	// Activity during the interval: wait for a whole quiet one.
	if (mActive.load(std::memory_order_relaxed)) {
		arm();
		return;
	}
	mArmed.store(false);
	// Activity noted between the check and the disarming found the timer armed: it is waited for again.
	if (mActive.load(std::memory_order_relaxed) && !mArmed.exchange(true)) {
		arm();
		return;
	}
	if (mEngine) {
		mEngine->collectGarbage();
		// The collected objects were handed to deleteLater(): deleted now, so that their memory is trimmed too.
		QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
	}
	// Every arena (the engine thread's too), not only the main one that the allocator's statistics describe.
	malloc_trim(0);
}
