// A signal spy for a sender that emits in another thread (the engine thread's models): QSignalSpy appends in the
// emitting thread, racing the test that reads it and the spy's own end. This one records under a lock into a record
// that the connection shares, so an emission still in flight when the spy goes writes nowhere freed.
#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QVariant>

#include <memory>

class ThreadSignalSpy {
public:
	template <class Sender, class Signal> ThreadSignalSpy(const Sender *sender, Signal signal) {
		mConnection = QObject::connect(sender, signal, [record = mRecord](const auto &...arguments) {
			QMutexLocker locker(&record->lock);
			record->calls.append(QVariantList{QVariant::fromValue(arguments)...});
		});
	}
	~ThreadSignalSpy() {
		QObject::disconnect(mConnection);
	}
	ThreadSignalSpy(const ThreadSignalSpy &) = delete;
	ThreadSignalSpy &operator=(const ThreadSignalSpy &) = delete;

	qsizetype size() const {
		QMutexLocker locker(&mRecord->lock);
		return mRecord->calls.size();
	}
	// The arguments of every emission so far, in order (a copy).
	QList<QVariantList> calls() const {
		QMutexLocker locker(&mRecord->lock);
		return mRecord->calls;
	}

private:
	struct Record {
		QMutex lock;
		QList<QVariantList> calls;
	};
	std::shared_ptr<Record> mRecord = std::make_shared<Record>();
	QMetaObject::Connection mConnection;
};
