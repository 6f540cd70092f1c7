#include "HeapTrimmer.hpp"

#include <QQuickWindow>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace {
// Quiet: no activity for this long.
constexpr int QuietMs = 3000;
// Activity that never pauses for a whole quiet interval (an animation, a call's window counting its seconds) still
// lets the free pages go back this often.
constexpr qint64 LongestWaitMs = 60000;
// Some of a burst's memory is released after the program went quiet (caches that expire, threads that finish their
// part later): it goes back at one more trim, this long after the last.
constexpr int LateMs = 30000;
// Less than this taken or freed since the last pass is not worth one: a pass walks every free block of every arena.
constexpr qint64 WorthBytes = 512 * 1024;
HeapTrimmer *gInstance = nullptr;

// The pages of the process resident (the JavaScript heap is shared memory, not anonymous); -1 when /proc cannot
// tell.
qint64 residentBytes() {
	std::ifstream statm("/proc/self/statm");
	qint64 size = 0, resident = -1;
	if (!(statm >> size >> resident)) return -1;
	return resident * qint64(sysconf(_SC_PAGESIZE));
}

// The allocator's blocks in use in its heaps, every arena's (the large blocks mapped on their own go back when freed).
qint64 heapInUseBytes() {
	return qint64(mallinfo2().uordblks);
}
} // namespace

HeapTrimmer::HeapTrimmer(QObject *parent) : QObject(parent) {
	gInstance = this;
	mTrimming.setObjectName(QStringLiteral("heap trimmer"));
	mOnTrimming.moveToThread(&mTrimming);
	mTrimming.start(QThread::LowPriority);
	mQuiet.setSingleShot(true);
	mQuiet.setInterval(QuietMs);
	connect(&mQuiet, &QTimer::timeout, this, &HeapTrimmer::onQuiet);
	mLate.setSingleShot(true);
	mLate.setInterval(LateMs);
	connect(&mLate, &QTimer::timeout, this, &HeapTrimmer::trim);
}

HeapTrimmer::~HeapTrimmer() {
	if (gInstance == this) gInstance = nullptr;
	mTrimming.quit();
	mTrimming.wait();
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

void HeapTrimmer::followFramesOf(QQuickWindow *window) {
	// Emitted on the render thread, where the window has one.
	connect(window, &QQuickWindow::frameSwapped, this, &HeapTrimmer::noteActivity,
	        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection));
}

void HeapTrimmer::arm() {
	if (!mBusy.isValid()) mBusy.start();
	mActive.store(false, std::memory_order_relaxed);
	mLate.stop();
	mQuiet.start();
}

void HeapTrimmer::onQuiet() {
	// Activity during the interval: wait for a whole quiet one, unless it has gone on too long.
	if (mActive.load(std::memory_order_relaxed) && !mBusy.hasExpired(LongestWaitMs)) {
		arm();
		return;
	}
	mBusy.invalidate();
	mArmed.store(false);
	// Activity noted between the check and the disarming found the timer armed: it is waited for again, after
	// this trim.
	if (mActive.load(std::memory_order_relaxed) && !mArmed.exchange(true))
		QMetaObject::invokeMethod(this, &HeapTrimmer::arm, Qt::QueuedConnection);
	trim();
	mLate.start();
}

bool HeapTrimmer::worthAPass() const {
	// Pages taken since (a page opened and closed again, a message shown and read, the script heap grown) may now be
	// free; blocks freed since (a cache that expired, an object that went late) leave holes the trim can hand back.
	// Neither: the last pass gave back all it could, and this one would only cost the GUI thread.
	if (!mPassed || residentBytes() > mResidentAfterPass + WorthBytes) return true;
	return heapInUseBytes() < mInUseAfterPass - WorthBytes;
}

void HeapTrimmer::trim() {
	// A pass still trimming is not made twice.
	if (mPassing) return;
	if (!worthAPass()) {
		emit passDue(false);
		return;
	}
	pass();
}

void HeapTrimmer::pass() {
	mPassing = true;
	// The objects the collection finds are handed to deleteLater(), and go when the event loop comes to them, after
	// the events already queued for them: the trim is queued after them, so that their memory goes back with the rest.
	if (mEngine) mEngine->collectGarbage();
	QMetaObject::invokeMethod(
	    this,
	    [this]() {
		    QMetaObject::invokeMethod(
		        &mOnTrimming, [this]() { handBack(); }, Qt::QueuedConnection);
	    },
	    Qt::QueuedConnection);
}

void HeapTrimmer::handBack() {
	// Every arena (the engine thread's too), not only the main one that the allocator's statistics describe.
	malloc_trim(0);
	const qint64 resident = residentBytes(), inUse = heapInUseBytes();
	QMetaObject::invokeMethod(
	    this, [this, resident, inUse]() { passed(resident, inUse); }, Qt::QueuedConnection);
}

void HeapTrimmer::passed(qint64 resident, qint64 inUse) {
	mPassing = false;
	mPassed = true;
	mResidentAfterPass = resident;
	mInUseAfterPass = inUse;
	emit passDue(true);
}
