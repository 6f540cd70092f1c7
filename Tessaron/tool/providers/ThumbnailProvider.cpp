/*
 * Answers each request with a new ThumbnailAsyncImageResponse, which has done its work once
 * constructed.
 */
#include "ThumbnailProvider.hpp"

#include "ThumbnailAsyncImageResponse.hpp"

const QString ThumbnailProvider::ProviderId = QStringLiteral("thumbnail");

QQuickImageResponse *ThumbnailProvider::requestImageResponse(const QString &id, const QSize &requestedSize) {
	return new ThumbnailAsyncImageResponse(id, requestedSize);
}
