/*
 * Pulls the Exif block out of a JPEG and decodes its TIFF structure into three maps of typed
 * values and the thumbnail bytes. loadFromJpeg() lets extractExif() find the block and hands it to
 * read(), which checks the header, then lists each directory with readIfd() and decodes its
 * entries with readValue(). Offsets in the data count from the start of the TIFF header, so read()
 * must be given a device standing exactly there. One set of visited offsets is shared by all the
 * directories of a read.
 */
#include "QExifImageHeader.hpp"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QtDebug>
#include <QtEndian>

namespace {
// An EXIF segment holds at most 65,527 bytes; a TIFF structure read directly from a device is cut here.
constexpr qint64 MaxTiffBytes = 1 << 20;

// One directory entry as it stands in the file: 2 bytes of tag, 2 of type, 4 of count and 4 of
// value field, 12 in all. What the field means depends on type and count, which readValue() sorts
// out.
struct IfdEntry {
	quint16 tag = 0;
	quint16 type = 0;
	quint32 count = 0;
	QByteArray field; // the 4 bytes of the value field, as stored
};

// Reads numbers from the extracted bytes in the header's byte order. Every read is checked against the size of
// the data: a read that does not fit fails and leaves nothing half-read.
class TiffData {
public:
	TiffData(const QByteArray &data, bool bigEndian) : mData(data), mBigEndian(bigEndian) {}

	// The length is compared with what remains after offset, so no sum can overflow. With 100
	// bytes of data, offset 96 and length 8 fail because 8 is more than the 4 left.
	bool fits(quint64 offset, quint64 length) const {
		return offset <= quint64(mData.size()) && length <= quint64(mData.size()) - offset;
	}
	// The number readers do no check themselves: callers must first have used fits() or
	// elementsThatFit(), or read from a field known to hold 4 bytes.
	quint8 u8(quint64 offset) const {
		return *bytes(offset);
	}
	quint16 u16(quint64 offset) const {
		const uchar *p = bytes(offset);
		return mBigEndian ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
	}
	quint32 u32(quint64 offset) const {
		const uchar *p = bytes(offset);
		return mBigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
	}
	QByteArray mid(quint64 offset, quint64 length) const {
		return mData.mid(qsizetype(offset), qsizetype(length));
	}
	// How many elements of elementSize bytes, of the count wanted, lie inside the data from offset on.
	quint32 elementsThatFit(quint64 offset, quint32 count, quint32 elementSize) const {
		// An offset at or past the end must leave here, or the unsigned subtraction below would
		// wrap round. With 100 bytes, offset 90, count 5 and size 4, the 10 bytes left give 2
		// elements.
		if (offset >= quint64(mData.size())) return 0;
		return quint32(qMin<quint64>(count, (quint64(mData.size()) - offset) / elementSize));
	}

private:
	const uchar *bytes(quint64 offset) const {
		return reinterpret_cast<const uchar *>(mData.constData()) + offset;
	}
	// Only a reference is kept, so the byte array must outlive this object.
	const QByteArray &mData;
	bool mBigEndian;
};

// Reads at most max bytes without reserving them up front (a read of max bytes would allocate them all).
QByteArray readBounded(QIODevice *device, qint64 max) {
	QByteArray bytes;
	while (bytes.size() < max) {
		const qint64 available = device->bytesAvailable();
		// A device that reports nothing available is still asked for up to 64 KiB, since only an
		// empty read ends the loop. The second term keeps the total within max: with 65,536 of
		// 100,000 bytes read, at most 34,464 more are asked for.
		const qint64 chunkSize = qMin<qint64>(available > 0 ? available : 64 * 1024, max - bytes.size());
		const QByteArray chunk = device->read(qMin<qint64>(chunkSize, 64 * 1024));
		if (chunk.isEmpty()) break;
		bytes += chunk;
	}
	return bytes;
}

// The count comes from the file and is cut to what the data can hold before memory is reserved, so
// a count of 4 billion in a small block reserves little. A list that runs past the end comes back
// shortened, not empty.
template <typename T, typename Read>
QVector<T> readList(const TiffData &data, quint64 offset, quint32 count, quint32 size, Read read) {
	QVector<T> values;
	const quint32 available = data.elementsThatFit(offset, count, size);
	values.reserve(int(available));
	for (quint32 i = 0; i < available; ++i)
		values.append(read(offset + quint64(i) * size));
	return values;
}
} // namespace

