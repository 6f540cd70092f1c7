/*
 * Grabs the screen whose index is the id and fits it into the size asked for; a grey placeholder
 * answers a size of 0 x 0 or an index out of range.
 */
#include "ScreenProvider.hpp"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtDebug>

const QString ScreenProvider::ProviderId = QStringLiteral("screen");

ScreenProvider::ScreenProvider() :
    QQuickImageProvider(QQmlImageProviderBase::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading) {}

QImage ScreenProvider::placeholder(QSize *size) {
	QImage image(10, 10, QImage::Format_RGB32);
	image.fill(Qt::gray);
	if (size) *size = image.size();
	return image;
}

QImage ScreenProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
	// An invalid size (-1 x -1) passes this test and gives the grab unscaled.
	if (requestedSize.width() == 0 && requestedSize.height() == 0) return placeholder(size);
	const int index = id.toInt();
	const QList<QScreen *> screens = QGuiApplication::screens();
	if (index < 0 || index >= screens.size()) return placeholder(size);

	QScreen *screen = screens.at(index);
	const QRect geometry = screen->geometry();
	// Window 0 means the whole screen, and the offsets count from that screen's own corner, so
	// they stay 0 on a second screen too.
	QPixmap grab = screen->grabWindow(0, 0, 0, geometry.width(), geometry.height());
	if (requestedSize.width() > 0 && requestedSize.height() > 0 && !grab.isNull())
		grab = grab.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
	// Reports the size after scaling: 1920 x 1080 asked for in 320 x 320 gives 320 x 180.
	if (size) *size = grab.size();
	qDebug() << "Screen(" << index << ") = " << geometry << " VG:" << screen->virtualGeometry() << " / "
	         << screen->size() << " VS:" << screen->virtualSize() << " DeviceRatio: " << screen->devicePixelRatio()
	         << ", " << grab.size() << " / " << requestedSize;
	return grab.toImage();
}
