#include "AvatarProvider.hpp"

#include <QImage>

const QString AvatarProvider::ProviderId = QStringLiteral("avatar");

AvatarProvider::AvatarProvider(const QString &avatarsPath) :
    QQuickImageProvider(QQmlImageProviderBase::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading),
    mAvatarsPath(avatarsPath) {}

QImage AvatarProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
	Q_UNUSED(requestedSize)
	// Picture addresses may come from configuration or peers: only plain file names of the folder are served.
	QImage image;
	if (!id.isEmpty() && !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) &&
	    id != QLatin1String(".") && id != QLatin1String(".."))
		image.load(mAvatarsPath + id);
	if (size) *size = image.size();
	return image;
}
