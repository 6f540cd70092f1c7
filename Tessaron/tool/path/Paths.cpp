/*
 * Works out where the program's data, configuration, package and desktop-entry files are, and
 * makes the private folders and files as their paths are asked for. Those folders go through
 * ensurePrivateFolder and the files through ensurePrivateFileExists; both end the process with
 * qFatal when nothing usable is there. Package paths start from getAppPackageDir, which reads the
 * executable's folder, so the QCoreApplication must exist before they are asked for. No path is
 * kept between calls, so a private folder deleted during the run is made again at the next
 * request.
 */
#include "Paths.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "tool/Constants.hpp"

#include <tessaron/private-files.hh>

namespace {
[[noreturn]] void failOnDirectory(const QString &path) {
	qFatal("Unable to access at directory: `%s`", path.toUtf8().constData());
}

std::string fileName(const QString &path) {
	return QFile::encodeName(path).toStdString();
}

// Makes the folder, and its missing parents, the user's alone; a folder that cannot be made so is still used.
void ensurePrivateFolder(const QString &folder) {
	if (!tessaron::files::makePrivateFolder(fileName(folder)) && !QDir(folder).exists()) failOnDirectory(folder);
}

// The program's own folder under `location`, and `relativePath` in it: they hold the configuration, the
// databases and the keys, so both are the user's alone.
QString getPrivateDirPath(QStandardPaths::StandardLocation location, const char *relativePath) {
	const QString own = QStandardPaths::writableLocation(location);
	// The two texts are joined as they are, so `relativePath` has to begin with "/"; "/" alone
	// gives the program's own folder with the ending separator callers append to.
	const QString path = own + QString::fromUtf8(relativePath);
	// The outer folder comes first, so it is already private when the inner one is made in it.
	for (const QString &folder : {own, path})
		ensurePrivateFolder(folder);
	return QDir::toNativeSeparators(path);
}

// Creates the file empty and the user's alone, with its missing folders; an existing one becomes the user's alone.
void ensurePrivateFileExists(const QString &path) {
	if (!tessaron::files::makePrivateFile(fileName(path)) && !QFileInfo(path).isFile())
		qFatal("Unable to access at path: `%s`", path.toUtf8().constData());
}

// The folder that holds the program's "bin" folder.
QDir getAppPackageDir() {
	QDir dir(QCoreApplication::applicationDirPath());
	// In a macOS bundle the executable lies in Contents/MacOS, so one step up gives Contents.
	if (dir.dirName() == QLatin1String("MacOS")) {
		dir.cdUp();
	} else if (!dir.exists(QStringLiteral("lib")) && !dir.exists(QStringLiteral("lib64"))) {
		// With "lib" or "lib64" beside the executable, its own folder is the package; otherwise
		// the parent is, so /opt/app/bin gives /opt/app. The test below only warns: the parent is
		// returned either way.
		dir.cdUp();
		if (!dir.exists(QStringLiteral("lib")) && !dir.exists(QStringLiteral("lib64")) &&
		    !dir.exists(QStringLiteral("plugins"))) {
			// Once per run: every path asked goes through here.
			static const bool warned = [] {
				qWarning() << "The application's location is not correct: You have to put your 'bin/' folder next "
				              "to 'lib/' or 'plugins/' folder.";
				return true;
			}();
			Q_UNUSED(warned);
		}
	}
	return dir;
}

QString getAppPackageDataDirPath() {
	QDir dir = getAppPackageDir();
	// A failed cd leaves `dir` on the package folder, which is why mkdir can create "share" there
	// before the second cd.
	if (!dir.cd(QStringLiteral("share"))) {
		dir.mkdir(QStringLiteral("share"));
		dir.cd(QStringLiteral("share"));
	}
	const QDir executableDir(QCoreApplication::applicationDirPath());
	// The result is relative to the executable's folder, not absolute: /opt/app/bin and
	// /opt/app/share give "../share".
	const QString relative = executableDir.relativeFilePath(dir.absolutePath());
	qInfo().noquote().nospace() << executableDir.absolutePath() << " VS " << dir.absolutePath() << " == " << relative;
	return relative;
}
} // namespace

QString Paths::getAppLocalDirPath() {
	return getPrivateDirPath(QStandardPaths::AppLocalDataLocation, "/");
}

QString Paths::getAvatarsDirPath() {
	return getPrivateDirPath(QStandardPaths::AppLocalDataLocation, Constants::PathAvatars);
}

QString Paths::getVCardsPath() {
	return getPrivateDirPath(QStandardPaths::AppLocalDataLocation, Constants::PathVCards);
}

