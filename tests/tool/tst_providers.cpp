// The seven image providers answer each kind of id with the right picture and size, including the internal icons
// painted in a tint, the X11 window grabs and icons under the test's X server, and the thumbnails turned by their
// EXIF orientation.
#include <QBuffer>
#include <QDataStream>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "ExifFixtures.hpp"
#include "TestPrograms.hpp"
#include "WindowIconWriter.hpp"
#include "core/ui/UiFoundation.hpp"
#include "tool/native/DesktopTools.hpp"
#include "tool/providers/AvatarProvider.hpp"
#include "tool/providers/EmojiProvider.hpp"
#include "tool/providers/ImageProvider.hpp"
#include "tool/providers/ImageResponse.hpp"
#include "tool/providers/ScreenProvider.hpp"
#include "tool/providers/ThumbnailAsyncImageResponse.hpp"
#include "tool/providers/ThumbnailProvider.hpp"
#include "tool/providers/WindowIconProvider.hpp"
#include "tool/providers/WindowProvider.hpp"

namespace {
QImage answer(QQuickAsyncImageProvider &provider, const QString &id, const QSize &size = QSize()) {
	std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, size));
	return static_cast<ImageResponse *>(response.get())->mImage;
}

QImage request(QQuickImageProvider &provider, const QString &id, const QSize &requested, QSize *size) {
	return provider.requestImage(id, size, requested);
}

// A 40 x 20 picture, red on its left half and blue on its right half.
QImage halves() {
	QImage image(40, 20, QImage::Format_RGB32);
	image.fill(Qt::blue);
	QPainter(&image).fillRect(0, 0, 20, 20, Qt::red);
	return image;
}

bool isRed(QColor c) {
	return c.red() > 150 && c.blue() < 100;
}
} // namespace

class ProvidersTest : public QObject {
	Q_OBJECT

private slots:
	void internalPictures() {
		ImageProvider provider;
		const QImage icon = answer(provider, QStringLiteral("check.svg"), QSize(64, 64));
		QCOMPARE(icon.size(), QSize(64, 64));
		QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
		const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
		QCOMPARE(answer(provider, QStringLiteral("check.svg")).size(), QSize(32, 32) * ratio);
		QCOMPARE(answer(provider, QStringLiteral("qt-logo.png"), QSize(16, 16)).size(), QSize(64, 64));
		QTest::ignoreMessage(QtDebugMsg, "[ImageProvider] File doesn't exist: `:/data/image/nope.svg`.");
		const QImage fallback = answer(provider, QStringLiteral("nope.svg"), QSize(64, 64));
		QCOMPARE(fallback, QImage(QStringLiteral(":/data/image/warning-circle.svg")));
		QCOMPARE(ImageProvider::ProviderId, QStringLiteral("internal"));

		// A tint paints the icon in one colour and keeps its shape; a tint that is no colour leaves it as drawn.
		const QImage tinted = answer(provider, QStringLiteral("check.svg?tint=e14b4b"), QSize(64, 64));
		QCOMPARE(tinted.size(), icon.size());
		int painted = 0;
		for (int y = 0; y < icon.height(); ++y) {
			for (int x = 0; x < icon.width(); ++x) {
				const QColor own = icon.pixelColor(x, y), colour = tinted.pixelColor(x, y);
				QCOMPARE(colour.alpha(), own.alpha());
				if (own.alpha() < 255) continue;
				QCOMPARE(colour.rgb(), QColor("#e14b4b").rgb());
				++painted;
			}
		}
		QVERIFY(painted > 0);
		QCOMPARE(answer(provider, QStringLiteral("check.svg?tint=zz"), QSize(64, 64)), icon);
	}

