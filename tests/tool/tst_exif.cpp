// The EXIF reader on crafted files: orientation in both byte orders, value decoding, the segment walk, and files
// built to mislead it (offsets and counts beyond the data, loops between directories, broken segment lengths).
#include <QBuffer>
#include <QtTest>

#include "ExifFixtures.hpp"
#include "TestPrograms.hpp"
#include "tool/exif/QExifImageHeader.hpp"

namespace {
bool load(QExifImageHeader &header, QByteArray bytes) {
	QBuffer buffer(&bytes);
	buffer.open(QIODevice::ReadOnly);
	return header.loadFromJpeg(&buffer);
}
} // namespace

class ExifTest : public QObject {
	Q_OBJECT

private slots:
	void orientation_data() {
		QTest::addColumn<bool>("bigEndian");
		QTest::addColumn<int>("kind");
		QTest::addColumn<int>("expected");
		for (bool bigEndian : {false, true}) {
			const char *order = bigEndian ? "MM" : "II";
			QTest::addRow("%s short", order) << bigEndian << 0 << 6;
			QTest::addRow("%s long", order) << bigEndian << 1 << 0;
			QTest::addRow("%s short count 2", order) << bigEndian << 2 << 0;
			QTest::addRow("%s absent", order) << bigEndian << 3 << 0;
		}
	}
	void orientation() {
		QFETCH(bool, bigEndian);
		QFETCH(int, kind);
		QFETCH(int, expected);
		const ExifFixtures f(bigEndian);
		QList<ExifEntry> entries;
		if (kind == 0) entries << f.shortEntry(QExifImageHeader::Orientation, 6);
		if (kind == 1) entries << f.longEntry(QExifImageHeader::Orientation, 6);
		if (kind == 2) entries << f.shortEntry(QExifImageHeader::Orientation, 6, 2);
		entries << f.shortEntry(QExifImageHeader::ImageWidth, 640);
		QExifImageHeader header;
		QVERIFY(load(header, ExifFixtures::jpeg(f.tiff(entries))));
		QCOMPARE(header.value(QExifImageHeader::Orientation).toShort(), quint16(expected));
		QCOMPARE(header.value(QExifImageHeader::Orientation).isNull(), kind == 3);
		QCOMPARE(header.value(QExifImageHeader::ImageWidth).toLong(), 640u);
	}

