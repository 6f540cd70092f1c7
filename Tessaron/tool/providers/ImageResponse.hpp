// Base of the asynchronous image providers' answers: holds the result and the path it was made from, and hands
// the result to Qt Quick. Subclasses do their work in their constructor and end it with imageGrabbed().
#pragma once

#include <QImage>
#include <QQuickImageResponse>
#include <QString>

class ImageResponse : public QQuickImageResponse {
public:
	QQuickTextureFactory *textureFactory() const override;
	void imageGrabbed(const QImage &image);

	QImage mImage;
	QString mPath;
};
