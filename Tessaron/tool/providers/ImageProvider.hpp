// Image provider "internal": serves the interface's own pictures from ":/data/image/", the addresses of every
// AppIcons entry. Registered first on the QML engine.
#pragma once

#include <QQuickAsyncImageProvider>

class ImageProvider : public QQuickAsyncImageProvider {
public:
	QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

	static const QString ProviderId;
};
