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
	// A picture of a palette is reduced by its reader in its indices, which loses its colours (a two-colour PNG comes
	// out as a black-and-white hatch): it is decoded whole, turned into colours, then reduced.
	const QImage::Format format = reader.imageFormat();
	const bool palette =
	    format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
	const bool reduces = !palette && reader.supportsOption(QImageIOHandler::ScaledSize);
	if (pixels > MaxPixels || (!reduces && pixels > MaxDecodedPixels)) return QImage();
	const QSize target = sizeFor(size);
	if (!palette) {
		reader.setScaledSize(target);
		return reader.read();
	}
	QImage image = reader.read();
	if (image.isNull()) return image;
	image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
	return target.isValid() && target != image.size()
	           ? image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
	           : image;
}

QSize ReducedPicture::reduced(const QSize &size, const QSize &box, Qt::AspectRatioMode mode) {
	const QSize target = size.scaled(box, mode);
	return target.width() < size.width() ? target.expandedTo({1, 1}) : size;
}
