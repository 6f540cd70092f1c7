// Reads pixels and icons of other programs' X11 windows for the screen-sharing picker's image providers.
// Called from Qt Quick's image-loading thread: each call opens its own connection to the X server.
#pragma once

#include <QImage>

class DesktopTools {
public:
	// The window's current pixels as an opaque 32-bit RGB image; a null image when they cannot be fetched.
	static QImage takeScreenshot(void *window);
	// The first icon of the window's "_NET_WM_ICON" property as a 32-bit ARGB image; a null image when there is none.
	static QImage getWindowIcon(void *window);
};
