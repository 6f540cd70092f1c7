#include "HeapTrimmer.hpp"

#include <malloc.h>

namespace {
// Quiet: no activity for this long.
constexpr int QuietMs = 3000;
// Below this much free heap a trim is not worth its walk over the arenas.
constexpr size_t WorthTrimmingBytes = 8 * 1024 * 1024;
} // namespace

HeapTrimmer::HeapTrimmer(QObject *parent) : QObject(parent) {
	mQuiet.setSingleShot(true);
	mQuiet.setInterval(QuietMs);
	connect(&mQuiet, &QTimer::timeout, this, &HeapTrimmer::onQuiet);
}

void HeapTrimmer::noteActivity() {
	mActive.store(true, std::memory_order_relaxed);
	if (!mArmed.exchange(true)) QMetaObject::invokeMethod(this, &HeapTrimmer::arm, Qt::QueuedConnection);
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
	if (mallinfo2().fordblks >= WorthTrimmingBytes) malloc_trim(0);
}
