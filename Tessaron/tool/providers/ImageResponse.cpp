/*
 * Stores the image before emitting finished(), because textureFactory reads it afterwards.
 */
#include "ImageResponse.hpp"

QQuickTextureFactory *ImageResponse::textureFactory() const {
	return QQuickTextureFactory::textureFactoryForImage(mImage);
}

void ImageResponse::imageGrabbed(const QImage &image) {
	mImage = image;
	emit finished();
}
