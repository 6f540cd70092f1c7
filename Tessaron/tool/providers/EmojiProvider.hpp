// Image provider "emoji": the emoji pictures ("emojiSvgs/<code>.svg") and the emoji picker's icons ("icons/...").
#pragma once

#include <QQuickAsyncImageProvider>

class EmojiProvider : public QQuickAsyncImageProvider {
public:
	QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

	static const QString ProviderId;
};
