#include "WindowIconProvider.hpp"

#include "ScreenProvider.hpp"
#include "tool/native/DesktopTools.hpp"

const QString WindowIconProvider::ProviderId = QStringLiteral("window_icon");

WindowIconProvider::WindowIconProvider() :
    QQuickImageProvider(QQmlImageProviderBase::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading) {}

QImage WindowIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
	if (requestedSize.width() == 0 && requestedSize.height() == 0) return ScreenProvider::placeholder(size);
	bool ok = false;
	const qlonglong window = id.toLongLong(&ok);
	if (!ok || window <= 0) return ScreenProvider::placeholder(size);
	QImage image = DesktopTools::getWindowIcon(reinterpret_cast<void *>(window));
	if (requestedSize.isValid() && !image.isNull())
		image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
	if (size) *size = image.size();
	return image;
}
