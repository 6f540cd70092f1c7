// A codec the engine does not ship that the user may install: its archive is downloaded over HTTPS, checked
// against the SHA-256 digest of the configuration (never a value from the download), unpacked into the private
// codecs folder with the digest of the library recorded beside it, and loaded. An installed codec is updated at
// start-up when the configuration names another archive: the update waits under ".in" until the next start.
// Address and digest come from the configuration ("app"/"h264_plugin_url", "h264_plugin_sha256"); without a
// digest nothing is installed. GUI thread, built in the engine thread by the codec list.
#pragma once

#include <QSharedPointer>

#include "PayloadTypeCore.hpp"

class DownloadablePayloadTypeModel;

class DownloadablePayloadTypeCore : public PayloadTypeCore {
	Q_OBJECT
public:
	static QSharedPointer<DownloadablePayloadTypeCore> create(Family family,
	                                                          const QString &mimeType,
	                                                          const QString &encoderDescription,
	                                                          const QString &downloadUrl,
	                                                          const QString &installName,
	                                                          const QString &checkSum);
	DownloadablePayloadTypeCore(Family family,
	                            const QString &mimeType,
	                            const QString &encoderDescription,
	                            const QString &downloadUrl,
	                            const QString &installName,
	                            const QString &checkSum);
	~DownloadablePayloadTypeCore() override;
	void setSelf(QSharedPointer<DownloadablePayloadTypeCore> me);

	// One install (or, with isUpdate, update) run: downloadError(), extractError() or loaded(success) ends it.
	Q_INVOKABLE void downloadAndExtract(bool isUpdate = false);
	// An installed codec whose version file names another archive (or cannot be read).
	bool shouldDownloadUpdate() const;

	DECLARE_ABSTRACT_OBJECT(DownloadablePayloadTypeCore)

signals:
	void extractSuccess(QString filePath);
	void downloadError();
	void extractError();
	void loaded(bool success);

private:
	QString versionFilePath() const;

	QString mDownloadUrl;
	QString mInstallName;
	QString mCheckSum;
	std::shared_ptr<DownloadablePayloadTypeModel> mDownloadablePayloadTypeModel;
	QSharedPointer<SafeConnection<DownloadablePayloadTypeCore, DownloadablePayloadTypeModel>>
	    mDownloadablePayloadTypeModelConnection;
};
