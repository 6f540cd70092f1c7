// Every file and folder that the application reads, writes or hands to the engine. Folders are created on
// demand; one that cannot be created ends the process. The data and configuration folders, and the files made
// here, are the user's alone (0700, 0600), made so again when found open to others. Paths are returned with
// native separators.
#pragma once

#include <QString>

namespace Paths {
// ---- folders under the standard locations (each ends with a separator)
QString getAppLocalDirPath();
QString getAvatarsDirPath();
QString getVCardsPath();
QString getCapturesDirPath();
QString getCodecsDirPath();
QString getDownloadDirPath();
QString getLogsDirPath();
QString getUserCertificatesDirPath();

// ---- files
// Created empty, with its folder, when missing.
QString getZrtpSecretsFilePath();
// The configuration folder; created when missing only when `writable`.
QString getConfigDirPath(bool writable = true);
// The engine configuration file: the default one for an empty `configPath`; otherwise `configPath` itself
// when writable or existing, else that name inside the configuration folder when it exists there, else
// empty. When `writable`, the file is created empty when missing.
QString getConfigFilePath(const QString &configPath = QString(), bool writable = true);
QString getFactoryConfigFilePath();
QString getAppRootCaFilePath();

// ---- folders of the package, relative to the executable's folder
QString getPackageTopDirPath();
QString getPackageTsPluginsDirPath();
// The applications entry `fileName` of an installation of the program: the one installed beside the executable
// (the package's share/applications), else one in the system's applications folders (never the user's own);
// empty when there is none.
QString getInstalledDesktopEntryPath(const QString &fileName);

// ---- tests
// True when the folder of `path` exists, the file too, and, when `isWritable`, the file is writable.
bool filePathExists(const QString &path, bool isWritable = false);
// True when two different texts name the same file.
bool isSameRelativeFile(const QString &filePath, const QString &relativeFilePath);
} // namespace Paths
