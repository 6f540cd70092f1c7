// Image provider "window": a live grab of one X11 window (by its decimal window id), shown by the
// screen-sharing source picker.
#pragma once

#include <QQuickImageProvider>

class WindowProvider : public QQuickImageProvider {
public:
	WindowProvider();
	QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

	static const QString ProviderId;
};