QString Paths::getCapturesDirPath() {
	// Recordings and pasted pictures are the user's alone; the documents folder that holds theirs is not the
	// program's, and keeps its mode.
	const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
	                     QString::fromUtf8(Constants::PathCaptures);
	ensurePrivateFolder(path);
	return QDir::toNativeSeparators(path);
}

QString Paths::getCodecsDirPath() {
	// Libraries are loaded from there: the folder is the user's alone.
	return getPrivateDirPath(QStandardPaths::AppLocalDataLocation, Constants::PathCodecs);
}

QString Paths::getDownloadDirPath() {
	return getPrivateDirPath(QStandardPaths::AppLocalDataLocation, Constants::PathFiles);
}

QString Paths::getLogsDirPath() {
	return getPrivateDirPath(QStandardPaths::AppLocalDataLocation, Constants::PathLogs);
}

QString Paths::getUserCertificatesDirPath() {
	return getPrivateDirPath(QStandardPaths::AppLocalDataLocation, Constants::PathUserCertificates);
}

QString Paths::getZrtpSecretsFilePath() {
	// getAppLocalDirPath has already made the folder private when the file is created in it;
	// cleanPath removes a separator doubled by the joining.
	const QString path = QDir::cleanPath(getAppLocalDirPath() + QString::fromUtf8(Constants::PathZrtpSecrets));
	ensurePrivateFileExists(path);
	return QDir::toNativeSeparators(path);
}

QString Paths::getConfigDirPath(bool writable) {
	if (writable) return getPrivateDirPath(QStandardPaths::AppConfigLocation, "/");
	return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
	                                QStringLiteral("/"));
}

// With `writable`, a given name is taken from the current folder whether or not the file exists.
// Without it, "my.cfg" is tried in the current folder first and in the configuration folder next.
QString Paths::getConfigFilePath(const QString &configPath, bool writable) {
	QString path;
	if (configPath.isEmpty()) {
		path = QDir::cleanPath(getConfigDirPath(writable) + QString::fromUtf8(Constants::PathConfig));
	} else if (const QFileInfo given(configPath); writable || (given.exists() && given.isFile())) {
		path = given.absoluteFilePath();
	} else {
		const QFileInfo candidate(getConfigDirPath(false) + QStringLiteral("/") + configPath);
		if (candidate.exists() && candidate.isFile()) path = candidate.absoluteFilePath();
	}
	// `path` cannot be empty here: with `writable` it is either the default file or the absolute
	// form of the name given.
	if (writable) ensurePrivateFileExists(path);
	return QDir::toNativeSeparators(path);
}

QString Paths::getFactoryConfigFilePath() {
	return QDir::toNativeSeparators(getAppPackageDataDirPath() + QString::fromUtf8(Constants::PathFactoryConfig));
}

QString Paths::getAppRootCaFilePath() {
	return QDir::toNativeSeparators(getAppPackageDataDirPath() + QStringLiteral("/tessaron/rootca.pem"));
}

QString Paths::getPackageTopDirPath() {
	return QDir::toNativeSeparators(getAppPackageDataDirPath());
}

QString Paths::getPackageTsPluginsDirPath() {
	QDir dir = getAppPackageDir();
	dir.cd(QStringLiteral("lib/trellisa/plugins"));
	// Relative like the data folder: from /opt/app/bin an existing plugin folder gives
	// "../lib/trellisa/plugins".
	return QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).relativeFilePath(dir.absolutePath()));
}

QString Paths::getInstalledDesktopEntryPath(const QString &fileName) {
	const QString beside = getAppPackageDir().absoluteFilePath(QStringLiteral("share/applications/") + fileName);
	if (QFileInfo(beside).isFile()) return QDir::toNativeSeparators(beside);
	QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
	// standardLocations lists the user's writable folder too; it is taken out so that an entry
	// placed there does not pass for an installation. The others keep their order, and the first
	// that holds the file wins.
	folders.removeAll(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
	for (const QString &folder : std::as_const(folders)) {
		const QString path = folder + QLatin1Char('/') + fileName;
		if (QFileInfo(path).isFile()) return QDir::toNativeSeparators(path);
	}
	return QString();
}

bool Paths::filePathExists(const QString &path, bool isWritable) {
	const QFileInfo info(path);
	// A relative path is judged from the current folder.
	if (!info.absoluteDir().exists()) return false;
	if (isWritable && !info.isWritable()) return false;
	return info.exists();
}

bool Paths::isSameRelativeFile(const QString &filePath, const QString &relativeFilePath) {
	// The comparison is between files, not texts: "dir/../a.wav" and "a.wav" give true when both
	// lead to one existing file, while two equal texts give false.
	return filePath != relativeFilePath && QFileInfo(filePath) == QFileInfo(relativeFilePath);
}
