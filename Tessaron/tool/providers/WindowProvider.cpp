/*
 * Turns an image id into a window handle, grabs its picture and fits it to the requested size,
 * leaving grab and transformation to subclasses; loading is forced asynchronous.
 */
#include "WindowProvider.hpp"

#include "ScreenProvider.hpp"
#include "tool/native/DesktopTools.hpp"

const QString WindowProvider::ProviderId = QStringLiteral("window");

WindowProvider::WindowProvider() :
    QQuickImageProvider(QQmlImageProviderBase::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading) {
}

QImage WindowProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
	if (requestedSize.width() == 0 && requestedSize.height() == 0) return ScreenProvider::placeholder(size);
	bool ok = false;
	const qlonglong window = id.toLongLong(&ok);
	// Ids such as "abc", "0" or "-5" stop here, before the cast to a pointer.
	if (!ok || window <= 0) return ScreenProvider::placeholder(size);
	QImage image = grab(reinterpret_cast<void *>(window));
	// A 400x200 grab requested at 100x100 becomes 100x50; a null grab is returned unscaled.
	if (requestedSize.isValid() && !image.isNull())
		image = image.scaled(requestedSize, Qt::KeepAspectRatio, transformation());
	if (size) *size = image.size();
	return image;
}

QImage WindowProvider::grab(void *window) const {
	return DesktopTools::takeScreenshot(window);
}

Qt::TransformationMode WindowProvider::transformation() const {
	return Qt::FastTransformation;
}
