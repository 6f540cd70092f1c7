/*
 * Turns a local file into a thumbnail: decode reads it at about the size needed, then
 * createThumbnail fits it to the box and turns it upright. Both take their fit from fitMode. A
 * path that is no file, or cannot be decoded, finishes with a null image.
 */
#include "ThumbnailAsyncImageResponse.hpp"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>
#include <QUrl>

#include "ReducedPicture.hpp"
#include "tool/exif/QExifImageHeader.hpp"

namespace {
constexpr int ThumbnailWidth = 285;
constexpr int ThumbnailHeight = 345;

// How a picture fills the box: whole, or a band cut to the box so that it does not shrink to a line.
Qt::AspectRatioMode fitMode(const QSize &size) {
	// A 2000 x 200 picture (ratio 10) would shrink to 285 x 28; expanding makes it 3450 x 345, to
	// be cut to the box. The height must not be 0.
	const double ratio = double(size.width()) / double(size.height());
	return ratio < 0.2 || ratio > 5 ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;
}

// Turns first and mirrors second; the other order would swap the results of 5 and 7. Values
// outside 2 to 8 change nothing.
QImage orient(const QImage &image, int orientation) {
	QTransform rotation;
	if (orientation == 3 || orientation == 4)
		rotation.rotate(180);
	else if (orientation == 5 || orientation == 6)
		rotation.rotate(90);
	else if (orientation == 7 || orientation == 8)
		rotation.rotate(-90);
	QImage result = image.transformed(rotation, Qt::FastTransformation);
	if (orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7)
		result = result.mirrored(true, false);
	return result;
}
} // namespace

QImage ThumbnailAsyncImageResponse::decode(const QString &path) {
	// Made from the box the picture is drawn into.
	return ReducedPicture::read(path, [](const QSize &size) {
		return ReducedPicture::reduced(size, {ThumbnailWidth, ThumbnailHeight}, fitMode(size));
	});
}

// The address is cut at its first "?" before decoding, so "a%3Fb.jpg?17" names "a?b.jpg".
ThumbnailAsyncImageResponse::ThumbnailAsyncImageResponse(const QString &id, const QSize &requestedSize) {
	Q_UNUSED(requestedSize)
	// The path is percent-encoded in the address, so that "?", "#" and "%" in a name are the name's own.
	mPath = QUrl::fromPercentEncoding(id.section(QLatin1Char('?'), 0, 0).toUtf8());
	const QFileInfo info(mPath);
	const QImage image = info.isFile() ? decode(mPath) : QImage();
	imageGrabbed(createThumbnail(mPath, image));
}

QImage ThumbnailAsyncImageResponse::createThumbnail(const QString &path, const QImage &image) {
	if (image.isNull()) return QImage();
	QExifImageHeader exif;
	const int orientation = exif.loadFromJpeg(path) ? exif.value(QExifImageHeader::Orientation).toShort() : 0;
	const Qt::AspectRatioMode mode = fitMode(image.size());

	QImage thumbnail;
	QSvgRenderer renderer;
	// An SVG is drawn again from its shapes, on a transparent ground; `image` only decided the
	// fit.
	if (QImageReader(path).format() == "svg" && renderer.load(path)) {
		thumbnail = QImage(ThumbnailWidth, ThumbnailHeight, QImage::Format_ARGB32_Premultiplied);
		thumbnail.fill(Qt::transparent);
		renderer.setAspectRatioMode(mode);
		QPainter painter(&thumbnail);
		renderer.render(&painter);
	} else {
		QImage canvas(image.size(), QImage::Format_RGB32);
		canvas.fill(Qt::white);
		// The temporary painter ends with this statement, before the canvas is scaled.
		QPainter(&canvas).drawImage(0, 0, image);
		thumbnail = canvas.scaled(ThumbnailWidth, ThumbnailHeight, mode, Qt::SmoothTransformation);
		if (mode == Qt::KeepAspectRatioByExpanding) thumbnail = thumbnail.copy(0, 0, ThumbnailWidth, ThumbnailHeight);
	}
	// The turn comes after the fit, so a quarter turn makes 285 x 213 into 213 x 285.
	return orientation != 0 ? orient(thumbnail, orientation) : thumbnail;
}
