// The codecs as the settings show them, over the started engine: the audio slice lists the engine's codecs in
// its order, the video and downloadable slices what the engine has of them; a switch marks its codec changed and
// reaches the engine only when saved, and what was saved is still there after a restart of the engine. The
// downloadable codec installs from the stub HTTPS server only with the right digest (a wrong one, or a plain
// HTTP address, leaves nothing), records its version and library digest, is loaded with the codec plug-in it
// carries listed, waits as ".in" when it is an update, and is not loaded from a folder other users can write.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/payload-type/DownloadablePayloadTypeCore.hpp"
#include "core/payload-type/PayloadTypeCore.hpp"
#include "core/payload-type/PayloadTypeGui.hpp"
#include "core/payload-type/PayloadTypeProxy.hpp"
#include "model/tool/ToolModel.hpp"
#include "test-paths.hh"
#include "tool/Utils.hpp"

#include <QAbstractItemModelTester>
#include <QProcess>
#include <QSslConfiguration>

#include <tessaron/payload-type.hh>

#include "stub-server.hh"

using accounts::inEngine;

class PayloadTypeTest : public QObject {
	Q_OBJECT

	static PayloadTypeCore *row(PayloadTypeProxy &proxy, int index) {
		return proxy.data(proxy.index(index, 0)).value<PayloadTypeGui *>()->getCore();
	}
	static QStringList mimeTypes(PayloadTypeProxy &proxy) {
		QStringList names;
		for (int index = 0; index < proxy.rowCount(); ++index)
			names << row(proxy, index)->getMimeType();
		return names;
	}
	static QStringList engineAudio() {
		return inEngine([] {
			QStringList names;
			for (const auto &codec : accounts::engineCore()->getAudioPayloadTypes())
				names << QString::fromStdString(codec->getMimeType());
			return names;
		});
	}
	static bool engineEnabled(const QString &mime) {
		return inEngine([&] {
			for (const auto &codec : accounts::engineCore()->getAudioPayloadTypes())
				if (QString::fromStdString(codec->getMimeType()) == mime) return codec->enabled();
			return false;
		});
	}
	// Runs an install (or update) of the codec at `url` with `digest`: the signal that ended it.
	static QString install(const QString &url, const QString &digest, bool update = false) {
		auto codec = inEngine([&] {
			return DownloadablePayloadTypeCore::create(PayloadTypeCore::Family::Video, "H264", "test codec", url,
			                                           "libopenh264.so", digest);
		});
		QSignalSpy downloadError(codec.get(), &DownloadablePayloadTypeCore::downloadError);
		QSignalSpy extractError(codec.get(), &DownloadablePayloadTypeCore::extractError);
		QSignalSpy loaded(codec.get(), &DownloadablePayloadTypeCore::loaded);
		codec->downloadAndExtract(update);
		if (!QTest::qWaitFor([&] { return downloadError.count() + extractError.count() + loaded.count() > 0; }, 10000))
			return "nothing";
		if (!loaded.isEmpty()) return loaded.first().first().toBool() ? "loaded" : "not loaded";
		return downloadError.isEmpty() ? "extractError" : "downloadError";
	}
	static QStringList codecFiles() {
		return QDir(Paths::getCodecsDirPath()).entryList(QDir::Files, QDir::Name);
	}
	static std::unique_ptr<PayloadTypeProxy> slice(int filter) {
		auto proxy = std::make_unique<PayloadTypeProxy>();
		proxy->setFilterType(filter);
		return proxy;
	}

private slots:
	void initTestCase() {
		letObjectsReadAsText<PayloadTypeGui>();
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
	}

	void slicesFollowTheEngine() {
		auto audio = slice(PayloadTypeProxy::Audio | PayloadTypeProxy::NotDownloadable);
		new QAbstractItemModelTester(audio.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, this);
		auto video = slice(PayloadTypeProxy::Video | PayloadTypeProxy::NotDownloadable);
		auto downloadable = slice(PayloadTypeProxy::Video | PayloadTypeProxy::Downloadable);
		auto all = slice(PayloadTypeProxy::All);
		const QStringList expected = engineAudio();
		QVERIFY(expected.contains("PCMU"));
		QTRY_COMPARE(mimeTypes(*audio), expected);
		PayloadTypeCore *pcmu = row(*audio, int(expected.indexOf("PCMU")));
		QVERIFY(pcmu->getFamily() == PayloadTypeCore::Family::Audio);
		QCOMPARE(pcmu->property("clockRate").toInt(), 8000);
		QTRY_COMPARE(mimeTypes(*video), QStringList({"VP8", "H264"}));
		// The engine carries H.264: nothing is offered to download.
		QCOMPARE(mimeTypes(*downloadable), QStringList());
		QCOMPARE(all->rowCount(), 0);
	}

