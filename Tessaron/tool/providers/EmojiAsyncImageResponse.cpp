#include "EmojiAsyncImageResponse.hpp"

EmojiAsyncImageResponse::EmojiAsyncImageResponse(const QString &id, const QSize &requestedSize) :
    ImageAsyncImageResponse(id, requestedSize, QStringLiteral(":/data/emoji/"), QStringLiteral("[EmojiProvider]")) {}
