/*
 * Installs a codec library from an archive and tells whether another archive is due.
 * downloadAndExtract checks the address and digest, downloads, compares the archive's digest,
 * extracts, records the library's digest and the archive's address, and emits extractSuccess; the
 * connections of setSelf then have the library loaded in the engine thread and the result returned
 * as loaded. A failure before loading ends in downloadError or extractError. The version file
 * links the two public steps: the install writes it, and shouldDownloadUpdate reads it.
 */
#include "DownloadablePayloadTypeCore.hpp"

#include <QDebug>
#include <QFile>
#include <QJSEngine>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include "core/App.hpp"
#include "model/payload-type/DownloadablePayloadTypeModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/file/FileDownloader.hpp"
#include "tool/file/FileExtractor.hpp"
#include "tool/path/Paths.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
bool writeWhole(const QString &path, const QByteArray &content) {
	// QSaveFile writes to a temporary file and replaces the target in commit, so a short write or
	// a full disk leaves the former file as it was.
	QSaveFile file(path);
	return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}
} // namespace

QSharedPointer<DownloadablePayloadTypeCore> DownloadablePayloadTypeCore::create(Family family,
                                                                                const QString &mimeType,
                                                                                const QString &encoderDescription,
                                                                                const QString &downloadUrl,
                                                                                const QString &installName,
                                                                                const QString &checkSum) {
	QSharedPointer<DownloadablePayloadTypeCore> core(
	    new DownloadablePayloadTypeCore(family, mimeType, encoderDescription, downloadUrl, installName, checkSum),
	    &deferDeletion);
	core->setSelf(core);
	core->moveToThread(App::getInstance()->thread());
	return core;
}

// The digest is kept in lower case because the pattern in downloadAndExtract accepts a to f but
// not A to F; one given in capitals would otherwise be refused.
DownloadablePayloadTypeCore::DownloadablePayloadTypeCore(Family family,
                                                         const QString &mimeType,
                                                         const QString &encoderDescription,
                                                         const QString &downloadUrl,
                                                         const QString &installName,
                                                         const QString &checkSum) :
    PayloadTypeCore(family, mimeType, encoderDescription),
    mDownloadUrl(downloadUrl), mInstallName(installName), mCheckSum(checkSum.toLower()) {
	mDownloadablePayloadTypeModel = Utils::makeQObject_ptr<DownloadablePayloadTypeModel>();
}

DownloadablePayloadTypeCore::~DownloadablePayloadTypeCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void DownloadablePayloadTypeCore::setSelf(QSharedPointer<DownloadablePayloadTypeCore> me) {
	mDownloadablePayloadTypeModelConnection =
	    SafeConnection<DownloadablePayloadTypeCore, DownloadablePayloadTypeModel>::create(
	        me, mDownloadablePayloadTypeModel);
	// Loading runs in the engine thread, so the path is handed over by value, and the model's
	// answer is brought back to the GUI thread as this object's own loaded signal.
	mDownloadablePayloadTypeModelConnection->makeConnectToCore(
	    &DownloadablePayloadTypeCore::extractSuccess, [this](const QString &filePath) {
		    mDownloadablePayloadTypeModelConnection->invokeToModel(
		        [this, filePath]() { mDownloadablePayloadTypeModel->loadLibrary(filePath); });
	    });
	mDownloadablePayloadTypeModelConnection->makeConnectToModel(
	    &DownloadablePayloadTypeModel::loaded, [this](bool success) {
		    mDownloadablePayloadTypeModelConnection->invokeToCore([this, success]() { emit loaded(success); });
	    });
}

QString DownloadablePayloadTypeCore::versionFilePath() const {
	// The parts are joined as they are, so the folder path has to end with a separator. Mime type
	// H264 gives H264.txt.
	return Paths::getCodecsDirPath() + getMimeType() + QStringLiteral(".txt");
}

