// File and folder locations, created on demand under a temporary HOME.
#include "TestApplication.hpp"
#include "tool/path/Paths.hpp"

// The expected locations are asked of QStandardPaths at run time, so the tests follow whatever
// HOME they run under. Several tests create files or move the process's current folder, which is
// shared by the whole program.
class PathsTest : public QObject {
	Q_OBJECT
private slots:
	// The getters run while the table is being filled, so the folders should already exist when
	// the rows are checked. Each expected path ends with a slash, which QCOMPARE makes part of the
	// contract.
	void foldersAreCreatedUnderTheStandardLocations_data() {
		QTest::addColumn<QString>("path");
		QTest::addColumn<QString>("expected");
		const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
		const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
		QTest::newRow("data") << Paths::getAppLocalDirPath() << data + "/";
		QTest::newRow("avatars") << Paths::getAvatarsDirPath() << data + "/avatars/";
		QTest::newRow("vcards") << Paths::getVCardsPath() << data + "/vcards/";
		QTest::newRow("captures") << Paths::getCapturesDirPath() << documents + "/orvane/captures/";
		QTest::newRow("codecs") << Paths::getCodecsDirPath() << data + "/codecs/";
		QTest::newRow("files") << Paths::getDownloadDirPath() << data + "/files/";
		QTest::newRow("logs") << Paths::getLogsDirPath() << data + "/logs/";
		QTest::newRow("certificates") << Paths::getUserCertificatesDirPath() << data + "/usr-crt/";
		QTest::newRow("configuration") << Paths::getConfigDirPath()
		                               << QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/";
	}
	void foldersAreCreatedUnderTheStandardLocations() {
		QFETCH(QString, path);
		QFETCH(QString, expected);
		QCOMPARE(path, expected);
		QVERIFY(path.startsWith(QDir::homePath() + "/"));
		QVERIFY(QFileInfo(path).isDir());
	}

	void zrtpSecretsFileIsCreatedEmpty() {
		const QString path = Paths::getZrtpSecretsFilePath();
		QVERIFY(path.endsWith("/zidcache"));
		QCOMPARE(QFileInfo(path).size(), 0);
	}

	void configurationFile() {
		const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
		// Starting without the folder shows that the lookup with false still gives the default
		// path but creates nothing, while the default arguments create both the folder and an
		// empty file.
		QDir(configDir).removeRecursively();
		QCOMPARE(Paths::getConfigFilePath(QString(), false), configDir + "/tessaronrc");
		QVERIFY(!QFileInfo::exists(configDir));
		const QString created = Paths::getConfigFilePath();
		QCOMPARE(created, configDir + "/tessaronrc");
		QCOMPARE(QFileInfo(created).size(), 0);

		// A bare name not writable: from the current folder, else from the configuration folder, else empty.
		QTemporaryDir current;
		const QString previous = QDir::currentPath();
		// Bare names are looked up from the current folder, so an empty one is needed for the
		// first lookup to find nothing.
		QDir::setCurrent(current.path());
		QCOMPARE(Paths::getConfigFilePath("other.rc", false), QString());
		// The temporary QFile closes at the end of the statement, leaving an empty file behind.
		QFile(configDir + "/other.rc").open(QIODevice::WriteOnly);
		QCOMPARE(Paths::getConfigFilePath("other.rc", false), configDir + "/other.rc");
		QFile(current.filePath("other.rc")).open(QIODevice::WriteOnly);
		// Both folders now hold the name, and the current one wins.
		QCOMPARE(Paths::getConfigFilePath("other.rc", false), current.filePath("other.rc"));
		QDir::setCurrent(previous);

		// A writable path is created on demand, its missing parent "sub" included.
		const QString written = Paths::getConfigFilePath(current.filePath("sub/new.rc"), true);
		QCOMPARE(written, current.filePath("sub/new.rc"));
		QVERIFY(QFileInfo(written).isFile());
	}

	void fileTests() {
		QTemporaryDir dir;
		const QString file = dir.filePath("a.txt");
		QFile(file).open(QIODevice::WriteOnly);
		QVERIFY(Paths::filePathExists(file, true));
		QVERIFY(!Paths::filePathExists(dir.filePath("b.txt")));
		QVERIFY(!Paths::filePathExists(dir.filePath("missing/a.txt")));

		// An absolute second path does not count, even when it is the very same file.
		QVERIFY(!Paths::isSameRelativeFile(file, file));
		// "a.txt" has to resolve to the file in the temporary folder for the next check to hold.
		QDir::setCurrent(dir.path());
		QVERIFY(Paths::isSameRelativeFile(file, "a.txt"));
		QVERIFY(!Paths::isSameRelativeFile(file, "b.txt"));
	}
};

TESSARON_TEST_MAIN(PathsTest)
#include "paths_test.moc"
