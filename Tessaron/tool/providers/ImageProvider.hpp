// Image provider "internal": serves the interface's own pictures from ":/data/image/", the addresses of every
// AppIcons entry. Registered first on the QML engine. An id followed by "?tint=RRGGBB" (or AARRGGBB) gives the
// picture painted in that colour, its shape kept: an icon of one colour that many items show is one picture.
#pragma once

#include <QQuickAsyncImageProvider>

class ImageProvider : public QQuickAsyncImageProvider {
public:
	QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

	static const QString ProviderId;
	static const QString TintKey;
};