void DownloadablePayloadTypeCore::downloadAndExtract(bool isUpdate) {
	mustBeInMainThread(log().arg(QStringLiteral("void DownloadablePayloadTypeCore::downloadAndExtract(bool)")));
	qInfo().noquote() << log().arg(QStringLiteral("Downloading `%1` codec…").arg(getMimeType()));
	// Native code comes only over HTTPS and only against a digest known beforehand.
	static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{64}$"));
	// QUrl gives the scheme in lower case, so HTTPS passes as well. An empty digest fails the
	// pattern and stops the install before anything is fetched.
	if (QUrl(mDownloadUrl).scheme() != QLatin1String("https") || !digest.match(mCheckSum).hasMatch()) {
		qWarning().noquote() << log().arg(
		    QStringLiteral("Codec `%1` is not installed: it needs an https address and its SHA-256 digest.")
		        .arg(getMimeType()));
		emit downloadError();
		return;
	}
	const QString folder = Paths::getCodecsDirPath();
	const QString checkSum = mCheckSum;
	auto downloader = new FileDownloader(this);
	downloader->setUrl(QUrl(mDownloadUrl));
	downloader->setDownloadFolder(folder);
	// An archive of an earlier run is replaced, never picked up.
	downloader->setOverwriteFile(true);
	// Belongs to the downloader, so the handlers below delete just that one and the extractor goes
	// with it.
	auto extractor = new FileExtractor(downloader);
	extractor->setExtractFolder(folder);
	// An update is unpacked beside the installed library: libx.so becomes libx.so.in, and the file
	// in place is not overwritten.
	extractor->setExtractName(mInstallName + (isUpdate ? QStringLiteral(".in") : QString()));
	connect(downloader, &FileDownloader::downloadFinished, this,
	        [this, downloader, extractor, checkSum](const QString &filePath) {
		        extractor->setFile(filePath);
		        // Taken from the file on disk before extraction, so an archive with another digest
		        // is removed unopened.
		        const QString computed = Utils::getFileChecksum(filePath);
		        if (computed != checkSum) {
			        qWarning().noquote() << log().arg(QStringLiteral("File cannot be downloaded : Bad checksum : "))
			                             << computed;
			        downloader->remove();
			        downloader->deleteLater();
			        emit downloadError();
			        return;
		        }
		        extractor->extract();
	        });
	connect(downloader, &FileDownloader::downloadFailed, this, [this, downloader]() {
		downloader->deleteLater();
		emit downloadError();
	});
	connect(extractor, &FileExtractor::extractFinished, this, [this, downloader, extractor]() {
		const QString library = extractor->getDestinationFile();
		downloader->remove();
		downloader->deleteLater();
		// The version file names the archive; the digest file records the library made from the checked archive,
		// which is all that is ever loaded.
		const QString libraryDigest = Utils::getFileChecksum(library);
		// The order matters: the version file comes last, so if the library's digest cannot be
		// made or stored, it keeps its former text and shouldDownloadUpdate goes on reporting the
		// update.
		if (libraryDigest.isEmpty() ||
		    !writeWhole(ToolModel::getCodecDigestFilePath(library), libraryDigest.toLatin1()) ||
		    !writeWhole(versionFilePath(), mDownloadUrl.toUtf8())) {
			qWarning().noquote() << log().arg(
			    QStringLiteral("Unable to write codec version in: `%1`.").arg(versionFilePath()));
			QFile::remove(library);
			QFile::remove(ToolModel::getCodecDigestFilePath(library));
			emit extractError();
			return;
		}
		emit extractSuccess(library);
	});
	connect(extractor, &FileExtractor::extractFailed, this, [this, downloader]() {
		downloader->remove();
		downloader->deleteLater();
		emit extractError();
	});
	downloader->download();
}

bool DownloadablePayloadTypeCore::shouldDownloadUpdate() const {
	const QString path = versionFilePath();
	QFile version(path);
	// Neither a record nor a library means there is nothing to update; a first install is not
	// decided here.
	if (!version.exists() && !QFile::exists(Paths::getCodecsDirPath() + mInstallName)) {
		qInfo().noquote() << log().arg(QStringLiteral("Codec `%1` is not installed.").arg(path));
		return false;
	}
	// Also taken when the library is there without a version file, since opening a missing file
	// fails: what is installed is unknown, so it is fetched again.
	if (!version.open(QIODevice::ReadOnly)) {
		qWarning().noquote() << log().arg(
		    QStringLiteral("Codec `%1` : unable to read codec version, attempting download.").arg(path));
		return true;
	}
	// The record is the address of the installed archive. With codec-1.zip on record and
	// codec-2.zip offered the texts differ and the answer is true; a difference in case alone does
	// not count.
	if (QString::fromUtf8(version.readAll()).compare(mDownloadUrl, Qt::CaseInsensitive) == 0) {
		qInfo().noquote() << log().arg(QStringLiteral("Codec `%1` is installed and up to date.").arg(path));
		return false;
	}
	return true;
}
