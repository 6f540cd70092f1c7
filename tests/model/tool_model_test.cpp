// The engine-thread helpers of the start sequence: the user agent, the codec update waiting on disk, and the
// loading of downloaded codecs, which only takes a library whose content is the one recorded at download.
#include "TestApplication.hpp"
#include "core/path/Paths.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"

#include <tessaron/config.hh>
#include <tessaron/factory.hh>

namespace {
QString codecs(const QString &name) {
	return Paths::getCodecsDirPath() + name;
}

void write(const QString &path, const QByteArray &content) {
	QFile file(path);
	QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
	file.write(content);
}

QByteArray read(const QString &path) {
	QFile file(path);
	return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void recordDigest(const QString &library) {
	write(ToolModel::getCodecDigestFilePath(library), Utils::getFileChecksum(library).toLatin1() + "\n");
}
} // namespace

class ToolModelTest : public QObject {
	Q_OBJECT
private slots:
	void userAgent() {
		QTemporaryDir folder;
		write(folder.filePath("rc"), "[ui]\ndevice_name=a\\b (c) l'x\n");
		auto config = tessaron::Factory::get()->createConfig(Utils::appStringToCoreString(folder.filePath("rc")));
		QCOMPARE(ToolModel::computeUserAgent(config),
		         QString("Orvane-Desktop/0.1.0 (a\\\\b \\(c\\) lx) %1 Qt/%2 TessaronSDK")
		             .arg(Utils::getOsProduct().remove('\''), QString(qVersion())));
	}

	void updateWaitingOnDisk() {
		write(codecs("libopenh264.so"), "old");
		write(codecs("libopenh264.so.in"), "new");
		write(codecs("libopenh264.so.in.sha256"), "digest of new");
		write(codecs("libfoo.so.2.in"), "left");
		write(codecs("libfoo.in"), "left");
		App::postModelBlock([]() { ToolModel::updateCodecs(); });
		QCOMPARE(read(codecs("libopenh264.so")), "new");
		QCOMPARE(read(codecs("libopenh264.so.sha256")), "digest of new");
		QVERIFY(!QFile::exists(codecs("libopenh264.so.in")));
		QCOMPARE(read(codecs("libfoo.so.2.in")), "left");
		QCOMPARE(read(codecs("libfoo.in")), "left");
		for (const QString name : {"libopenh264.so", "libopenh264.so.sha256", "libfoo.so.2.in", "libfoo.in"})
			QFile::remove(codecs(name));
	}

	void onlyRecordedLibrariesAreLoaded() {
		// A real library with its digest, the same library changed after its download, and a plain file.
		QFile::copy("/lib/x86_64-linux-gnu/libXau.so.6", codecs("libgood.so"));
		recordDigest(codecs("libgood.so"));
		QFile::copy("/lib/x86_64-linux-gnu/libXau.so.6", codecs("libchanged.so"));
		recordDigest(codecs("libchanged.so"));
		QFile changed(codecs("libchanged.so"));
		QVERIFY(changed.open(QIODevice::Append));
		changed.write("tampered");
		changed.close();
		QFile::copy("/lib/x86_64-linux-gnu/libXau.so.6", codecs("libunknown.so"));
		write(codecs("H264.txt"), "http://example.org/codec.so.bz2");

		QTest::ignoreMessage(QtInfoMsg, "[ToolModel] Loaded `libgood.so` symbols…");
		QTest::ignoreMessage(QtWarningMsg,
		                     "[ToolModel] Codec `libchanged.so` does not match its recorded download; not loaded.");
		QTest::ignoreMessage(QtWarningMsg,
		                     "[ToolModel] Codec `libunknown.so` does not match its recorded download; not loaded.");
		QTest::ignoreMessage(QtInfoMsg, "[ToolModel] Found codec file `H264.txt` that is not a library");
		App::postModelBlock([]() { ToolModel::loadDownloadedCodecs(); });
	}
};

TESSARON_TEST_MAIN(ToolModelTest)
#include "tool_model_test.moc"
