// Answer of the "emoji" image provider: an emoji picture (or a picker icon) of ":/data/emoji/", SVG rendered
// at the requested size, with the same fallback and log lines as the "internal" provider.
#pragma once

#include "ImageAsyncImageResponse.hpp"

class EmojiAsyncImageResponse : public ImageAsyncImageResponse {
public:
	EmojiAsyncImageResponse(const QString &id, const QSize &requestedSize);
};
