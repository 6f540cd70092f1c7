/*
 * Collects the items whose pictures have arrived in a waiting list and empties that list in one
 * paint, either at once or from a single-shot timer. Arrivals also feed a tally per item, from
 * which the leader is chosen anew about once a second. Several arrivals between two paints cost an
 * item one update.
 */
#include "VideoFrameClock.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <utility>

namespace {
constexpr int MinFrameMs = 1000 / 30;
constexpr int CountMs = 1000;
// A slower stream leads none: the others are drawn when they come.
constexpr double MinLeaderRate = 10;
} // namespace

VideoFrameClock &VideoFrameClock::instance() {
	// Made again for an application made after the one it went with.
	static QPointer<VideoFrameClock> clock;
	if (!clock) clock = new VideoFrameClock(QCoreApplication::instance());
	return *clock;
}

VideoFrameClock::VideoFrameClock(QObject *parent) : QObject(parent) {
	mDue.setSingleShot(true);
	mDue.setTimerType(Qt::PreciseTimer);
	connect(&mDue, &QTimer::timeout, this, &VideoFrameClock::paint);
}

void VideoFrameClock::pictureCame(QQuickItem *item) {
	if (!mSinceCount.isValid()) mSinceCount.start();
	++mPictures[item];
	if (mSinceCount.elapsed() >= CountMs) count();
	if (!mWaiting.contains(item)) mWaiting.append(item);
	if (!mLeader || item == mLeader) {
		// At least 33 ms separate the leader's paints: a picture 20 ms after the last one waits 13
		// ms more.
		const qint64 sincePaint = mSincePaint.isValid() ? mSincePaint.elapsed() : MinFrameMs;
		if (sincePaint >= MinFrameMs)
			paint();
		else
			paintWithin(int(MinFrameMs - sincePaint));
	} else
		paintWithin(int(1500 / mLeaderRate));
}

// The lists hold plain pointers, so an item left here after its destruction would be updated by
// paint().
void VideoFrameClock::forget(QQuickItem *item) {
	mPictures.remove(item);
	mWaiting.removeAll(item);
	if (mLeader == item) {
		mLeader = nullptr;
		mLeaderRate = 0;
	}
}

void VideoFrameClock::paint() {
	mDue.stop();
	const auto waiting = std::exchange(mWaiting, {});
	for (QQuickItem *item : waiting)
		item->update();
	mSincePaint.start();
}

void VideoFrameClock::paintWithin(int ms) {
	// A pending deadline is only ever brought forward; a later one never delays it.
	if (!mDue.isActive() || mDue.remainingTime() > ms) mDue.start(ms);
}

void VideoFrameClock::count() {
	const double seconds = mSinceCount.restart() / 1000.0;
	mLeader = nullptr;
	mLeaderRate = 0;
	for (auto pictures = mPictures.cbegin(); pictures != mPictures.cend(); ++pictures)
		if (pictures.value() / seconds > mLeaderRate) {
			mLeader = pictures.key();
			mLeaderRate = pictures.value() / seconds;
		}
	if (mLeaderRate < MinLeaderRate) mLeader = nullptr;
	// A stream that stopped is counted again when it comes back.
	mPictures.clear();
}
