// Reads the list, the pixels, the icons and the geometry of other programs' X11 windows for the screen-sharing
// picker and its image providers (called from Qt Quick's image-loading thread too): each call opens its own
// connection to the X server. As the QML singleton DesktopToolsCpp it also holds the screen saver off while a
// window of the program asks for it (full screen, or the call window during a call), each window for itself.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QVariantList>

#include "ScreenSaverDBus.hpp"
#include "ScreenSaverXdg.hpp"

class DesktopTools : public QObject {
	Q_OBJECT
	// true: the screen saver may run; false: it is held off.
	Q_PROPERTY(bool screenSaverStatus READ getScreenSaverStatus NOTIFY screenSaverStatusChanged)
public:
	explicit DesktopTools(QObject *parent = nullptr);
	~DesktopTools() override;

	// Registers the singleton DesktopToolsCpp: one object per QML engine, deleted with it.
	static void registerQmlSingleton();

	bool getScreenSaverStatus() const;
	// Drives the session bus's screen-saver service and the periodic xdg resets together; the status is held
	// off only once the service granted it.
	void setScreenSaverStatus(bool status);
	// The window holds the screen saver off, or lets it go (so does a window destroyed): the screen saver may run
	// once no window holds it.
	Q_INVOKABLE void holdScreenSaver(QObject *window, bool hold);

	// The window's current pixels as an opaque 32-bit RGB image; a null image when they cannot be fetched.
	static QImage takeScreenshot(void *window);
	// The first icon of the window's "_NET_WM_ICON" property as a 32-bit ARGB image; a null image when there is none.
	static QImage getWindowIcon(void *window);
	// The client windows the window manager lists ("_NET_CLIENT_LIST"), in its order, those without a name left
	// out: {"name", "windowId"} each. Empty when the X display cannot be opened.
	static QVariantList getWindows();
	// The window's position (relative to its parent) and size; a null rectangle when it cannot be read.
	static QRect getWindowGeometry(void *window);
	// The screen index a display handle of a screen-sharing source stands for: the handle's value itself.
	static int getDisplayIndex(void *screenSharing);

signals:
	void screenSaverStatusChanged(bool status);

private:
	ScreenSaverDBus mScreenSaverDBus;
	ScreenSaverXdg mScreenSaverXdg;
	bool mScreenSaverStatus = true;
	QSet<QObject *> mScreenSaverHolders;
};
