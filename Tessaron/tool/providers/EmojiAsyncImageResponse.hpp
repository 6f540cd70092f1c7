// Answer of the "emoji" image provider: an emoji picture ("emojiSvgs/<code>.svg", the code points of the emoji
// in hexadecimal joined by "-") drawn with the program's colour emoji font, or a picker icon of ":/data/emoji/",
// SVG rendered at the requested size, with the same fallback and log lines as the "internal" provider.
#pragma once

#include "ImageAsyncImageResponse.hpp"

class EmojiAsyncImageResponse : public ImageAsyncImageResponse {
public:
	EmojiAsyncImageResponse(const QString &id, const QSize &requestedSize);

	// The emoji of a picture id drawn in a square of the requested size (64 pixels without size); null for
	// an id that names no emoji.
	static QImage drawEmoji(const QString &id, const QSize &requestedSize);
};