	void emojiPictures_data() {
		QTest::addColumn<QString>("id");
		QTest::addColumn<bool>("drawn");
		QTest::newRow("one code point") << "emojiSvgs/1f600.svg" << true;
		QTest::newRow("symbol with a text form") << "emojiSvgs/2764.svg" << true;
		QTest::newRow("sequence with a skin tone") << "emojiSvgs/1f468-1f3fb-200d-1f9b0.svg" << true;
		QTest::newRow("flag") << "emojiSvgs/1f1eb-1f1f7.svg" << true;
		QTest::newRow("beyond Unicode") << "emojiSvgs/110000.svg" << false;
		QTest::newRow("surrogate") << "emojiSvgs/d800.svg" << false;
		QTest::newRow("not hexadecimal") << "emojiSvgs/smile.svg" << false;
		QTest::newRow("out of the folder") << "emojiSvgs/../1f600.svg" << false;
	}
	// Emojis are drawn with the program's colour font; an id that names none gets the fallback picture.
	void emojiPictures() {
		QFETCH(QString, id);
		QFETCH(bool, drawn);
		static const bool fonts = UiFoundation::registerFonts();
		QVERIFY(fonts);
		EmojiProvider provider;
		if (!drawn)
			QTest::ignoreMessage(QtDebugMsg,
			                     qPrintable("[EmojiProvider] File doesn't exist: `:/data/emoji/" + id + "`."));
		const QImage picture = answer(provider, id, QSize(48, 48));
		if (!drawn) {
			QCOMPARE(picture, QImage(QStringLiteral(":/data/image/warning-circle.svg")));
			return;
		}
		QCOMPARE(picture.size(), QSize(48, 48));
		QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
		int coloured = 0;
		for (int y = 0; y < picture.height(); ++y)
			for (int x = 0; x < picture.width(); ++x) {
				const QColor c = picture.pixelColor(x, y);
				if (c.alpha() > 200 && c.hsvSaturation() > 80) ++coloured;
			}
		// A colour glyph, not an outline nor an empty box.
		QVERIFY2(coloured > 48 * 48 / 10, qPrintable(QString::number(coloured)));
	}

	void avatars() {
		QTemporaryDir folder;
		QImage(7, 5, QImage::Format_RGB32).save(folder.filePath(QStringLiteral("a.png")));
		QImage(3, 3, QImage::Format_RGB32).save(folder.filePath(QStringLiteral("outside.png")));
		QDir(folder.path()).mkdir(QStringLiteral("avatars"));
		QFile::copy(folder.filePath(QStringLiteral("a.png")), folder.filePath(QStringLiteral("avatars/a.png")));
		AvatarProvider provider(folder.filePath(QStringLiteral("avatars/")));
		QSize size;
		QCOMPARE(request(provider, QStringLiteral("a.png"), QSize(), &size).size(), QSize(7, 5));
		QCOMPARE(size, QSize(7, 5));
		QVERIFY(request(provider, QStringLiteral("gone.png"), QSize(), &size).isNull());
		// Picture addresses can come from peers and configuration: nothing outside the folder is served.
		QVERIFY(request(provider, QStringLiteral("../outside.png"), QSize(), &size).isNull());
		QVERIFY(request(provider, QStringLiteral(".."), QSize(), &size).isNull());

		// A photo is decoded at the size it is drawn at, covering it (the disc crops it), not at its own; its own size
		// is still told.
		QImage photo(2000, 1000, QImage::Format_RGB32);
		photo.fill(Qt::green);
		QVERIFY(photo.save(folder.filePath(QStringLiteral("avatars/photo.jpg")), "JPEG"));
		const struct {
			QSize requested, decoded;
		} photos[] = {{{60, 60}, {120, 60}},
		              {{100, 0}, {100, 50}},
		              {{0, 40}, {80, 40}},
		              {{}, {512, 256}},
		              {{4000, 4000}, {2000, 1000}}};
		for (const auto &c : photos) {
			QCOMPARE(request(provider, QStringLiteral("photo.jpg"), c.requested, &size).size(), c.decoded);
			QCOMPARE(size, QSize(2000, 1000));
		}
	}

	void screens() {
		ScreenProvider provider;
		QSize size;
		QCOMPARE(request(provider, QStringLiteral("0"), QSize(0, 0), &size).size(), QSize(10, 10));
		QCOMPARE(size, QSize(10, 10));
		QCOMPARE(request(provider, QStringLiteral("1"), QSize(100, 100), &size).size(), QSize(10, 10));
		QCOMPARE(request(provider, QStringLiteral("-1"), QSize(100, 100), &size).size(), QSize(10, 10));
		const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
		QCOMPARE(request(provider, QStringLiteral("first"), QSize(-1, -1), &size).size(), screen);
		QCOMPARE(request(provider, QStringLiteral("0"), screen / 10, &size).size(), screen / 10);
	}

