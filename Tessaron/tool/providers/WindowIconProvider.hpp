// Image provider "window_icon": the icon of one X11 window (by its decimal window id), shown beside the window
// previews of the screen-sharing source picker.
#pragma once

#include <QQuickImageProvider>

class WindowIconProvider : public QQuickImageProvider {
public:
	WindowIconProvider();
	QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

	static const QString ProviderId;
};