class QExifImageHeaderPrivate {
public:
	// Set by read() before any entry is decoded, because readValue() needs it to read numbers held
	// in an entry's own field.
	bool bigEndian = false;
	QMap<QExifImageHeader::ImageTag, QExifValue> imageIfdValues;
	QMap<QExifImageHeader::ExifExtendedTag, QExifValue> exifIfdValues;
	QMap<QExifImageHeader::GpsTag, QExifValue> gpsIfdValues;
	QByteArray thumbnailData;

	static QByteArray extractExif(QIODevice *device);
	QList<IfdEntry> readIfd(const TiffData &data, quint32 offset, QSet<quint32> &visited) const;
	QExifValue readValue(const TiffData &data, const IfdEntry &entry) const;
	template <typename Tag>
	QMap<Tag, QExifValue> readIfdValues(const TiffData &data, const QList<IfdEntry> &entries) const {
		QMap<Tag, QExifValue> values;
		// A tag that occurs twice in a directory keeps its last value, as insert() replaces the
		// earlier one.
		for (const IfdEntry &entry : entries)
			values.insert(Tag(entry.tag), readValue(data, entry));
		return values;
	}
};

// Walks the JPEG segments from the start-of-image marker to the first APP1 segment and returns
// what follows its Exif signature. An empty result stands for every kind of failure.
QByteArray QExifImageHeaderPrivate::extractExif(QIODevice *device) {
	auto readBigEndian16 = [device](quint16 &value) {
		uchar bytes[2];
		if (device->read(reinterpret_cast<char *>(bytes), 2) != 2) return false;
		value = qFromBigEndian<quint16>(bytes);
		return true;
	};
	quint16 marker = 0;
	if (!readBigEndian16(marker) || marker != 0xFFD8) return QByteArray();
	while (readBigEndian16(marker)) {
		quint16 length = 0;
		if (!readBigEndian16(length)) return QByteArray();
		if (marker == 0xFFE1) {
			// The length counts its own 2 bytes, the 4 of the signature and the 2 after it, hence
			// the minimum of 8. A length of 108 leaves 100 bytes of TIFF data.
			if (length < 8 || device->read(4) != "Exif" || device->read(2).size() != 2) return QByteArray();
			return readBounded(device, length - 8);
		}
		// A length below 2 would make the walk stand still or go backwards: the stream is broken.
		if (length < 2 || !device->seek(device->pos() + length - 2) || device->atEnd()) return QByteArray();
	}
	return QByteArray();
}

QList<IfdEntry> QExifImageHeaderPrivate::readIfd(const TiffData &data, quint32 offset, QSet<quint32> &visited) const {
	QList<IfdEntry> entries;
	// A directory reached twice (offsets that point back) is read only once.
	if (visited.contains(offset) || !data.fits(offset, 2)) return entries;
	visited.insert(offset);
	const quint16 count = data.u16(offset);
	for (quint32 i = 0; i < count; ++i) {
		// Entries follow the 2-byte count: for a directory at offset 8, the entry with index 3
		// starts at 8 + 2 + 36 = 46. The sum is made in 64 bits so that a large offset cannot
		// wrap. A directory cut short keeps the entries that fit whole.
		const quint64 position = quint64(offset) + 2 + quint64(i) * 12;
		if (!data.fits(position, 12)) break;
		IfdEntry entry;
		entry.tag = data.u16(position);
		entry.type = data.u16(position + 2);
		entry.count = data.u32(position + 4);
		entry.field = data.mid(position + 8, 4);
		entries.append(entry);
	}
	return entries;
}

