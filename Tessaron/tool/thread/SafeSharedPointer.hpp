// One end of a SafeConnection: a weak reference to a Qt or standard shared pointer that becomes strong while
// locked, with a lock counter. Not thread-safe by itself: its connection guards it with a mutex.
#pragma once

#include <QDebug>
#include <QSharedPointer>
#include <memory>

template <class T> class SafeSharedPointer {
public:
	SafeSharedPointer(QSharedPointer<T> object) : mQDataWeak(object) {}
	SafeSharedPointer(std::shared_ptr<T> object) : mStdDataWeak(object) {}

	// True when the object still has an owner; it is then held strongly until the matching unlock().
	bool lock() {
		if (mCountRef != 0) {
			++mCountRef;
			return true;
		}
		if (!mQDataWeak.isNull()) {
			mQData = mQDataWeak.toStrongRef();
			if (!mQData) return false;
		} else if (!mStdDataWeak.expired()) {
			mStdData = mStdDataWeak.lock();
			if (!mStdData) return false;
		} else
			return false;
		mCountRef = 1;
		return true;
	}

	void unlock() {
		if (mCountRef == 0) {
			qWarning() << "[SafeConnection] too much unlocking";
			return;
		}
		if (--mCountRef == 0) {
			// Dropping the last strong reference may start the destruction of the object through its deleter.
			mQData.reset();
			mStdData.reset();
		}
	}

	// The object while locked, else null.
	T *get() const {
		return mQData ? mQData.get() : mStdData.get();
	}
	// The strong references held while locked (null when not locked or when the end is of the other kind).
	QSharedPointer<T> getQShared() const {
		return mQData;
	}
	std::shared_ptr<T> getStdShared() const {
		return mStdData;
	}
	bool isLocked() const {
		return mCountRef != 0;
	}

private:
	QSharedPointer<T> mQData;
	QWeakPointer<T> mQDataWeak;
	std::shared_ptr<T> mStdData;
	std::weak_ptr<T> mStdDataWeak;
	int mCountRef = 0;
};