	void windowsAndIcons() {
		WindowProvider windows;
		WindowIconProvider icons;
		QSize size;
		for (const QString &id : {QStringLiteral("0"), QStringLiteral("-4"), QStringLiteral("window")}) {
			QCOMPARE(request(windows, id, QSize(50, 50), &size).size(), QSize(10, 10));
			QCOMPARE(request(icons, id, QSize(50, 50), &size).size(), QSize(10, 10));
		}

		QRasterWindow window;
		window.resize(120, 80);
		window.show();
		QVERIFY(QTest::qWaitForWindowExposed(&window));
		const QString id = QString::number(window.winId());
		QTRY_COMPARE(request(windows, id, QSize(-1, -1), &size).size(), QSize(120, 80));
		QCOMPARE(request(windows, id, QSize(60, 60), &size).size(), QSize(60, 40));

		QVERIFY(request(icons, id, QSize(-1, -1), &size).isNull());
		setWindowIcon(window.winId(), {2, 2, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF});
		const QImage icon = request(icons, id, QSize(-1, -1), &size);
		QCOMPARE(icon.size(), QSize(2, 2));
		QCOMPARE(icon.pixel(0, 0), 0xFFFF0000u);
		QCOMPARE(icon.pixel(1, 1), 0x80FFFFFFu);
		// Sizes that do not match the data another program stored are refused before any pixel is read.
		setWindowIcon(window.winId(), {1000, 1000, 0xFFFF0000, 0xFF00FF00});
		QVERIFY(DesktopTools::getWindowIcon(reinterpret_cast<void *>(window.winId())).isNull());
		setWindowIcon(window.winId(), {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF0000});
		QVERIFY(DesktopTools::getWindowIcon(reinterpret_cast<void *>(window.winId())).isNull());
		setWindowIcon(window.winId(), {5});
		QVERIFY(DesktopTools::getWindowIcon(reinterpret_cast<void *>(window.winId())).isNull());
		// A window that no longer exists gives a null picture, not an X error that ends the program.
		QVERIFY(DesktopTools::takeScreenshot(reinterpret_cast<void *>(quintptr(0x7FFFFFF))).isNull());
		QVERIFY(DesktopTools::getWindowIcon(reinterpret_cast<void *>(quintptr(0x7FFFFFF))).isNull());
	}

	void thumbnails() {
		QTemporaryDir folder;
		auto save = [&folder](const QString &name, const QImage &image) {
			const QString path = folder.filePath(name);
			image.save(path);
			return path;
		};
		ThumbnailProvider provider;
		const QString wide = save(QStringLiteral("wide.png"), QImage(570, 300, QImage::Format_RGB32));
		QCOMPARE(answer(provider, wide).size(), QSize(285, 150));
		QCOMPARE(answer(provider, wide + QStringLiteral("?1700000000000")).size(), QSize(285, 150));
		// A name with the address's delimiters in it, encoded as the message contents write it.
		const QString odd = save(QStringLiteral("w?i#d%41e.png"), QImage(570, 300, QImage::Format_RGB32));
		QCOMPARE(answer(provider, QString::fromLatin1(QUrl::toPercentEncoding(odd)) + QStringLiteral("?1")).size(),
		         QSize(285, 150));
		QCOMPARE(answer(provider, save(QStringLiteral("band.png"), QImage(1000, 100, QImage::Format_RGB32))).size(),
		         QSize(285, 345));
		QCOMPARE(answer(provider, save(QStringLiteral("tall.png"), QImage(100, 1000, QImage::Format_RGB32))).size(),
		         QSize(285, 345));
		QImage transparent(40, 40, QImage::Format_ARGB32);
		transparent.fill(Qt::transparent);
		QCOMPARE(answer(provider, save(QStringLiteral("clear.png"), transparent)).pixelColor(10, 10),
		         QColor(Qt::white));
		QFile svg(folder.filePath(QStringLiteral("shape.svg")));
		QVERIFY(svg.open(QIODevice::WriteOnly));
		svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" "
		          "height=\"5\"/></svg>");
		svg.close();
		const QImage vector = answer(provider, svg.fileName());
		QCOMPARE(vector.size(), QSize(285, 345));
		QCOMPARE(vector.pixelColor(1, 1).alpha(), 0);
		QVERIFY(answer(provider, folder.path()).isNull());
		QVERIFY(answer(provider, folder.filePath(QStringLiteral("missing.png"))).isNull());
		QFile video(folder.filePath(QStringLiteral("clip.mkv")));
		QVERIFY(video.open(QIODevice::WriteOnly));
		video.write(QByteArray(256, '\x1a'));
		video.close();
		QVERIFY(answer(provider, video.fileName()).isNull());

