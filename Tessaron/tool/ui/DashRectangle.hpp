// Painted item drawing the dotted, rounded outline of its own area in one colour; the chat composer lays it
// over its drop zone while files are dragged over it. The pen follows the interface's screen ratio.
#pragma once

#include <QColor>
#include <QQuickPaintedItem>

class DashRectangle : public QQuickPaintedItem {
	Q_OBJECT
	Q_PROPERTY(float radius READ getRadius WRITE setRadius NOTIFY radiusChanged)
	Q_PROPERTY(QColor color READ getColor WRITE setColor NOTIFY colorChanged)

public:
	explicit DashRectangle(QQuickItem *parent = nullptr);
	void paint(QPainter *painter) override;

	float getRadius() const;
	void setRadius(float radius);
	QColor getColor() const;
	void setColor(const QColor &color);

signals:
	void radiusChanged();
	void colorChanged();

private:
	float mRadius = 0;
	QColor mColor;
};