	void aSavedSwitchReachesTheEngineAndSurvivesARestart() {
		auto audio = slice(PayloadTypeProxy::Audio | PayloadTypeProxy::NotDownloadable);
		QTRY_VERIFY(mimeTypes(*audio).contains("PCMA"));
		PayloadTypeCore *pcma = row(*audio, int(mimeTypes(*audio).indexOf("PCMA")));
		QVERIFY(pcma->isEnabled() && engineEnabled("PCMA"));
		QSignalSpy changed(pcma, &PayloadTypeCore::changed);
		// Off and on again: two changes, and the save hands over a value the engine already has.
		pcma->setProperty("enabled", false);
		pcma->setProperty("enabled", true);
		QCOMPARE(changed.count(), 2);
		pcma->save();
		accounts::settle();
		QVERIFY(engineEnabled("PCMA"));
		// Off and saved: the engine stops offering it.
		pcma->setProperty("enabled", false);
		QVERIFY(engineEnabled("PCMA"));
		pcma->save();
		QTRY_VERIFY(!engineEnabled("PCMA"));
		QVERIFY(!pcma->isEnabled());

		accounts::startCore();
		QVERIFY(!engineEnabled("PCMA"));
		auto again = slice(PayloadTypeProxy::Audio | PayloadTypeProxy::NotDownloadable);
		QTRY_VERIFY(mimeTypes(*again).contains("PCMA"));
		QVERIFY(!row(*again, int(mimeTypes(*again).indexOf("PCMA")))->isEnabled());
	}

	void aDownloadableCodecInstallsOnlyWithItsDigestOverHttps() {
		QTemporaryDir served;
		QVERIFY(QFile::copy(TEST_CODEC_LIBRARY, served.filePath("codec.so")));
		QCOMPARE(QProcess::execute("bzip2", {served.filePath("codec.so")}), 0);
		const QString digest = Utils::getFileChecksum(served.filePath("codec.so.bz2"));
		test::StubServer server("stub_http.py",
		                        {"--root", served.path().toStdString(), "--tls", served.path().toStdString()});
		QVERIFY(server.port() > 0);
		auto tls = QSslConfiguration::defaultConfiguration();
		tls.addCaCertificates(served.filePath("cert.pem"));
		QSslConfiguration::setDefaultConfiguration(tls);
		const QString https = QString::fromStdString(server.url("/codec.so.bz2", "https"));

		// A wrong digest, a plain HTTP address, no digest: nothing installed.
		QCOMPARE(install(https, QString(64, 'a')), "downloadError");
		QCOMPARE(install(QString::fromStdString(server.url("/codec.so.bz2")), digest), "downloadError");
		QCOMPARE(install(https, QString()), "downloadError");
		QCOMPARE(codecFiles(), QStringList());

		// The library carries an audio codec plug-in: the engine lists its codec at once, and so does a new list.
		QVERIFY(!engineAudio().contains("L16"));
		QCOMPARE(install(https, digest), "loaded");
		QVERIFY(engineAudio().contains("L16"));
		auto audio = slice(PayloadTypeProxy::Audio | PayloadTypeProxy::NotDownloadable);
		QTRY_VERIFY(mimeTypes(*audio).contains("L16"));
		QVERIFY(!row(*audio, int(mimeTypes(*audio).indexOf("L16")))->isEnabled());
		QCOMPARE(codecFiles(), QStringList({"H264.txt", "libopenh264.so", "libopenh264.so.sha256"}));
		QFile version(Paths::getCodecsDirPath() + "H264.txt");
		QVERIFY(version.open(QIODevice::ReadOnly));
		QCOMPARE(QString::fromUtf8(version.readAll()), https);
		// An update waits beside the library in use.
		QCOMPARE(install(https, digest, true), "not loaded");
		QVERIFY(codecFiles().contains("libopenh264.so.in"));

		// A library in a folder other users can write is not loaded.
		const QString folder = Paths::getCodecsDirPath();
		const auto mode = QFile::permissions(folder);
		QVERIFY(QFile::setPermissions(folder, mode | QFileDevice::WriteGroup));
		QVERIFY(!inEngine([&] { return ToolModel::loadCodecLibrary(folder + "libopenh264.so"); }));
		QVERIFY(QFile::setPermissions(folder, mode));
		QVERIFY(inEngine([&] { return ToolModel::loadCodecLibrary(folder + "libopenh264.so"); }));
	}
};

TESSARON_TEST_MAIN(PayloadTypeTest)
#include "payload_type_test.moc"
