#include "ScreenSaverXdg.hpp"

#include <QDebug>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {
constexpr int ResetIntervalMs = 30000;
} // namespace

ScreenSaverXdg::ScreenSaverXdg(QObject *parent) : QObject(parent) {
	mTimer.setInterval(ResetIntervalMs);
	connect(&mTimer, &QTimer::timeout, this, &ScreenSaverXdg::reset);
}

ScreenSaverXdg::~ScreenSaverXdg() {
	reapEnded();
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

// posix_spawn shares the program's memory with the child until the tool replaces it: a fork would copy the page
// tables of the whole program, tens of milliseconds of the interface's thread at every reset of a call.
bool ScreenSaverXdg::reset() {
	reapEnded();
	char program[] = "xdg-screensaver";
	char order[] = "reset";
	char *arguments[] = {program, order, nullptr};
	pid_t child = -1;
	const int error = posix_spawnp(&child, program, nullptr, nullptr, arguments, environ);
	if (error != 0) {
		if (!mStartFailureTold)
			qWarning().noquote() << QStringLiteral("The screen saver could not be reset: %1 did not start (%2).")
			                            .arg(QString::fromLatin1(program), QString::fromLocal8Bit(std::strerror(error)));
		mStartFailureTold = true;
		return false;
	}
	mRunning.append(child);
	return true;
}

void ScreenSaverXdg::reapEnded() {
	mRunning.removeIf([](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}
