// A picture file decoded straight at the size it is drawn at where its format allows it (JPEG, and the formats
// whose reader scales), so that a large photo never sits in memory at its own size; bounded when it cannot be. A
// picture of a palette is decoded whole, in its colours, then reduced.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace ReducedPicture {
// `sizeFor` gives, from the picture's own size, the size to decode it at. Null when the file cannot be read, has over
// 16384 x 16384 pixels, or has over 40 million pixels in a format that is read at full size only (or of a palette).
// An animation gives its first frame.
QImage read(const QString &path, const std::function<QSize(const QSize &)> &sizeFor);
// The size a picture of `size` is decoded at to be drawn in `box` with `mode`: never larger than its own.
QSize reduced(const QSize &size, const QSize &box, Qt::AspectRatioMode mode);
} // namespace ReducedPicture
