// Image provider "screen": a live grab of one screen (by its index in the platform's list), shown by the
// screen-sharing source picker.
#pragma once

#include <QQuickImageProvider>

class ScreenProvider : public QQuickImageProvider {
public:
	ScreenProvider();
	QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

	static const QString ProviderId;
	// The 10 x 10 grey picture the grab providers answer when there is nothing to grab.
	static QImage placeholder(QSize *size);
};
