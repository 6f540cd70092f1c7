// Utils: file kinds, saved file names, and the files the application writes (avatars, vCards, pasted images).
#include "Utils.hpp"

#include <QClipboard>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTextStream>
#include <QUuid>

#include "tool/path/Paths.hpp"

#include <tessaron/private-files.hh>

namespace {
// For a file that can be opened, Qt may look at the content as well as the name; for a path that
// does not exist, the name alone decides.
QString mimeTypeName(const QString &path) {
	return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchDefault).name();
}

// The part may stand anywhere in the MIME name, and an empty path matches nothing.
bool mimeTypeContains(const QString &path, const char *part) {
	return !path.isEmpty() && mimeTypeName(path).contains(QLatin1String(part));
}

QString newUuid() {
	return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
} // namespace

// Underscores and hyphens are removed from both names because they serve as separators here: from
// "al-ice" and to "bob_1" with number 2 give "<time>-2_alice_bob1". A number of 1 or less adds
// nothing, and the caller appends the extension.
QString Utils::generateSavedFilename(const QString &from, const QString &to, int number) {
	static const QRegularExpression forbidden(QStringLiteral("[<>:\"/\\\\?*+|_-]+"));
	QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
	if (number > 1) time += QLatin1Char('-') + QString::number(number);
	// One pass, so that a "%" in a name is kept as it is.
	return QStringLiteral("%1_%2_%3").arg(time, QString(from).remove(forbidden), QString(to).remove(forbidden));
}

// A free path is returned unchanged. For an existing "/d/a.tar.gz", baseName stops at the first
// dot and completeSuffix takes the rest, so "/d/a (1).tar.gz" is tried first. After 99 taken names
// the result is empty and the flag false. Nothing is created: the name is not reserved for the
// caller.
QString Utils::getSafeFilePath(const QString &filePath, bool *soFarSoGood) {
	if (soFarSoGood) *soFarSoGood = true;
	const QFileInfo info(filePath);
	if (!info.exists()) return filePath;
	const QString prefix = QStringLiteral("%1/%2").arg(info.absolutePath(), info.baseName());
	const QString suffix = info.completeSuffix();
	for (int number = 1; number < 100; ++number) {
		const QString candidate = QStringLiteral("%1 (%2).%3").arg(prefix, QString::number(number), suffix);
		if (!QFileInfo::exists(candidate)) return candidate;
	}
	if (soFarSoGood) *soFarSoGood = false;
	return QString();
}

