// Fetches one file over HTTP(S) into a folder ("name(1).ext" when the name is taken), streaming it to disk, with
// progress, an abort when nothing arrives for one 5 s interval, redirections taken as failures and an optional
// SHA-256 check of the result. An "https" address is never fetched over plain HTTP. After download(), exactly one
// of downloadFinished(path) or downloadFailed() follows; a failure (a file that could not be written whole, no
// folder given, among them) leaves no file. GUI thread.
#pragma once

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "tool/AbstractObject.hpp"

class FileDownloader : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QUrl url READ getUrl WRITE setUrl NOTIFY urlChanged)
	Q_PROPERTY(QString downloadFolder READ getDownloadFolder WRITE setDownloadFolder NOTIFY downloadFolderChanged)
	Q_PROPERTY(qint64 readBytes READ getReadBytes NOTIFY readBytesChanged)
	Q_PROPERTY(qint64 totalBytes READ getTotalBytes NOTIFY totalBytesChanged)
	Q_PROPERTY(bool downloading READ getDownloading NOTIFY downloadingChanged)
	Q_PROPERTY(QString checksum READ getChecksum WRITE setChecksum NOTIFY checksumChanged)

public:
	explicit FileDownloader(QObject *parent = nullptr);
	~FileDownloader() override;

	Q_INVOKABLE void download();
	// Removes the destination file when it exists and is not being written.
	Q_INVOKABLE bool remove();

	QUrl getUrl() const;
	void setUrl(const QUrl &url);
	QString getDownloadFolder() const;
	void setDownloadFolder(const QString &folder);
	qint64 getReadBytes() const;
	qint64 getTotalBytes() const;
	bool getDownloading() const;
	QString getChecksum() const;
	void setChecksum(const QString &checksum);
	void setOverwriteFile(bool overwrite);
	QString getDestinationFileName() const;
	// The inactivity interval (5 s).
	void setTimeoutInterval(int ms);

	// Downloads `url` into `destinationFolder` while the calling thread's events run, for 5 s at most: the file's
	// path, or empty when the address is relative, the download failed or took longer.
	static QString synchronousDownload(const QUrl &url, const QString &destinationFolder, bool overwriteFile);

	DECLARE_ABSTRACT_OBJECT(FileDownloader)

signals:
	void urlChanged(QUrl url);
	void downloadFolderChanged(QString downloadFolder);
	void readBytesChanged(qint64 readBytes);
	void totalBytesChanged(qint64 totalBytes);
	void downloadingChanged(bool downloading);
	void checksumChanged();
	void downloadFinished(QString filePath);
	void downloadFailed();

private:
	void handleReadyData();
	// Appends what the reply holds to the file; false when the file took less.
	bool writeReceived();
	void handleDownloadFinished();
	void handleError(QNetworkReply::NetworkError code);
	void handleSslErrors(const QList<QSslError> &errors);
	void handleTimeout();
	void outputError();
	void fail();
	void cleanDownloadEnd();
	void setDownloading(bool downloading);
	QString destinationFor(const QString &folder) const;

	QUrl mUrl;
	QString mDownloadFolder;
	QFile mDestinationFile;
	QString mCheckSum;
	qint64 mReadBytes = 0;
	qint64 mTotalBytes = 0;
	bool mDownloading = false;
	bool mOverwriteFile = false;
	QPointer<QNetworkReply> mNetworkReply;
	QNetworkAccessManager mManager;
	qint64 mTimeoutReadBytes = 0;
	QTimer mTimeout;
};
