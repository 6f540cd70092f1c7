/*
 * Measures drawing speed by stamping each paint with the time and counting the stamps of the last
 * second.
 */
#include "FPSCounter.hpp"

#include <QDateTime>

FPSCounter::FPSCounter(QQuickItem *parent) : QQuickPaintedItem(parent) {
	setFlag(QQuickItem::ItemHasContents);
	connect(this, &QQuickItem::visibleChanged, this, [this]() { update(); });
}

void FPSCounter::paint(QPainter *) {
	if (!isVisible()) return;
	recalculateFPS();
	// Asks for the next frame: every frame the window draws is counted.
	update();
}

int FPSCounter::fps() const {
	return _currentFPS;
}

void FPSCounter::recalculateFPS() {
	const qint64 now = QDateTime::currentMSecsSinceEpoch();
	_times.append(now);
	// The stamp just appended is never past the limit, so the list cannot run empty here.
	while (_times.first() < now - 1000)
		_times.removeFirst();
	const int count = int(_times.size());
	// Integer division: 58 stamps now and 61 at the previous paint give 59.
	const int fps = (count + _cacheCount) / 2;
	_cacheCount = count;
	if (fps == _currentFPS) return;
	_currentFPS = fps;
	emit fpsChanged(_currentFPS);
}
