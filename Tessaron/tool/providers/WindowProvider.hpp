// Image provider "window": a live grab of one X11 window (by its decimal window id), shown by the
// screen-sharing source picker. WindowIconProvider serves the windows' icons the same way.
#pragma once

#include <QQuickImageProvider>

class WindowProvider : public QQuickImageProvider {
public:
	WindowProvider();
	QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

	static const QString ProviderId;

protected:
	// The picture of the window, and how it is scaled to the requested size.
	virtual QImage grab(void *window) const;
	virtual Qt::TransformationMode transformation() const;
};
