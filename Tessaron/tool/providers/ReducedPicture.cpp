#include "ReducedPicture.hpp"

#include <QImageReader>

namespace {
// Pictures over this many pixels are not read: even reduced while decoding, they cost too much to read.
constexpr qint64 MaxPixels = qint64(16384) * 16384;
// What a picture that cannot be reduced while decoding may take at full size (160 MB).
constexpr qint64 MaxDecodedPixels = qint64(40) * 1000 * 1000;
} // namespace

QImage ReducedPicture::read(const QString &path, const std::function<QSize(const QSize &)> &sizeFor) {
	QImageReader reader(path);
	reader.setDecideFormatFromContent(true);
	const QSize size = reader.size();
	if (!size.isValid()) return reader.read();
	const qint64 pixels = qint64(size.width()) * size.height();
	const bool reduces = reader.supportsOption(QImageIOHandler::ScaledSize);
	if (pixels > MaxPixels || (!reduces && pixels > MaxDecodedPixels)) return QImage();
	reader.setScaledSize(sizeFor(size));
	return reader.read();
}

QSize ReducedPicture::reduced(const QSize &size, const QSize &box, Qt::AspectRatioMode mode) {
	const QSize target = size.scaled(box, mode);
	return target.width() < size.width() ? target.expandedTo({1, 1}) : size;
}
