// The messages written while it lives, from any thread; each still goes on to the handler installed before.
#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>

class LogCapture {
public:
	LogCapture() {
		sCapture = this;
		mPrevious = qInstallMessageHandler(&LogCapture::handle);
	}
	~LogCapture() {
		qInstallMessageHandler(mPrevious);
		sCapture = nullptr;
	}
	int count(const QString &text) const {
		QMutexLocker locker(&mLock);
		return int(
		    std::count_if(mLines.cbegin(), mLines.cend(), [&](const QString &line) { return line.contains(text); }));
	}
	// The messages that contain `text`.
	QStringList lines(const QString &text) const {
		QMutexLocker locker(&mLock);
		return mLines.filter(text);
	}

private:
	static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
		{
			QMutexLocker locker(&sCapture->mLock);
			sCapture->mLines.append(message);
		}
		sCapture->mPrevious(type, context, message);
	}
	static inline LogCapture *sCapture = nullptr;
	QtMessageHandler mPrevious;
	mutable QMutex mLock;
	QStringList mLines;
};
