// Reads the list, the pixels and the icons of other programs' X11 windows for the screen-sharing picker and its
// image providers (called from Qt Quick's image-loading thread too): each call opens its own connection to the
// X server.
#pragma once

#include <QImage>
#include <QVariantList>

class DesktopTools {
public:
	// The window's current pixels as an opaque 32-bit RGB image; a null image when they cannot be fetched.
	static QImage takeScreenshot(void *window);
	// The first icon of the window's "_NET_WM_ICON" property as a 32-bit ARGB image; a null image when there is none.
	static QImage getWindowIcon(void *window);
	// The client windows the window manager lists ("_NET_CLIENT_LIST"), in its order: {"name", "windowId"}
	// each. Empty when the X display cannot be opened.
	static QVariantList getWindows();
	// The screen index a display handle of a screen-sharing source stands for: the handle's value itself.
	static int getDisplayIndex(void *screenSharing);
};
