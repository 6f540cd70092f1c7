/*
 * Replaces a window's icon property over an X connection of its own, opened and closed within the
 * call.
 */
#include "WindowIconWriter.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

void setWindowIcon(WId window, const QList<unsigned long> &values) {
	Display *display = XOpenDisplay(nullptr);
	const Atom atom = XInternAtom(display, "_NET_WM_ICON", False);
	// Format 32 makes Xlib read an array of long, even where long has 64 bits.
	XChangeProperty(display, Window(window), atom, XA_CARDINAL, 32, PropModeReplace,
	                reinterpret_cast<const unsigned char *>(values.constData()), int(values.size()));
	// Waits until the server has processed the change, so that it is in place on return.
	XSync(display, False);
	XCloseDisplay(display);
}
