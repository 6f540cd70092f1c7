// Hands the heap's free pages back to the system once a burst of work has gone quiet: the allocator keeps what the
// start, a burst of messages, a call or a visit to the pages released, and a program that is left open all day would
// hold its largest burst.
#pragma once

#include <QElapsedTimer>
#include <QJSEngine>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <atomic>

class QQuickWindow;

class HeapTrimmer : public QObject {
	Q_OBJECT
public:
	explicit HeapTrimmer(QObject *parent = nullptr);
	~HeapTrimmer() override;
	// The program's trimmer (the application's); null before it is made and after it is gone. GUI thread.
	static HeapTrimmer *instance();

	// Something that makes and releases many objects happened (a frame drawn, a message received, a call ended, a
	// notification closed). Callable from any thread and cheap: the first call after a quiet period arms a
	// single-shot timer in this object's thread; the free pages go back once no such call came for a whole interval,
	// and once more a while later, each time only if memory was taken or freed since the last pass. An idle program
	// is not woken after that.
	void noteActivity();
	// The QML engine whose garbage is collected once quiet, before the free pages go back: the objects that only its
	// heap still holds (the components, contexts and items of closed pages and windows) go at its next collection,
	// which an idle program may not run for hours, and what they freed after the trim would stay with the allocator.
	void collectGarbageOf(QJSEngine *engine);
	// Every frame the window draws is activity: pages, lists and dialogs opened and closed release their items and
	// pictures without any other sign, and a window that changes nothing draws nothing. A window followed twice is
	// followed once.
	void followFramesOf(QQuickWindow *window);

signals:
	// A pass fell due (once quiet, or the later one) and is over: `made`, or skipped because no memory was taken or
	// freed since the last pass, which gave back all it could.
	void passDue(bool made);

private:
	void arm();
	void onQuiet();
	bool worthAPass() const;
	void trim();
	void pass();
	// On the trimming thread.
	void handBack();
	// Back on this object's thread, with what was resident and in use after the trim.
	void passed(qint64 resident, qint64 inUse);

	QTimer mQuiet;
	QTimer mLate;
	// Since the first activity after the last trim: a window that animates for minutes still gets its trim.
	QElapsedTimer mBusy;
	QPointer<QJSEngine> mEngine;
	std::atomic<bool> mArmed{false};
	std::atomic<bool> mActive{false};
	bool mPassed = false;
	// The trim walks every free block of every arena (11 to 52 ms in a program that has been used): in a thread of its
	// own, not the GUI thread's frames.
	QThread mTrimming;
	QObject mOnTrimming;
	bool mPassing = false;
	// After the last pass: the pages resident and the allocator's blocks in use.
	qint64 mResidentAfterPass = 0;
	qint64 mInUseAfterPass = 0;
};
