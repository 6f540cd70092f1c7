#include "Paths.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "tool/Constants.hpp"

namespace {
[[noreturn]] void failOnDirectory(const QString &path) {
	qFatal("Unable to access at directory: `%s`", path.toUtf8().constData());
}

QString getWritableDirPath(QStandardPaths::StandardLocation location, const char *relativePath) {
	const QString path = QStandardPaths::writableLocation(location) + QString::fromUtf8(relativePath);
	if (!QDir(path).exists() && !QDir().mkpath(path)) failOnDirectory(path);
	return QDir::toNativeSeparators(path);
}

// Creates the folder of `path` and, when `path` names a file, the empty file.
void ensureFilePathExists(const QString &path) {
	const QString folder = QFileInfo(path).path();
	if (!QDir(folder).exists() && !QDir().mkpath(folder)) failOnDirectory(folder);
	if (QFile::exists(path)) return;
	QFile file(path);
	if (!file.open(QIODevice::ReadWrite)) qFatal("Unable to access at path: `%s`", path.toUtf8().constData());
}

// The folder that holds the program's "bin" folder.
QDir getAppPackageDir() {
	QDir dir(QCoreApplication::applicationDirPath());
	if (dir.dirName() == QLatin1String("MacOS")) {
		dir.cdUp();
	} else if (!dir.exists(QStringLiteral("lib")) && !dir.exists(QStringLiteral("lib64"))) {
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
	if (!dir.cd(QStringLiteral("share"))) {
		dir.mkdir(QStringLiteral("share"));
		dir.cd(QStringLiteral("share"));
	}
	const QDir executableDir(QCoreApplication::applicationDirPath());
	const QString relative = executableDir.relativeFilePath(dir.absolutePath());
	qInfo().noquote().nospace() << executableDir.absolutePath() << " VS " << dir.absolutePath() << " == " << relative;
	return relative;
}
} // namespace

QString Paths::getAppLocalDirPath() {
	return getWritableDirPath(QStandardPaths::AppLocalDataLocation, "/");
}

QString Paths::getAvatarsDirPath() {
	return getWritableDirPath(QStandardPaths::AppLocalDataLocation, Constants::PathAvatars);
}

QString Paths::getVCardsPath() {
	return getWritableDirPath(QStandardPaths::AppLocalDataLocation, Constants::PathVCards);
}

QString Paths::getCapturesDirPath() {
	return getWritableDirPath(QStandardPaths::DocumentsLocation, Constants::PathCaptures);
}

QString Paths::getCodecsDirPath() {
	// Libraries are loaded from there: the folder is the user's alone.
	const QString path = getWritableDirPath(QStandardPaths::AppLocalDataLocation, Constants::PathCodecs);
	QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
	return path;
}

QString Paths::getDownloadDirPath() {
	return getWritableDirPath(QStandardPaths::AppLocalDataLocation, Constants::PathFiles);
}

QString Paths::getLogsDirPath() {
	return getWritableDirPath(QStandardPaths::AppLocalDataLocation, Constants::PathLogs);
}

QString Paths::getUserCertificatesDirPath() {
	return getWritableDirPath(QStandardPaths::AppLocalDataLocation, Constants::PathUserCertificates);
}

QString Paths::getZrtpSecretsFilePath() {
	const QString path = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
	                     QString::fromUtf8(Constants::PathZrtpSecrets);
	ensureFilePathExists(path);
	return QDir::toNativeSeparators(path);
}

QString Paths::getConfigDirPath(bool writable) {
	const QString path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/");
	if (writable) ensureFilePathExists(path);
	return QDir::toNativeSeparators(path);
}

QString Paths::getConfigFilePath(const QString &configPath, bool writable) {
	QString path;
	if (configPath.isEmpty()) {
		path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
		       QString::fromUtf8(Constants::PathConfig);
	} else if (const QFileInfo given(configPath); writable || (given.exists() && given.isFile())) {
		path = given.absoluteFilePath();
	} else {
		const QFileInfo candidate(getConfigDirPath(false) + QStringLiteral("/") + configPath);
		if (candidate.exists() && candidate.isFile()) path = candidate.absoluteFilePath();
	}
	if (writable) ensureFilePathExists(path);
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
	return QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).relativeFilePath(dir.absolutePath()));
}

QString Paths::getInstalledDesktopEntryPath(const QString &fileName) {
	const QString beside = getAppPackageDir().absoluteFilePath(QStringLiteral("share/applications/") + fileName);
	if (QFileInfo(beside).isFile()) return QDir::toNativeSeparators(beside);
	QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
	folders.removeAll(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
	for (const QString &folder : std::as_const(folders)) {
		const QString path = folder + QLatin1Char('/') + fileName;
		if (QFileInfo(path).isFile()) return QDir::toNativeSeparators(path);
	}
	return QString();
}

bool Paths::filePathExists(const QString &path, bool isWritable) {
	const QFileInfo info(path);
	if (!info.absoluteDir().exists()) return false;
	if (isWritable && !info.isWritable()) return false;
	return info.exists();
}

bool Paths::isSameRelativeFile(const QString &filePath, const QString &relativeFilePath) {
	return filePath != relativeFilePath && QFileInfo(filePath) == QFileInfo(relativeFilePath);
}