QExifValue QExifImageHeaderPrivate::readValue(const TiffData &data, const IfdEntry &entry) const {
	const TiffData field(entry.field, bigEndian);
	// The field is read as an offset for every type, but it is one only when the value needs more
	// than 4 bytes; smaller values sit in the field itself.
	const quint64 offset = field.u32(0);
	auto u8 = [&data](quint64 at) { return data.u8(at); };
	auto u16 = [&data](quint64 at) { return data.u16(at); };
	auto u32 = [&data](quint64 at) { return data.u32(at); };
	auto s32 = [&data](quint64 at) { return qint32(data.u32(at)); };
	switch (entry.type) {
		case QExifValue::Byte: {
			if (entry.count <= 4) {
				QVector<quint8> values;
				for (quint32 i = 0; i < entry.count; ++i)
					values.append(quint8(entry.field.at(int(i))));
				return QExifValue(values);
			}
			return QExifValue(readList<quint8>(data, offset, entry.count, 1, u8));
		}
		// The stored count includes the closing NUL, which is dropped: count 4 with the bytes A,
		// B, C, NUL gives "ABC". With count 0 the text runs to the first NUL in the field.
		case QExifValue::Ascii: {
			QByteArray bytes;
			if (entry.count == 0)
				bytes = entry.field.left(int(qstrnlen(entry.field.constData(), 4)));
			else if (entry.count <= 4)
				bytes = entry.field.left(int(entry.count) - 1);
			else
				bytes = data.mid(offset, data.elementsThatFit(offset, entry.count, 1)).left(qsizetype(entry.count) - 1);
			return QExifValue(QString::fromUtf8(bytes), QExifValue::NoEncoding);
		}
		case QExifValue::Short: {
			// Short values fill the field from its first byte, so they are read by position and
			// not taken from offset. In big-endian data the bytes 00 06 00 00 are the short 6,
			// while offset would be 393,216.
			if (entry.count <= 2) {
				QVector<quint16> values;
				for (quint32 i = 0; i < entry.count; ++i)
					values.append(field.u16(i * 2));
				return QExifValue(values);
			}
			return QExifValue(readList<quint16>(data, offset, entry.count, 2, u16));
		}
		case QExifValue::Long:
		case QExifValue::SignedLong: {
			const bool isSigned = entry.type == QExifValue::SignedLong;
			if (entry.count == 1)
				return isSigned ? QExifValue(QVector<qint32>{qint32(offset)})
				                : QExifValue(QVector<quint32>{quint32(offset)});
			if (entry.count == 0) return isSigned ? QExifValue(QVector<qint32>()) : QExifValue(QVector<quint32>());
			return isSigned ? QExifValue(readList<qint32>(data, offset, entry.count, 4, s32))
			                : QExifValue(readList<quint32>(data, offset, entry.count, 4, u32));
		}
		// A rational takes 8 bytes and so never fits in the field. Numerator and denominator are
		// kept as a pair and not divided, so a zero denominator does no harm here.
		case QExifValue::Rational:
			return QExifValue(readList<QExifURational>(data, offset, entry.count, 8, [&](quint64 at) {
				return QExifURational(data.u32(at), data.u32(at + 4));
			}));
		case QExifValue::SignedRational:
			return QExifValue(readList<QExifSRational>(data, offset, entry.count, 8, [&](quint64 at) {
				return QExifSRational(qint32(data.u32(at)), qint32(data.u32(at + 4)));
			}));
		case QExifValue::Undefined:
			if (entry.count <= 4) return QExifValue(entry.field.left(int(entry.count)));
			return QExifValue(data.mid(offset, data.elementsThatFit(offset, entry.count, 1)));
		// The null value is still stored under the entry's tag, so to a caller of value() the tag
		// looks absent.
		default:
			qWarning() << "Invalid Ifd Type" << entry.type;
			return QExifValue();
	}
}

QExifImageHeader::QExifImageHeader() : d(new QExifImageHeaderPrivate) {}

QExifImageHeader::~QExifImageHeader() = default;

bool QExifImageHeader::loadFromJpeg(const QString &fileName) {
	QFile file(fileName);
	if (!file.open(QIODevice::ReadOnly)) return false;
	return loadFromJpeg(&file);
}

