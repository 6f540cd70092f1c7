// Answer of the "thumbnail" image provider: an upright thumbnail of a local file (chat attachments) in a box of
// 285 x 345, on white, turned by the picture's EXIF orientation.
#pragma once

#include "ImageResponse.hpp"

#include <QString>

class ThumbnailAsyncImageResponse : public ImageResponse {
public:
	ThumbnailAsyncImageResponse(const QString &id, const QSize &requestedSize);
	static QImage createThumbnail(const QString &path, const QImage &image);
};
