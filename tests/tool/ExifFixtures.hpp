// Builds small JPEG files with a crafted EXIF segment, for the EXIF reader and thumbnail tests.
#pragma once

#include <QByteArray>
#include <QList>

struct ExifEntry {
	quint16 tag;
	quint16 type;
	quint32 count;
	QByteArray field; // the 4 bytes of the value field, already in the file's byte order
};

class ExifFixtures {
public:
	explicit ExifFixtures(bool bigEndian) : mBigEndian(bigEndian) {}
	QByteArray u16(quint16 value) const;
	QByteArray u32(quint32 value) const;
	// An entry whose value field holds one 16-bit or 32-bit number.
	ExifEntry shortEntry(quint16 tag, quint16 value, quint32 count = 1) const;
	ExifEntry longEntry(quint16 tag, quint32 value, quint16 type = 4, quint32 count = 1) const;
	// A TIFF structure: IFD0 at offset 8 with these entries, then the next-directory offset, then extra bytes.
	QByteArray tiff(const QList<ExifEntry> &ifd0, quint32 ifd1Offset = 0, const QByteArray &extra = {}) const;
	// Offset at which the extra bytes of tiff() start for an IFD0 of n entries.
	static quint32 extraOffset(int entries);
	// A JPEG stream: start of image, the given segments, the EXIF APP1 segment, the given image data.
	static QByteArray jpeg(const QByteArray &tiff, const QByteArray &before = {}, const QByteArray &after = {});
	static QByteArray segment(quint8 marker, const QByteArray &payload);

private:
	bool mBigEndian;
};