bool QExifImageHeader::loadFromJpeg(QIODevice *device) {
	clear();
	QByteArray exif = QExifImageHeaderPrivate::extractExif(device);
	if (exif.isEmpty()) return false;
	QBuffer buffer(&exif);
	return buffer.open(QIODevice::ReadOnly) && read(&buffer);
}

bool QExifImageHeader::read(QIODevice *device) {
	clear();
	const QByteArray bytes = readBounded(device, MaxTiffBytes);
	const QByteArray order = bytes.left(2);
	if (order != "II" && order != "MM") return false;
	const bool bigEndian = order == "MM";
	const TiffData data(bytes, bigEndian);
	// The header is 8 bytes: byte order, the number 42 and the offset of IFD0. The check also
	// covers the read of that offset below.
	if (!data.fits(2, 6) || data.u16(2) != 42) return false;
	d->bigEndian = bigEndian;

	QSet<quint32> visited;
	const quint32 ifd0Offset = data.u32(4);
	const QList<IfdEntry> ifd0 = d->readIfd(data, ifd0Offset, visited);
	// The offset of IFD1 stands right after the entries of IFD0: with IFD0 at 8 and 10 entries, at
	// 8 + 2 + 120 = 130. Zero stands for no such place.
	const quint64 nextOffsetPosition =
	    data.fits(ifd0Offset, 2) ? quint64(ifd0Offset) + 2 + quint64(data.u16(ifd0Offset)) * 12 : 0;
	const quint32 ifd1Offset =
	    nextOffsetPosition && data.fits(nextOffsetPosition, 4) ? data.u32(nextOffsetPosition) : 0;
	d->imageIfdValues = d->readIfdValues<ImageTag>(data, ifd0);

	// take() removes the pointers from the map, so value() does not hand out file offsets as
	// metadata. A missing pointer comes back as the null value and fails the type test below.
	const QExifValue exifPointer = d->imageIfdValues.take(ImageTag(ExifIfdPointer));
	const QExifValue gpsPointer = d->imageIfdValues.take(ImageTag(GpsInfoIfdPointer));
	if (exifPointer.type() == QExifValue::Long && exifPointer.count() == 1) {
		d->exifIfdValues = d->readIfdValues<ExifExtendedTag>(data, d->readIfd(data, exifPointer.toLong(), visited));
		d->exifIfdValues.remove(ExifExtendedTag(InteroperabilityIfdPointer));
	}
	if (gpsPointer.type() == QExifValue::Long && gpsPointer.count() == 1)
		d->gpsIfdValues = d->readIfdValues<GpsTag>(data, d->readIfd(data, gpsPointer.toLong(), visited));

	if (ifd1Offset != 0) {
		const auto ifd1 = d->readIfdValues<quint16>(data, d->readIfd(data, ifd1Offset, visited));
		const QExifValue start = ifd1.value(JpegInterchangeFormat);
		const QExifValue length = ifd1.value(JpegInterchangeFormatLength);
		// Both entries must be single Long values. A thumbnail that runs past the end is cut:
		// start 1000 and length 5000 in 4000 bytes of data give 3000 bytes.
		if (start.type() == QExifValue::Long && start.count() == 1 && length.type() == QExifValue::Long &&
		    length.count() == 1)
			d->thumbnailData = data.mid(start.toLong(), data.elementsThatFit(start.toLong(), length.toLong(), 1));
	}
	return true;
}

void QExifImageHeader::clear() {
	d->imageIfdValues.clear();
	d->exifIfdValues.clear();
	d->gpsIfdValues.clear();
	d->thumbnailData.clear();
}

QExifValue QExifImageHeader::value(ImageTag tag) const {
	return d->imageIfdValues.value(tag);
}

QExifValue QExifImageHeader::value(ExifExtendedTag tag) const {
	return d->exifIfdValues.value(tag);
}

QExifValue QExifImageHeader::value(GpsTag tag) const {
	return d->gpsIfdValues.value(tag);
}

QByteArray QExifImageHeader::thumbnailData() const {
	return d->thumbnailData;
}
