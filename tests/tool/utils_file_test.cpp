// File kinds, saved file names and the files Utils writes (avatars, vCards, pasted images).
#include <QClipboard>
#include <QGuiApplication>
#include <sys/stat.h>

#include "TestApplication.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"

namespace {
// The mask keeps the setuid, setgid and sticky bits along with the nine permission bits. A failed
// stat gives 0, so a file that was never written cannot pass a comparison with 0600.
mode_t modeOf(const QString &path) {
	struct stat st {};
	return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Truncates an existing file, and the QFile closes on return, so the content is on disk before the
// caller goes on. A failed QVERIFY here leaves only this helper: the case is marked as failed, but
// its slot keeps running.
void touch(const QString &path, const QByteArray &content = QByteArray()) {
	QFile file(path);
	QVERIFY(file.open(QIODevice::WriteOnly));
	file.write(content);
}

void writePng(const QString &path) {
	QImage image(4, 4, QImage::Format_ARGB32);
	image.fill(Qt::red);
	QVERIFY(image.save(path, "PNG"));
}

// A 1x1 GIF of two frames.
const QByteArray AnimatedGif =
    QByteArray::fromHex("47494638396101000100800000000000ffffff21ff0b4e45545343415045322e30030100000021f904000a0000002c"
                        "000000000100010000020244010021f904000a0000002c00000000010001000002024401003b");
} // namespace

// Each private slot is one case for Qt Test, and a slot with a `_data` twin runs once per row of
// it. Input files live in a QTemporaryDir that goes with its slot, while vCards, avatars and
// pasted pictures land in the folders Utils itself writes to.
class UtilsFileTest : public QObject {
	Q_OBJECT
private slots:
	void savedFileNames() {
		// Only the shape of the date and time can be checked, since they change with each run. The
		// name loses `_`, `-`, `:` and `/`, so `a_b-c:d/e` becomes `abcde`, and the final `_`
		// stands even before an empty last part.
		const QString name = Utils::generateSavedFilename("a_b-c:d/e", "");
		QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_abcde_$").match(name).hasMatch(),
		         qPrintable(name));
		// A `%1` inside the name has to survive: filling the parts in with chained QString::arg
		// calls would replace it with a later argument.
		QVERIFY(Utils::generateSavedFilename("50%1", "x").endsWith("_50%1_x"));
		const QString third = Utils::generateSavedFilename("bob", "", 3);
		QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d-3_bob_$").match(third).hasMatch(),
		         qPrintable(third));
	}

	void safeFilePath() {
		QTemporaryDir dir;
		bool ok = false;
		const QString free = dir.filePath("report.tar.gz");
		QCOMPARE(Utils::getSafeFilePath(free, &ok), free);
		QVERIFY(ok);

		touch(free);
		// The number goes before the first dot, not the last, so `.tar.gz` stays whole.
		QCOMPARE(Utils::getSafeFilePath(free), dir.filePath("report (1).tar.gz"));
		touch(dir.filePath("report (1).tar.gz"));
		QCOMPARE(Utils::getSafeFilePath(free), dir.filePath("report (2).tar.gz"));
		// With (1) already there, this takes every number up to 99. The search then gives up with
		// an empty path and `ok` false, so a caller must check before opening the result.
		for (int n = 2; n < 100; ++n)
			touch(dir.filePath(QString("report (%1).tar.gz").arg(n)));
		QCOMPARE(Utils::getSafeFilePath(free, &ok), QString());
		QVERIFY(!ok);

		// The dot is written even when no extension follows it, hence `notes (1).`. In `.profile`
		// nothing stands before the first dot, so the number opens the name.
		touch(dir.filePath("notes"));
		QCOMPARE(Utils::getSafeFilePath(dir.filePath("notes")), dir.filePath("notes (1)."));
		touch(dir.filePath(".profile"));
		QCOMPARE(Utils::getSafeFilePath(dir.filePath(".profile")), dir.path() + "/ (1).profile");
	}

	void namesFromOutsideStayInTheirFolder_data() {
		QTest::addColumn<QString>("name");
		// An empty `kept` means that the name is refused and no path comes back.
		QTest::addColumn<QString>("kept");
		QTest::newRow("plain") << "Ada Lovelace.vcf"
		                       << "Ada Lovelace.vcf";
		// Only the slashes go: two, two and one dots remain and run together into five, which is
		// an ordinary file name inside the folder.
		QTest::newRow("parent") << "../../.bashrc"
		                        << ".....bashrc";
		QTest::newRow("absolute") << "/etc/passwd"
		                          << "etcpasswd";
		QTest::newRow("backslash and forbidden") << "a\\b:c*d?e\"f<g>h|i"
		                                         << "abcdefghi";
		// This row and the two after it leave nothing that names a file: `.` is the folder itself,
		// `..` its parent, and `//` is empty once its separators are dropped.
		QTest::newRow("dot") << "."
		                     << "";
		QTest::newRow("dot dot") << ".."
		                         << "";
		QTest::newRow("separators only") << "//"
		                                 << "";
	}
	void namesFromOutsideStayInTheirFolder() {
		QFETCH(QString, name);
		QFETCH(QString, kept);
		QTemporaryDir dir;
		const QString path = Utils::getFilePathInFolder(dir.path(), name);
		QCOMPARE(path, kept.isEmpty() ? QString() : dir.path() + "/" + kept);
	}

	void vCards() {
		const QString path = Utils::createVCardFile("Ada", "BEGIN:VCARD\nFN:Ada\nEND:VCARD\n");
		QCOMPARE(path, Paths::getVCardsPath() + "Ada.vcf");
		// The same name gives the same path, with no number added, and the shorter second text
		// replaces the first completely. Leftover bytes would show up in the readAll below.
		QCOMPARE(Utils::createVCardFile("Ada", "second"), path);
		QFile file(path);
		QVERIFY(file.open(QIODevice::ReadOnly));
		QCOMPARE(file.readAll(), QByteArray("second"));

		const QString escaped = Utils::createVCardFile("../../evil", "x");
		QCOMPARE(QFileInfo(escaped).absolutePath() + "/", Paths::getVCardsPath());
		QCOMPARE(Utils::createVCardFile("", "x"), Paths::getVCardsPath() + ".vcf");
	}

	void fileKinds() {
		QTemporaryDir dir;
		const QString png = dir.filePath("picture.png");
		writePng(png);
		QVERIFY(Utils::isImage(png));
		QVERIFY(!Utils::isAnimatedImage(png));
		QVERIFY(Utils::canHaveThumbnail(png));
		const QString gif = dir.filePath("moving.gif");
		// The extension alone does not decide here: the file needs its two frames on disk to count
		// as animated, and then it is no longer a plain image.
		touch(gif, AnimatedGif);
		QVERIFY(!Utils::isImage(gif));
		QVERIFY(Utils::isAnimatedImage(gif));
		QVERIFY(Utils::canHaveThumbnail(gif));
		// This file is never written, so there are no frames to find and a `.gif` name falls back
		// to being a plain image.
		QVERIFY(Utils::isImage(dir.filePath("missing.gif")));
		QVERIFY(!Utils::isAnimatedImage(dir.filePath("missing.gif")));

		const QString text = dir.filePath("notes.txt");
		touch(text, "hello");
		const QString html = dir.filePath("page.html");
		touch(html, "<html><body>hi</body></html>");
		QVERIFY(Utils::isText(text));
		QVERIFY(Utils::isText(html));
		QVERIFY(!Utils::isImage(text));
		// Neither the clip nor the document exists, so these two kinds have to come from the name
		// alone.
		QVERIFY(Utils::isVideo(dir.filePath("clip.mkv")));
		QVERIFY(Utils::isPdf(dir.filePath("doc.pdf")));
		for (const auto &test :
		     {&Utils::isVideo, &Utils::isPdf, &Utils::isText, &Utils::isImage, &Utils::canHaveThumbnail})
			QVERIFY(!test(QString()));
		QVERIFY(Utils::fileExists(text));
		QCOMPARE(Utils::getFilename(QUrl("file:///a/b%20c/1f600.svg")), QString("1f600.svg"));
	}

	void checksums() {
		QTemporaryDir dir;
		touch(dir.filePath("empty"));
		// An empty file still has a digest, the one of zero bytes, whereas a missing file gives an
		// empty string. The two cases stay distinguishable.
		QCOMPARE(Utils::getFileChecksum(dir.filePath("empty")),
		         QString("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
		QCOMPARE(Utils::getFileChecksum(dir.filePath("missing")), QString());
	}

	void avatars() {
		QTemporaryDir dir;
		const QString png = dir.filePath("me.png");
		writePng(png);
		const QString first = Utils::createAvatar(QUrl::fromLocalFile(png));
		// The same picture is stored a second time under a new name, so one avatar never
		// overwrites another made from the same source.
		const QString second = Utils::createAvatar(QUrl::fromLocalFile(png));
		QVERIFY(first.startsWith("image://avatar/") && first.endsWith(".png"));
		QVERIFY(first != second);
		QVERIFY(QFileInfo::exists(Paths::getAvatarsDirPath() + first.mid(QString("image://avatar/").size())));

		const QString unknown = dir.filePath("me.xyz");
		touch(unknown, "not a picture");
		// The expected message must be registered before the call that logs it, and the case fails
		// if it never arrives.
		QTest::ignoreMessage(QtWarningMsg,
		                     qPrintable("[Utils] Avatar extension not supported by QImageReader for " + unknown));
		QCOMPARE(Utils::createAvatar(QUrl::fromLocalFile(unknown)), QString());
		QTest::ignoreMessage(QtWarningMsg, qPrintable("[Utils] Avatar not found at " + dir.filePath("gone.png")));
		QCOMPARE(Utils::createAvatar(QUrl::fromLocalFile(dir.filePath("gone.png"))), QString());
		QCOMPARE(Utils::createAvatar(QUrl()), QString());
	}

	void clipboardImages() {
		QGuiApplication::clipboard()->setText("only text");
		QTest::ignoreMessage(QtDebugMsg, "[Utils] Clipboard does not contain an image!");
		QCOMPARE(Utils::saveClipboardImageToFile(), QString());

		QImage image(8, 8, QImage::Format_ARGB32);
		image.fill(Qt::blue);
		QGuiApplication::clipboard()->setImage(image);
		const QString path = Utils::saveClipboardImageToFile();
		// The 36 characters are a UUID without braces: 32 hexadecimal digits and four hyphens.
		QVERIFY(QRegularExpression("/orvane/captures/paste_[0-9a-f-]{36}\\.png$").match(path).hasMatch());
		QCOMPARE(Utils::getImage(path).size(), QSize(8, 8));
		// What was copied may be private: the picture is the user's alone, as the recordings beside it.
		QCOMPARE(modeOf(path), 0600u);
		// The folder needs the execute bit as well, or its owner could not reach the files in it.
		QCOMPARE(modeOf(QFileInfo(path).path()), 0700u);
	}
};

TESSARON_TEST_MAIN(UtilsFileTest)
#include "utils_file_test.moc"
