// Keeps the screen saver off by running "xdg-screensaver reset" every 30 seconds while it is held. Status true:
// the screen saver may run (no resets); false: the resets run.
#pragma once

#include <QObject>
#include <QTimer>

class ScreenSaverXdg : public QObject {
	Q_OBJECT
public:
	explicit ScreenSaverXdg(QObject *parent = nullptr);

	bool getScreenSaverStatus() const;
	// false starts the resets (the first one 30 seconds later), true stops them.
	void setScreenSaverStatus(bool status);

signals:
	void screenSaverStatusChanged(bool status);

private:
	QTimer mTimer;
};