	void segments() {
		const ExifFixtures f(false);
		const QByteArray exif = f.tiff({f.shortEntry(QExifImageHeader::Orientation, 3)});
		QExifImageHeader header;
		// An APP0 (JFIF) segment in front is skipped by its length.
		QVERIFY(load(header, ExifFixtures::jpeg(exif, ExifFixtures::segment(0xE0, QByteArray("JFIF\0\1\1", 7)))));
		QCOMPARE(header.value(QExifImageHeader::Orientation).toShort(), quint16(3));
		// Only the first APP1 segment counts: XMP first means no EXIF.
		QVERIFY(!load(header, ExifFixtures::jpeg(exif, ExifFixtures::segment(0xE1, "http://ns.adobe.com/xap/1.0/"))));
		QVERIFY(header.value(QExifImageHeader::Orientation).isNull());
		QVERIFY(!load(header, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x')));
		QVERIFY(!header.loadFromJpeg(QStringLiteral("/does/not/exist.jpg")));
		// Broken lengths: below the two bytes of the length itself, or beyond the end of the file.
		QVERIFY(!load(header, QByteArray("\xFF\xD8\xFF\xE0\x00\x01", 6) + QByteArray(32, 'x')));
		QVERIFY(!load(header, QByteArray("\xFF\xD8\xFF\xE0\x00\x00", 6)));
		QVERIFY(!load(header, QByteArray("\xFF\xD8\xFF\xE0\xFF\xFF", 6) + QByteArray(8, 'x')));
		QVERIFY(!load(header, QByteArray("\xFF\xD8\xFF\xE1\x00\x05Exi", 9)));
		// A segment longer than what the file holds: what is there is read.
		const QByteArray whole = ExifFixtures::jpeg(exif);
		QVERIFY(load(header, whole.left(whole.size() - 2)));
	}

	void values() {
		for (bool bigEndian : {false, true}) {
			const ExifFixtures f(bigEndian);
			const quint32 exifIfd = ExifFixtures::extraOffset(5) + 8;
			QByteArray extra = QByteArray("Orvane\0", 7).leftJustified(8, '\0');
			// The EXIF sub-directory: an inline Undefined version and one entry of the unsupported type FLOAT.
			extra += f.u16(2) + f.u16(QExifImageHeader::ExifVersion) + f.u16(7) + f.u32(4) + QByteArray("0220", 4) +
			         f.u16(QExifImageHeader::ExposureTime) + f.u16(11) + f.u32(1) + f.u32(0) + f.u32(0);
			const QList<ExifEntry> entries = {
			    {QExifImageHeader::Model, 2, 3, QByteArray("AB\0\0", 4)},
			    {QExifImageHeader::Make, 2, 7, f.u32(ExifFixtures::extraOffset(5))},
			    f.shortEntry(QExifImageHeader::Orientation, 2),
			    f.shortEntry(QExifImageHeader::Orientation, 8),
			    f.longEntry(QExifImageHeader::ExifIfdPointer, exifIfd),
			};
			QExifImageHeader header;
			QTest::ignoreMessage(QtWarningMsg, "Invalid Ifd Type 11");
			QVERIFY(load(header, ExifFixtures::jpeg(f.tiff(entries, 0, extra))));
			const QExifValue model = header.value(QExifImageHeader::Model);
			QCOMPARE(model.toString(), QStringLiteral("AB"));
			QCOMPARE(model.count(), 3);
			QCOMPARE(header.value(QExifImageHeader::Make).toString(), QStringLiteral("Orvane"));
			QCOMPARE(header.value(QExifImageHeader::Orientation).toShort(), quint16(8));
			QCOMPARE(header.value(QExifImageHeader::ExifVersion).toByteArray(), QByteArray("0220"));
			QVERIFY(header.value(QExifImageHeader::ExposureTime).isNull());
			QVERIFY(header.thumbnailData().isEmpty());
		}
	}

	void pointerOfTheWrongType() {
		const ExifFixtures f(false);
		const QByteArray extra =
		    f.u16(1) + f.u16(QExifImageHeader::ExifVersion) + f.u16(7) + f.u32(4) + "0230" + f.u32(0);
		QExifImageHeader header;
		QVERIFY(load(header, ExifFixtures::jpeg(f.tiff(
		                         {f.shortEntry(QExifImageHeader::ExifIfdPointer, quint16(ExifFixtures::extraOffset(1))),
		                          f.shortEntry(QExifImageHeader::Orientation, 1)},
		                         0, extra))));
		QVERIFY(header.value(QExifImageHeader::ExifVersion).isNull());
		QCOMPARE(header.value(QExifImageHeader::Orientation).toShort(), quint16(1));
	}

	void thumbnail() {
		const ExifFixtures f(true);
		const quint32 ifd1 = ExifFixtures::extraOffset(1);
		const quint32 data = ifd1 + 2 + 2 * 12 + 4;
		const QByteArray extra = f.u16(2) + f.u16(QExifImageHeader::JpegInterchangeFormat) + f.u16(4) + f.u32(1) +
		                         f.u32(data) + f.u16(QExifImageHeader::JpegInterchangeFormatLength) + f.u16(4) +
		                         f.u32(1) + f.u32(4) + f.u32(0) + "\xFF\xD8\xFF\xD9";
		QExifImageHeader header;
		QVERIFY(
		    load(header, ExifFixtures::jpeg(f.tiff({f.shortEntry(QExifImageHeader::Orientation, 1)}, ifd1, extra))));
		QCOMPARE(header.thumbnailData(), QByteArray("\xFF\xD8\xFF\xD9", 4));
	}

	// Files from peers: values and directories that point outside the data, counts far larger than the data and
	// directories that point back at each other are read safely, and what fits is still read.
	void hostileFiles() {
		const ExifFixtures f(false);
		QExifImageHeader header;
		const QList<ExifEntry> huge = {
		    f.longEntry(QExifImageHeader::StripOffsets, 0x10, 4, 0xFFFFFFFFu),
		    f.longEntry(QExifImageHeader::XResolution, 0xFFFFFFF0u, 5, 0x7FFFFFFFu),
		    {QExifImageHeader::Make, 2, 0xFFFFFFFFu, f.u32(0xFFFFFFF0u)},
		    {QExifImageHeader::Software, 7, 0x40000000u, f.u32(0)},
		    f.shortEntry(QExifImageHeader::Orientation, 6),
		};
		QVERIFY(load(header, ExifFixtures::jpeg(f.tiff(huge))));
		QCOMPARE(header.value(QExifImageHeader::Orientation).toShort(), quint16(6));
		QVERIFY(header.value(QExifImageHeader::StripOffsets).count() < 64);
		QCOMPARE(header.value(QExifImageHeader::XResolution).count(), 0);
		QVERIFY(header.value(QExifImageHeader::Make).toString().isEmpty());

		// The EXIF and GPS pointers and IFD1 all lead back to IFD0.
		const QList<ExifEntry> loop = {f.longEntry(QExifImageHeader::ExifIfdPointer, 8),
		                               f.longEntry(QExifImageHeader::GpsInfoIfdPointer, 8),
		                               f.shortEntry(QExifImageHeader::Orientation, 5)};
		QVERIFY(load(header, ExifFixtures::jpeg(f.tiff(loop, 8))));
		QCOMPARE(header.value(QExifImageHeader::Orientation).toShort(), quint16(5));

		// A directory that claims 65,535 entries in a few bytes, and IFD0 beyond the data.
		QByteArray many = f.tiff({f.shortEntry(QExifImageHeader::Orientation, 7)});
		many.replace(8, 2, f.u16(0xFFFF));
		QVERIFY(load(header, ExifFixtures::jpeg(many)));
		QCOMPARE(header.value(QExifImageHeader::Orientation).toShort(), quint16(7));
		QByteArray far = f.tiff({});
		far.replace(4, 4, f.u32(0xFFFFFFF0u));
		QVERIFY(load(header, ExifFixtures::jpeg(far)));
		QVERIFY(!load(header, ExifFixtures::jpeg(QByteArray("IIx\0\x08\0\0\0", 8))));
		QVERIFY(!load(header, ExifFixtures::jpeg(QByteArray("XX*\0\x08\0\0\0", 8))));
	}
};

TEST_QTEST_GUILESS_MAIN(ExifTest)
#include "tst_exif.moc"
