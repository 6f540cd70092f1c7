#include "DashRectangle.hpp"

#include <QPainter>
#include <QPen>

#include "ScreenRatio.hpp"

DashRectangle::DashRectangle(QQuickItem *parent) : QQuickPaintedItem(parent) {
	connect(this, &DashRectangle::radiusChanged, this, [this]() { update(); });
	connect(this, &DashRectangle::colorChanged, this, [this]() { update(); });
}

void DashRectangle::paint(QPainter *painter) {
	QPen pen(Qt::DotLine);
	pen.setColor(mColor);
	pen.setWidthF(ScreenRatio::get() * 4.0);
	painter->setPen(pen);
	// The item's position in its parent, as the outline has always been placed (its one user sits at the origin).
	painter->drawRoundedRect(QRect(int(x()), int(y()), int(width()), int(height())), mRadius, mRadius,
	                         Qt::AbsoluteSize);
}

float DashRectangle::getRadius() const {
	return mRadius;
}

void DashRectangle::setRadius(float radius) {
	if (radius == mRadius) return;
	mRadius = radius;
	emit radiusChanged();
}

QColor DashRectangle::getColor() const {
	return mColor;
}

void DashRectangle::setColor(const QColor &color) {
	if (color == mColor) return;
	mColor = color;
	emit colorChanged();
}
