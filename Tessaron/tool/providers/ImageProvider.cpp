#include "ImageProvider.hpp"

#include "ImageAsyncImageResponse.hpp"

const QString ImageProvider::ProviderId = QStringLiteral("internal");

QQuickImageResponse *ImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize) {
	return new ImageAsyncImageResponse(id, requestedSize);
}
