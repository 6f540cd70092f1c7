/*
 * Answers each request with a new EmojiAsyncImageResponse, which has its picture once constructed.
 */
#include "EmojiProvider.hpp"

#include "EmojiAsyncImageResponse.hpp"

const QString EmojiProvider::ProviderId = QStringLiteral("emoji");

QQuickImageResponse *EmojiProvider::requestImageResponse(const QString &id, const QSize &requestedSize) {
	return new EmojiAsyncImageResponse(id, requestedSize);
}
