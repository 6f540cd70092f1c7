/*
 * Assembles EXIF test data from the inside out: number helpers feed the entries, tiff() lays the
 * entries out as a directory, and jpeg() wraps the result in a marker segment. The byte order
 * chosen at construction governs the TIFF numbers only, since JPEG segment lengths are big-endian
 * in either case.
 */
#include "ExifFixtures.hpp"

#include <QtEndian>

QByteArray ExifFixtures::u16(quint16 value) const {
	QByteArray bytes(2, 0);
	if (mBigEndian)
		qToBigEndian(value, bytes.data());
	else
		qToLittleEndian(value, bytes.data());
	return bytes;
}

QByteArray ExifFixtures::u32(quint32 value) const {
	QByteArray bytes(4, 0);
	if (mBigEndian)
		qToBigEndian(value, bytes.data());
	else
		qToLittleEndian(value, bytes.data());
	return bytes;
}

// The number takes the first two bytes of the field in both byte orders: 6 gives 00 06 00 00 in
// big-endian, 06 00 00 00 in little-endian.
ExifEntry ExifFixtures::shortEntry(quint16 tag, quint16 value, quint32 count) const {
	return {tag, 3, count, u16(value) + u16(0)};
}

ExifEntry ExifFixtures::longEntry(quint16 tag, quint32 value, quint16 type, quint32 count) const {
	return {tag, type, count, u32(value)};
}

// Header, entry count, 12 bytes per entry, next-directory offset: one entry gives 8 + 2 + 12 + 4 =
// 26. It must match what tiff() writes.
quint32 ExifFixtures::extraOffset(int entries) {
	return quint32(8 + 2 + entries * 12 + 4);
}

QByteArray ExifFixtures::tiff(const QList<ExifEntry> &ifd0, quint32 ifd1Offset, const QByteArray &extra) const {
	QByteArray data = mBigEndian ? QByteArray("MM") : QByteArray("II");
	data += u16(42) + u32(8) + u16(quint16(ifd0.size()));
	// Padding or cutting the field to 4 bytes keeps each entry at 12, on which extraOffset()
	// relies.
	for (const ExifEntry &entry : ifd0)
		data += u16(entry.tag) + u16(entry.type) + u32(entry.count) + entry.field.leftJustified(4, '\0', true);
	return data + u32(ifd1Offset) + extra;
}

QByteArray ExifFixtures::segment(quint8 marker, const QByteArray &payload) {
	QByteArray data("\xFF", 1);
	data += char(marker);
	// The length counts its own two bytes but not the marker: a payload of 300 gives 302, written
	// 01 2E. Payloads over 65533 bytes don't fit.
	const quint16 length = quint16(payload.size() + 2);
	data += char(length >> 8);
	data += char(length & 0xFF);
	return data + payload;
}

QByteArray ExifFixtures::jpeg(const QByteArray &tiff, const QByteArray &before, const QByteArray &after) {
	return QByteArray("\xFF\xD8", 2) + before + segment(0xE1, QByteArray("Exif\0\0", 6) + tiff) + after;
}
