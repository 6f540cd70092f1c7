// libFuzzer target of the EXIF reader: any byte string as a JPEG file, and as a bare TIFF structure.
#include <QBuffer>
#include <QtGlobal>

#include "tool/exif/QExifImageHeader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	static const bool quiet = [] {
		qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
		return true;
	}();
	Q_UNUSED(quiet)
	QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
	QBuffer buffer(&bytes);
	buffer.open(QIODevice::ReadOnly);
	QExifImageHeader header;
	if (header.loadFromJpeg(&buffer)) header.value(QExifImageHeader::Orientation).toShort();
	buffer.seek(0);
	if (header.read(&buffer)) {
		header.value(QExifImageHeader::ExifVersion).toByteArray();
		header.value(QExifImageHeader::GpsLatitude).count();
	}
	return 0;
}