// Builds a path directly inside folder, or returns an empty string when no usable name is left.
// Separators are removed, not replaced: "../x.vcf" becomes "..x.vcf", an ordinary file name, while
// "." and ".." are refused.
QString Utils::getFilePathInFolder(const QString &folder, const QString &fileName) {
	static const QRegularExpression forbidden(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
	const QString name = QString(fileName).remove(forbidden);
	if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QString();
	// The folder is made absolute and cleaned first, so that the prefix test below compares two
	// paths of the same form.
	const QString root = QDir::cleanPath(QDir(folder).absolutePath());
	const QString path = QDir::cleanPath(root + QLatin1Char('/') + name);
	// What is left can no longer name a parent, but the final check keeps the promise whatever the name.
	if (!path.startsWith(root + QLatin1Char('/'))) return QString();
	return path;
}

QString Utils::getCaptureDirpaths() {
	return Paths::getCapturesDirPath();
}

QString Utils::getFilename(const QUrl &url) {
	return url.fileName(QUrl::FullyDecoded);
}

bool Utils::fileExists(const QString &path) {
	return QFileInfo::exists(path);
}

bool Utils::isWritableFolder(const QString &path) {
	const QFileInfo folder(path);
	return !path.isEmpty() && folder.isDir() && folder.isWritable();
}

bool Utils::isImage(const QString &path) {
	if (!mimeTypeContains(path, "image/")) return false;
	// A file not there yet is judged by its name. One that exists must also be readable and hold
	// exactly one picture, which keeps this test and isAnimatedImage from both being true.
	if (!QFileInfo::exists(path)) return true;
	QImageReader reader(path);
	return reader.canRead() && reader.imageCount() == 1;
}

bool Utils::isAnimatedImage(const QString &path) {
	if (path.isEmpty() || !QFileInfo::exists(path) || !mimeTypeContains(path, "image/")) return false;
	QImageReader reader(path);
	return reader.canRead() && reader.supportsAnimation() && reader.imageCount() > 1;
}

bool Utils::isVideo(const QString &path) {
	return mimeTypeContains(path, "video/");
}

bool Utils::isPdf(const QString &path) {
	return mimeTypeContains(path, "application/pdf");
}

bool Utils::isText(const QString &path) {
	return mimeTypeContains(path, "text");
}

// Both picture tests are needed, since isImage refuses files with several frames.
bool Utils::canHaveThumbnail(const QString &path) {
	return isImage(path) || isAnimatedImage(path) || isVideo(path);
}

QString Utils::createAvatar(const QUrl &fileUrl) {
	const QString path = fileUrl.toLocalFile();
	if (path.isEmpty()) return QString();
	if (path.startsWith(QLatin1String("image:"))) return path;
	if (!QFileInfo::exists(path)) {
		qWarning().noquote() << "[Utils] Avatar not found at " + path;
		return QString();
	}
	// Tested before the copy, so that a file Qt cannot read as a picture leaves nothing in the
	// avatars folder.
	if (QImageReader::imageFormat(path).isEmpty()) {
		qWarning().noquote() << "[Utils] Avatar extension not supported by QImageReader for " + path;
		return QString();
	}
	// A fresh name for each copy matters because QFile::copy refuses to overwrite an existing
	// file.
	const QString name = QStringLiteral("%1.%2").arg(newUuid(), QFileInfo(path).suffix());
	const QString destination = Paths::getAvatarsDirPath() + name;
	if (!QFile::copy(path, destination)) {
		qWarning().noquote() << "[Utils] Avatar couldn't be created to " + destination;
		return QString();
	}
	return QStringLiteral("image://%1/%2").arg(QStringLiteral("avatar"), name);
}

// The argument is a QStandardPaths::StandardLocation value passed as int. A standard folder can
// have a path without existing, so it is tested, and the home folder stands in for it.
QUrl Utils::userFolder(int location) {
	const QString folder = QStandardPaths::writableLocation(QStandardPaths::StandardLocation(location));
	return QUrl::fromLocalFile(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath());
}

// The list follows the image plugins present at run time; a format "png" becomes "*.png".
QStringList Utils::pictureGlobs() {
	QStringList globs;
	for (const QByteArray &format : QImageReader::supportedImageFormats())
		globs << QStringLiteral("*.") + QString::fromLatin1(format);
	return globs;
}

// Gives the SHA-256 as 64 hexadecimal characters, read through the device so the file need not be
// loaded whole. An empty string means the file could not be read; an empty file still has a
// checksum.
QString Utils::getFileChecksum(const QString &filePath) {
	QFile file(filePath);
	if (!file.open(QIODevice::ReadOnly)) return QString();
	QCryptographicHash hash(QCryptographicHash::Sha256);
	if (!hash.addData(&file)) return QString();
	return QString::fromLatin1(hash.result().toHex());
}

QString Utils::createVCardFile(const QString &username, const QString &vcardAsString) {
	// The user name comes from the contact: it names a file of the vCards folder and nothing else.
	const QString path = getFilePathInFolder(Paths::getVCardsPath(), username + QStringLiteral(".vcf"));
	if (path.isEmpty()) return QString();
	QFile file(path);
	// Truncate replaces an earlier card of the same user name.
	if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return QString();
	// Declared after file so that it is destroyed first: its destructor flushes the buffered text
	// while the file is still open.
	QTextStream stream(&file);
	stream.setEncoding(QStringConverter::Utf8);
	stream << vcardAsString;
	return path;
}

// The order in the condition below matters: makePrivateFile comes before save, and if it reports
// failure no picture is written.
QString Utils::saveClipboardImageToFile() {
	const QImage image = QGuiApplication::clipboard()->image();
	if (image.isNull()) {
		qDebug() << "[Utils] Clipboard does not contain an image!";
		return QString();
	}
	const QString path = Paths::getCapturesDirPath() + QStringLiteral("paste_%1.png").arg(newUuid());
	// What the user copied may be anything private: the picture is theirs alone, as their recordings are.
	if (!tessaron::files::makePrivateFile(QFile::encodeName(path).toStdString()) || !image.save(path, "PNG")) {
		qDebug() << "[Utils] Failed to save clipboard image to file!";
		return QString();
	}
	return path;
}

// The size is asked of the reader without applying an orientation stored in the picture. For a
// photo stored as 4000x3000 with a quarter turn, getImage returns 3000x4000.
QSize Utils::getImageSize(const QString &path) {
	QImageReader reader(path);
	reader.setDecideFormatFromContent(true);
	return reader.size();
}

QImage Utils::getImage(const QString &pUri) {
	QImageReader reader(pUri);
	reader.setAutoTransform(true);
	// A trial load with the default settings comes first; only if it fails, for instance because
	// the extension does not match the data, is the format decided from the content.
	if (QImage(pUri).isNull()) reader.setDecideFormatFromContent(true);
	return reader.read();
}
