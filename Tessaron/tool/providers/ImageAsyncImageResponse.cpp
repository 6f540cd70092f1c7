/*
 * Produces one picture wholly within the constructor and hands it on with imageGrabbed. The
 * drawing function, if given, is tried first, then load, then the fallback picture; a null image
 * is the sign to go on to the next.
 */
#include "ImageAsyncImageResponse.hpp"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QtDebug>

namespace {
const QString FallbackPicture = QStringLiteral(":/data/image/warning-circle.svg");
}

ImageAsyncImageResponse::ImageAsyncImageResponse(const QString &id, const QSize &requestedSize, const QColor &tint) :
    ImageAsyncImageResponse(
        id, requestedSize, QStringLiteral(":/data/image/"), QStringLiteral("[ImageProvider]"), nullptr, tint) {}

ImageAsyncImageResponse::ImageAsyncImageResponse(const QString &id,
                                                 const QSize &requestedSize,
                                                 const QString &baseFolder,
                                                 const QString &logPrefix,
                                                 Drawing draw,
                                                 const QColor &tint) {
	mPath = baseFolder + id;
	// An existing file wins over the drawing function.
	QImage image = draw && !QFileInfo::exists(mPath) ? draw(id, requestedSize) : QImage();
	if (image.isNull()) image = load(requestedSize, logPrefix);
	if (image.isNull()) {
		// The fallback goes out untinted.
		imageGrabbed(QImage(FallbackPicture));
		return;
	}
	if (tint.isValid()) {
		image.convertTo(QImage::Format_ARGB32_Premultiplied);
		QPainter painter(&image);
		// SourceIn takes the colour from the tint and the opacity from the picture, hence the
		// format with alpha above: a half-transparent pixel becomes half-transparent tint.
		painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
		painter.fillRect(image.rect(), tint);
	}
	imageGrabbed(image);
}

QImage ImageAsyncImageResponse::load(const QSize &requestedSize, const QString &logPrefix) const {
	if (!QFileInfo::exists(mPath)) {
		qDebug().noquote() << QStringLiteral("%1 File doesn't exist: `%2`.").arg(logPrefix, mPath);
		return QImage();
	}
	QFile file(mPath);
	if (!file.open(QIODevice::ReadOnly)) {
		qWarning().noquote() << QStringLiteral("%1 Unable to open file: `%2`.").arg(logPrefix, mPath);
		return QImage();
	}
	// Only SVG follows the requested size; other formats come at their own.
	if (QFileInfo(mPath).suffix() != QLatin1String("svg")) return QImage(mPath);

	QSvgRenderer renderer(file.readAll());
	if (!renderer.isValid()) {
		qWarning().noquote() << QStringLiteral("Invalid svg file: `%1`.").arg(mPath);
		return QImage(mPath);
	}
	renderer.setAspectRatioMode(Qt::KeepAspectRatio);
	QSize size = requestedSize;
	// Unless both sides are given, the default size is multiplied by the screen's pixel ratio to
	// stay sharp: 24 x 24 at 1.5 gives 36 x 36.
	if (size.width() <= 0 || size.height() <= 0) {
		const qreal ratio =
		    QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
		size = QSize(qRound(renderer.defaultSize().width() * ratio), qRound(renderer.defaultSize().height() * ratio));
	}
	QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
	if (canvas.isNull()) {
		qWarning().noquote() << QStringLiteral("Unable to create image from path: `%1`.").arg(mPath);
		return QImage(mPath);
	}
	// A new QImage holds undefined pixels, which would show around the drawing.
	canvas.fill(Qt::transparent);
	QPainter painter(&canvas);
	renderer.render(&painter);
	return canvas;
}
