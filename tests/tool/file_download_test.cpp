// The downloader and the extractor on temporary folders: files fetched over HTTPS from the stub server under free
// names, also by the blocking form, failures (missing, redirected, a digest that differs, a server that stalls, a
// file that cannot be written whole) leaving nothing behind; bzip2
// archives unpacked asynchronously, a damaged or missing archive and a missing bzip2 reported, a stale working copy
// of an earlier run never unpacked in place of the archive.
#include "TestApplication.hpp"
#include "tool/Utils.hpp"
#include "tool/file/FileDownloader.hpp"
#include "tool/file/FileExtractor.hpp"

#include <QProcess>
#include <QSslConfiguration>
#include <QTcpServer>
#include <csignal>
#include <sys/resource.h>

#include "stub-server.hh"

class FileDownloadTest : public QObject {
	Q_OBJECT

	QTemporaryDir mServed;
	std::unique_ptr<test::StubServer> mServer;

	QUrl url(const QString &path) const {
		return QUrl(QString::fromStdString(mServer->url(path.toStdString(), "https")));
	}
	static void write(const QString &path, const QByteArray &content) {
		QFile file(path);
		QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
	}
	static QByteArray read(const QString &path) {
		QFile file(path);
		return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
	}
	// Downloads `address` into `folder`: the file's path, or empty when the download failed.
	static QString fetch(const QUrl &address, const QString &folder, const QString &checksum = QString()) {
		FileDownloader downloader;
		downloader.setUrl(address);
		downloader.setDownloadFolder(folder);
		downloader.setChecksum(checksum);
		QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
		QSignalSpy failed(&downloader, &FileDownloader::downloadFailed);
		downloader.download();
		if (!QTest::qWaitFor([&] { return finished.count() + failed.count() > 0; }, 10000)) return QString();
		return finished.isEmpty() ? QString() : finished.first().first().toString();
	}
	static QString bzip2(const QString &path) {
		QProcess::execute("bzip2", {"-kf", path});
		return path + ".bz2";
	}

private slots:
	void initTestCase() {
		mServer = std::make_unique<test::StubServer>(
		    "stub_http.py",
		    std::vector<std::string>{"--root", mServed.path().toStdString(), "--tls", mServed.path().toStdString()});
		QVERIFY(mServer->port() > 0);
		// The stub's self-signed certificate is trusted by the test, as a real server's would be by the system.
		auto tls = QSslConfiguration::defaultConfiguration();
		tls.addCaCertificates(mServed.filePath("cert.pem"));
		QSslConfiguration::setDefaultConfiguration(tls);
		for (const QString name : {"report.pdf", "archive.tar.gz", "notes"})
			write(mServed.filePath(name), "served " + name.toUtf8());
		write(mServed.filePath("page.bin"), QByteArray(4096, 'x'));
	}

	void filesTakeFreeNames() {
		QTemporaryDir folder;
		const QList<QPair<QString, QStringList>> table = {
		    {"report.pdf", {"report.pdf", "report(1).pdf", "report(2).pdf"}},
		    {"archive.tar.gz", {"archive.tar.gz", "archive.tar(1).gz"}},
		    {"notes", {"notes", "notes(1)"}},
		};
		for (const auto &[served, names] : table)
			for (const QString &name : names) {
				const QString path = fetch(url("/" + served), folder.path());
				QCOMPARE(path, folder.filePath(name));
				QCOMPARE(read(path), "served " + served.toUtf8());
			}
		// An address ending with "/" names no file: "download" (here a 404 page, which fails and leaves nothing).
		QVERIFY(fetch(url("/"), folder.path()).isEmpty());
		QVERIFY(!QFile::exists(folder.filePath("download")));
	}

