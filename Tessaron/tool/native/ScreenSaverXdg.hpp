// Keeps the screen saver off by running "xdg-screensaver reset" every 30 seconds while it is held. Status true:
// the screen saver may run (no resets); false: the resets run.
#pragma once

#include <QList>
#include <QObject>
#include <QTimer>
#include <sys/types.h>

class ScreenSaverXdg : public QObject {
	Q_OBJECT
public:
	explicit ScreenSaverXdg(QObject *parent = nullptr);
	~ScreenSaverXdg() override;

	bool getScreenSaverStatus() const;
	// false starts the resets (the first one 30 seconds later), true stops them.
	void setScreenSaverStatus(bool status);
	// Starts one reset without waiting for it; false when the tool could not be started.
	bool reset();

signals:
	void screenSaverStatusChanged(bool status);

private:
	// Collects the resets that have ended.
	void reapEnded();

	QTimer mTimer;
	QList<pid_t> mRunning;
	bool mStartFailureTold = false;
};