		// A photo is decoded at the size of its thumbnail, not at its own.
		QImage large(2850, 2000, QImage::Format_RGB32);
		large.fill(Qt::blue);
		const QString photo = folder.filePath(QStringLiteral("large.jpg"));
		QVERIFY(large.save(photo, "JPEG"));
		QCOMPARE(ThumbnailAsyncImageResponse::decode(photo).size(), QSize(285, 200));
		QCOMPARE(answer(provider, photo).size(), QSize(285, 200));
		// A picture whose format is only read at full size gets no thumbnail over 40 million pixels, and is not
		// read: here a header announcing 7000 x 6000.
		QFile huge(folder.filePath(QStringLiteral("huge.bmp")));
		QVERIFY(huge.open(QIODevice::WriteOnly));
		QDataStream header(&huge);
		header.setByteOrder(QDataStream::LittleEndian);
		header.writeRawData("BM", 2);
		header << quint32(54 + 3 * 7000 * 6000) << quint32(0) << quint32(54) << quint32(40) << qint32(7000)
		       << qint32(6000) << quint16(1) << quint16(24) << quint32(0) << quint32(3 * 7000 * 6000) << quint32(2835)
		       << quint32(2835) << quint32(0) << quint32(0);
		huge.close();
		QCOMPARE(QImageReader(huge.fileName()).size(), QSize(7000, 6000));
		QVERIFY(ThumbnailAsyncImageResponse::decode(huge.fileName()).isNull());
		QVERIFY(answer(provider, huge.fileName()).isNull());
	}

	// Each EXIF orientation turns a landscape JPEG upright: size, and where its red half ends up.
	void thumbnailOrientation_data() {
		QTest::addColumn<int>("orientation");
		QTest::addColumn<bool>("portrait");
		QTest::addColumn<bool>("redTopLeft");
		QTest::newRow("none") << 0 << false << true;
		QTest::newRow("1 upright") << 1 << false << true;
		QTest::newRow("2 mirrored") << 2 << false << false;
		QTest::newRow("3 half turn") << 3 << false << false;
		QTest::newRow("4 flipped") << 4 << false << true;
		QTest::newRow("5 transposed") << 5 << true << true;
		QTest::newRow("6 quarter turn") << 6 << true << true;
		QTest::newRow("7 transversed") << 7 << true << false;
		QTest::newRow("8 quarter turn back") << 8 << true << false;
	}
	void thumbnailOrientation() {
		QFETCH(int, orientation);
		QFETCH(bool, portrait);
		QFETCH(bool, redTopLeft);
		QByteArray plain;
		QBuffer buffer(&plain);
		buffer.open(QIODevice::WriteOnly);
		halves().save(&buffer, "JPEG", 95);
		const ExifFixtures f(orientation % 2 == 0);
		QByteArray file = plain;
		if (orientation > 0)
			file = ExifFixtures::jpeg(f.tiff({f.shortEntry(0x0112, quint16(orientation))}), {}, plain.mid(2));
		QTemporaryDir folder;
		const QString path = folder.filePath(QStringLiteral("photo.jpg"));
		QFile out(path);
		QVERIFY(out.open(QIODevice::WriteOnly));
		out.write(file);
		out.close();
		const QImage thumbnail = ThumbnailAsyncImageResponse::createThumbnail(path, QImage(path));
		QVERIFY(!thumbnail.isNull());
		QCOMPARE(thumbnail.height() > thumbnail.width(), portrait);
		QCOMPARE(qMax(thumbnail.width(), thumbnail.height()), 285);
		QCOMPARE(isRed(thumbnail.pixelColor(2, 2)), redTopLeft);
	}
};

TEST_QTEST_MAIN(ProvidersTest)
#include "tst_providers.moc"
