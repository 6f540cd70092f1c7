#include "AvatarProvider.hpp"

#include <QImage>
#include <limits>

#include "ReducedPicture.hpp"

const QString AvatarProvider::ProviderId = QStringLiteral("avatar");

namespace {
// Avatars are drawn small: one asked for without a size is decoded within this box.
constexpr int LargestSide = 512;

// The size a picture of `size` is decoded at: covering the size asked for (avatars are cropped to their disc), or
// as wide or as high as asked when only that side is given.
QSize decodeSize(const QSize &size, const QSize &requested) {
	constexpr int Any = std::numeric_limits<int>::max();
	const bool wide = requested.width() > 0, high = requested.height() > 0;
	if (wide && high) return ReducedPicture::reduced(size, requested, Qt::KeepAspectRatioByExpanding);
	if (wide || high)
		return ReducedPicture::reduced(size, {wide ? requested.width() : Any, high ? requested.height() : Any},
		                               Qt::KeepAspectRatio);
	return ReducedPicture::reduced(size, {LargestSide, LargestSide}, Qt::KeepAspectRatio);
}
} // namespace

AvatarProvider::AvatarProvider(const QString &avatarsPath) :
    QQuickImageProvider(QQmlImageProviderBase::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading),
    mAvatarsPath(avatarsPath) {}

QImage AvatarProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
	// Picture addresses may come from configuration or peers: only plain file names of the folder are served.
	QSize own;
	QImage image;
	if (!id.isEmpty() && !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) &&
	    id != QLatin1String(".") && id != QLatin1String(".."))
		image = ReducedPicture::read(mAvatarsPath + id, [&](const QSize &picture) {
			own = picture;
			return decodeSize(picture, requestedSize);
		});
	if (size) *size = own.isValid() ? own : image.size();
	return image;
}