	void theBlockingFormReturnsThePath() {
		QTemporaryDir folder;
		const QString report = folder.filePath("report.pdf");
		QCOMPARE(FileDownloader::synchronousDownload(url("/report.pdf"), folder.path(), false), report);
		// Overwritten in place, not renamed.
		QCOMPARE(FileDownloader::synchronousDownload(url("/report.pdf"), folder.path(), true), report);
		QCOMPARE(read(report), "served report.pdf");
		QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"report.pdf"}));
		QVERIFY(FileDownloader::synchronousDownload(url("/missing.pdf"), folder.path(), false).isEmpty());
		QVERIFY(FileDownloader::synchronousDownload(QUrl("report.pdf"), folder.path(), false).isEmpty());
	}

	// The disk fills up under the last bytes, which wait in the file's buffer until the end of the transfer: the
	// short file is a failure.
	void aFileLeftShortFails() {
		QTemporaryDir folder;
		rlimit before{};
		QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
		rlimit small = before;
		small.rlim_cur = 1000;
		const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
		QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
		const QString path = fetch(url("/page.bin"), folder.path());
		setrlimit(RLIMIT_FSIZE, &before);
		std::signal(SIGXFSZ, signalBefore);
		QVERIFY2(path.isEmpty(), qPrintable(path));
		QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
	}

	void failuresLeaveNothing() {
		QTemporaryDir folder;
		const QString digest = Utils::getFileChecksum(mServed.filePath("report.pdf"));
		QCOMPARE(fetch(url("/report.pdf"), folder.path(), digest), folder.filePath("report.pdf"));
		QTemporaryDir empty;
		for (const QUrl &address : {url("/missing.pdf"), url("/redirect?to=" + url("/report.pdf").toString())})
			QVERIFY(fetch(address, empty.path()).isEmpty());
		// The digest is compared as it is: in capitals it never matches.
		QVERIFY(fetch(url("/report.pdf"), empty.path(), digest.toUpper()).isEmpty());
		QCOMPARE(QDir(empty.path()).entryList(QDir::Files), QStringList());

		// A server that accepts and then sends nothing.
		QTcpServer stalled;
		QVERIFY(stalled.listen(QHostAddress::LocalHost));
		FileDownloader downloader;
		downloader.setTimeoutInterval(300);
		downloader.setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/stalled.bin").arg(stalled.serverPort())));
		downloader.setDownloadFolder(empty.path());
		QSignalSpy failed(&downloader, &FileDownloader::downloadFailed);
		downloader.download();
		QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
		QVERIFY(!downloader.getDownloading());
		QCOMPARE(QDir(empty.path()).entryList(QDir::Files), QStringList());
	}

	void archivesAreUnpacked() {
		QTemporaryDir folder;
		write(folder.filePath("codec.so"), "the library");
		const QString archive = bzip2(folder.filePath("codec.so"));
		QFile::remove(folder.filePath("codec.so"));
		QTemporaryDir out;
		// A working copy left by an earlier run is not what gets unpacked.
		write(folder.filePath("old.so"), "old library");
		write(out.filePath("codec.so.bz2"), read(bzip2(folder.filePath("old.so"))));
		FileExtractor extractor;
		extractor.setFile(archive);
		extractor.setExtractFolder(out.path());
		QSignalSpy finished(&extractor, &FileExtractor::extractFinished);
		QSignalSpy failed(&extractor, &FileExtractor::extractFailed);
		extractor.extract();
		QVERIFY(extractor.getExtracting());
		QCOMPARE(finished.count() + failed.count(), 0);
		QTRY_COMPARE(finished.count(), 1);
		QCOMPARE(read(out.filePath("codec.so")), "the library");
		QVERIFY(QFile::exists(archive));
		QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList({"codec.so"}));

		// Unpacked again under another name, over what is there.
		extractor.setExtractName("codec.so.in");
		extractor.extract();
		QTRY_COMPARE(finished.count(), 2);
		QCOMPARE(read(out.filePath("codec.so.in")), "the library");

		write(folder.filePath("damaged.bz2"), "not bzip2 at all");
		extractor.setFile(folder.filePath("damaged.bz2"));
		extractor.setExtractName(QString());
		extractor.extract();
		QTRY_COMPARE(failed.count(), 1);
		QVERIFY(!QFile::exists(out.filePath("damaged")));

		extractor.setFile(folder.filePath("missing.bz2"));
		extractor.extract();
		QCOMPARE(failed.count(), 2);

		const QByteArray path = qgetenv("PATH");
		qputenv("PATH", out.path().toUtf8());
		extractor.setFile(archive);
		extractor.extract();
		QTRY_COMPARE(failed.count(), 3);
		qputenv("PATH", path);
		QVERIFY(!extractor.getExtracting());
	}
};

TESSARON_TEST_MAIN(FileDownloadTest)
#include "file_download_test.moc"
