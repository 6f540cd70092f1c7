/*
 * Paints the waiting count over the logo and puts the picture in the tray. notifyEventCount draws
 * the badge once for each count, and update, called there and by the timer, alternates the badge
 * and the plain logo through mDisplayCounter. setBlinkWanted has to come before notifyEventCount
 * to affect that count.
 */
#include "EventCountNotifier.hpp"

#include <QPainter>
#include <QSvgRenderer>
#include <QtDebug>

#include "core/App.hpp"
#include "core/tray/SystemTrayIcon.hpp"
#include "core/utils/AppUtils.hpp"
#include "tool/Utils.hpp"

namespace {
constexpr int IconSize = 256;
constexpr int BadgeSize = 200;
constexpr int FontPixelSize = 144;
constexpr int MaxShownCount = 99;
constexpr int BlinkIntervalMs = 1000;
} // namespace

EventCountNotifier::EventCountNotifier(QObject *parent) : AbstractEventCountNotifier(parent) {
	if (!QSvgRenderer(QStringLiteral(":/data/image/logo.svg")).isValid()) qFatal("Invalid SVG Image.");
	mBlinkTimer = new QTimer(this);
	mBlinkTimer->setInterval(BlinkIntervalMs);
	connect(mBlinkTimer, &QTimer::timeout, this, &EventCountNotifier::update);
}

// Drawn when the tray first shows it: without a tray, the picture is never made.
const QPixmap &EventCountNotifier::logo() {
	if (!mBuf.isNull()) return mBuf;
	QSvgRenderer renderer(QStringLiteral(":/data/image/logo.svg"));
	mBuf = QPixmap(IconSize, IconSize);
	mBuf.fill(Qt::transparent);
	QPainter painter(&mBuf);
	renderer.render(&painter);
	return mBuf;
}

void EventCountNotifier::notifyEventCount(int count) {
	mustBeInMainThread(getClassName());
	SystemTrayIcon *tray = App::getInstance()->getSystemTrayIcon();
	if (!tray) return;
	if (count == 0) {
		// A running timer would otherwise bring the old badge back at its next tick.
		mBlinkTimer->stop();
		tray->setIcon(QIcon(logo()));
		return;
	}
	// Painting detaches this copy, so mBuf keeps the plain logo.
	mBufWithCounter = logo();
	QPainter painter(&mBufWithCounter);
	// The corner lies at 128 - 100 = 28, so the circle spans 28 to 228 both ways, centred.
	const QRect circle(IconSize / 2 - BadgeSize / 2, IconSize / 2 - BadgeSize / 2, BadgeSize, BadgeSize);
	painter.setBrush(AppUtils::getDefaultStyleColor(QStringLiteral("main1_100")));
	painter.drawEllipse(circle);
	QFont font = painter.font();
	font.setPixelSize(FontPixelSize);
	painter.setFont(font);
	painter.setPen(QPen(AppUtils::getDefaultStyleColor(QStringLiteral("main1_500_main"))));
	// A count of 150 is drawn as 99.
	painter.drawText(QRect(0, 0, IconSize, IconSize), Qt::AlignCenter, QString::number(qMin(count, MaxShownCount)));
	painter.end();

	mBlinkTimer->stop();
	if (mBlinkWanted) mBlinkTimer->start();
	// Set so that update shows the badge first; without blinking no tick follows and the badge
	// stays.
	mDisplayCounter = true;
	update();
}

void EventCountNotifier::update() {
	mustBeInMainThread(getClassName());
	if (SystemTrayIcon *tray = App::getInstance()->getSystemTrayIcon())
		tray->setIcon(QIcon(mDisplayCounter ? mBufWithCounter : logo()));
	mDisplayCounter = !mDisplayCounter;
}

bool EventCountNotifier::isBlinking() const {
	return mBlinkTimer->isActive();
}
