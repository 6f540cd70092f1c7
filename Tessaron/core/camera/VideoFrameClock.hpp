// When the video items repaint. A window that shows several streams draws the new pictures of all of them in one
// frame, once for each new picture of the fastest stream (the leader), instead of once for each picture of each
// stream: an item told of a picture of another stream waits for the leader's next one, at most one and a half of the
// leader's intervals (the leader may have stopped). No more than 30 frames a second. Each stream's rate is counted
// over the last second; while no stream comes 10 times a second, a picture is drawn when it comes.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QQuickItem>
#include <QTimer>

class VideoFrameClock : public QObject {
public:
	// The program's one clock (GUI thread).
	static VideoFrameClock &instance();

	// A new picture came for `item`: the item is updated now or with the leader's next picture.
	void pictureCame(QQuickItem *item);
	// The item is gone.
	void forget(QQuickItem *item);

private:
	explicit VideoFrameClock(QObject *parent);
	// Every waiting item is updated.
	void paint();
	// The updates are due in `ms` at the latest.
	void paintWithin(int ms);
	// Each stream's rate over the span since the last count, and the fastest one.
	void count();

	// The pictures of each item since the last count.
	QHash<QQuickItem *, int> mPictures;
	QList<QQuickItem *> mWaiting;
	QQuickItem *mLeader = nullptr;
	double mLeaderRate = 0;
	QElapsedTimer mSinceCount;
	QElapsedTimer mSincePaint;
	QTimer mDue;
};
