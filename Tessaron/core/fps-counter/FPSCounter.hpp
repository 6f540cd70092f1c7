// A QML item that counts the frames its window draws per second (the average of the last two one-second
// counts); the windows show it in their corner for developers.
#pragma once

#include <QList>
#include <QQuickPaintedItem>

class FPSCounter : public QQuickPaintedItem {
	Q_OBJECT
	Q_PROPERTY(int fps READ fps NOTIFY fpsChanged)

public:
	explicit FPSCounter(QQuickItem *parent = nullptr);

	void paint(QPainter *painter) override;
	Q_INVOKABLE int fps() const;
	// Counts one frame drawn now.
	void recalculateFPS();

signals:
	void fpsChanged(int fps);

private:
	int _currentFPS = 0;
	int _cacheCount = 0;
	QList<qint64> _times;
};
