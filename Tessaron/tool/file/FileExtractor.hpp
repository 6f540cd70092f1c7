// Decompresses one bzip2 archive into a folder with the external "bzip2", run asynchronously and stopped after a
// time limit. The archive is copied beside the result first (any stale copy of an earlier run removed), so the
// archive itself stays as it is. After extract(), exactly one of extractFinished() or extractFailed() follows. The
// progress counts the archive's bytes: totalBytes is its size once an extraction starts, readBytes reaches it when
// the result is there (bzip2 tells nothing in between). GUI thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include "tool/AbstractObject.hpp"

class FileExtractor : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QString file READ getFile WRITE setFile NOTIFY fileChanged)
	Q_PROPERTY(QString extractFolder READ getExtractFolder WRITE setExtractFolder NOTIFY extractFolderChanged)
	Q_PROPERTY(QString extractName READ getExtractName WRITE setExtractName NOTIFY extractNameChanged)
	Q_PROPERTY(bool extracting READ getExtracting NOTIFY extractingChanged)
	Q_PROPERTY(qint64 readBytes READ getReadBytes NOTIFY readBytesChanged)
	Q_PROPERTY(qint64 totalBytes READ getTotalBytes NOTIFY totalBytesChanged)

public:
	explicit FileExtractor(QObject *parent = nullptr);
	~FileExtractor() override;

	Q_INVOKABLE void extract();
	// Removes the result when it exists.
	Q_INVOKABLE bool remove();

	QString getFile() const;
	void setFile(const QString &file);
	QString getExtractFolder() const;
	void setExtractFolder(const QString &folder);
	// Empty: the archive's name without its last suffix.
	QString getExtractName() const;
	void setExtractName(const QString &name);
	bool getExtracting() const;
	qint64 getReadBytes() const;
	qint64 getTotalBytes() const;
	QString getDestinationFile() const;
	// How long bzip2 may run (30 s).
	void setTimeLimit(int ms);

	DECLARE_ABSTRACT_OBJECT(FileExtractor)

signals:
	void fileChanged(QString file);
	void extractFolderChanged(QString extractFolder);
	void extractNameChanged(QString extractName);
	void extractingChanged(bool extracting);
	void readBytesChanged(qint64 readBytes);
	void totalBytesChanged(qint64 totalBytes);
	void extractFinished();
	void extractFailed();

private:
	void handleExtraction();
	void finish(int exitCode, QProcess::ExitStatus status);
	void fail(const QString &message);
	void clean();
	void setExtracting(bool extracting);
	void setReadBytes(qint64 readBytes);
	void setTotalBytes(qint64 totalBytes);
	bool refusedWhileExtracting(const char *what) const;

	QString mFile;
	QString mExtractFolder;
	QString mExtractName;
	QString mDestinationFile;
	QString mWorkingCopy;
	bool mExtracting = false;
	qint64 mReadBytes = 0;
	qint64 mTotalBytes = 0;
	QPointer<QProcess> mProcess;
	QTimer mTimeLimit;
};
