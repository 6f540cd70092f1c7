// The program's data and configuration folders, and the files in them that may hold secrets (the configuration,
// the databases with their side files, the ZRTP cache, the DTLS key), as the tests of a start check them.
#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <sys/stat.h>

namespace privateFiles {

inline QStringList folders() {
	return {QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
	        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)};
}

// Every such folder or file there, "<path> <octal mode>", that its group or others may read, write or enter.
inline QStringList openToOthers() {
	QStringList open;
	const auto check = [&open](const QString &path) {
		struct stat st {};
		if (::stat(QFile::encodeName(path).constData(), &st) != 0 || (st.st_mode & 077))
			open << path + " " + QString::number(st.st_mode & 07777, 8);
	};
	for (const QString &folder : folders()) {
		check(folder);
		const QStringList names =
		    QDir(folder).entryList({"tessaronrc*", "zidcache*", "*.db", "*.db-*", "*.pem"}, QDir::Files | QDir::Hidden);
		for (const QString &name : names)
			check(folder + "/" + name);
	}
	return open;
}

// Opens them to others, as another program or a former version could have left them.
inline void openThemToOthers() {
	for (const QString &folder : folders()) {
		::chmod(QFile::encodeName(folder).constData(), 0755);
		for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
			::chmod(QFile::encodeName(folder + "/" + name).constData(), 0644);
	}
}

} // namespace privateFiles
