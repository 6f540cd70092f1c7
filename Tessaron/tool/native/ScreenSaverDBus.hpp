// Holds the desktop's screen saver off through the freedesktop.org screen-saver service of the session bus
// (Inhibit and UnInhibit). Status true: the screen saver may run; false: an inhibition is held.
#pragma once

#include <QDBusInterface>
#include <QObject>

class ScreenSaverDBus : public QObject {
	Q_OBJECT
public:
	explicit ScreenSaverDBus(QObject *parent = nullptr);
	~ScreenSaverDBus() override;

	bool getScreenSaverStatus() const;
	// false asks the service for an inhibition, true lifts the one held; a refused call changes nothing.
	void setScreenSaverStatus(bool status);

signals:
	void screenSaverStatusChanged(bool status);

private:
	bool mScreenSaverStatus = true;
	QDBusInterface mBus;
	uint32_t mToken = 0;
};
