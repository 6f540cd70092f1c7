// Answer of the "thumbnail" image provider: an upright thumbnail of a local file (chat attachments) in a box of
// 285 x 345, on white, turned by the picture's EXIF orientation.
#pragma once

#include "ImageResponse.hpp"

#include <QString>

class ThumbnailAsyncImageResponse : public ImageResponse {
public:
	ThumbnailAsyncImageResponse(const QString &id, const QSize &requestedSize);
	// The picture (an animation's first frame), decoded straight at the size its thumbnail needs where the format
	// allows it; null when it cannot be read or is too large.
	static QImage decode(const QString &path);
	static QImage createThumbnail(const QString &path, const QImage &image);
};
