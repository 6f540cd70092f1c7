// Answer of the "internal" image provider: a picture of the resources, SVG rendered at the requested size.
// EmojiAsyncImageResponse reuses it for the emoji pictures; both run in Qt Quick's image-loading thread.
#pragma once

#include "ImageResponse.hpp"

#include <QColor>
#include <QSize>
#include <QString>

class ImageAsyncImageResponse : public ImageResponse {
public:
	// A valid `tint` paints the picture in that colour, keeping its opacity.
	ImageAsyncImageResponse(const QString &id, const QSize &requestedSize, const QColor &tint = QColor());

protected:
	// A picture drawn in code for an id without file; a null image falls back on the file (and its fallback).
	using Drawing = QImage (*)(const QString &id, const QSize &requestedSize);

	// Does the whole work: the answer has finished when the constructor of a subclass returns.
	ImageAsyncImageResponse(const QString &id,
	                        const QSize &requestedSize,
	                        const QString &baseFolder,
	                        const QString &logPrefix,
	                        Drawing draw = nullptr,
	                        const QColor &tint = QColor());

private:
	QImage load(const QSize &requestedSize, const QString &logPrefix) const;
};
