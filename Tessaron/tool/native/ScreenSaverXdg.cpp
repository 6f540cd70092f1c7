#include "ScreenSaverXdg.hpp"

#include <QProcess>

namespace {
constexpr int ResetIntervalMs = 30000;
} // namespace

ScreenSaverXdg::ScreenSaverXdg(QObject *parent) : QObject(parent) {
	mTimer.setInterval(ResetIntervalMs);
	connect(&mTimer, &QTimer::timeout, this,
	        []() { QProcess::startDetached(QStringLiteral("xdg-screensaver"), {QStringLiteral("reset")}); });
}

bool ScreenSaverXdg::getScreenSaverStatus() const {
	return !mTimer.isActive();
}

void ScreenSaverXdg::setScreenSaverStatus(bool status) {
	if (status == getScreenSaverStatus()) return;
	if (status)
		mTimer.stop();
	else
		mTimer.start();
	emit screenSaverStatusChanged(status);
}
