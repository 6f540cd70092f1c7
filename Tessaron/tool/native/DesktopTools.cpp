/*
 * Answers questions about other programs' windows through Xlib and combines two ways of holding
 * the screen saver off. The window functions share one pattern: open a connection, install an
 * error handler that ignores errors, read, free what Xlib allocated, synchronise, then put the
 * previous handler back. They are static and keep no state between calls. The screen-saver part is
 * driven by the set of holding windows: holdScreenSaver() updates it and passes on whether it is
 * empty, and setScreenSaverStatus() applies that to both mechanisms.
 */
#include "DesktopTools.hpp"

#include <QQmlEngine>
#include <QVariantMap>
#include <QtDebug>

#include <cstdlib>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
// Icons are drawn at a few dozen pixels; a property that claims more is not read.
constexpr unsigned long MaxIconSide = 1024;
// More client windows than any desktop holds: the rest of a longer list is not read.
constexpr long MaxClientWindows = 4096;

// The display named by DISPLAY, ":0" when it is unset.
const char *displayName() {
	const char *name = getenv("DISPLAY");
	// An empty DISPLAY counts as unset too.
	return name && *name ? name : ":0";
}

class XConnection {
public:
	XConnection() : mDisplay(XOpenDisplay(displayName())) {
		if (!mDisplay) qCritical() << "Can't open X display!";
	}
	~XConnection() {
		if (mDisplay) XCloseDisplay(mDisplay);
	}
	// A copy would close the same display a second time.
	XConnection(const XConnection &) = delete;
	XConnection &operator=(const XConnection &) = delete;
	::Display *get() const {
		return mDisplay;
	}

private:
	::Display *mDisplay;
};

// Xlib's default handler ends the process on a protocol error. With this one the failed call is
// seen only through its return value, which the callers check.
int ignoreErrors(::Display *, XErrorEvent *) {
	return 0;
}
} // namespace

DesktopTools::DesktopTools(QObject *parent) : QObject(parent) {}

DesktopTools::~DesktopTools() {
	setScreenSaverStatus(true);
}

void DesktopTools::registerQmlSingleton() {
	qmlRegisterSingletonType<DesktopTools>(
	    "DesktopToolsCpp", 1, 0, "DesktopToolsCpp",
	    [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new DesktopTools(engine); });
}

bool DesktopTools::getScreenSaverStatus() const {
	return mScreenSaverStatus;
}

void DesktopTools::setScreenSaverStatus(bool status) {
	mScreenSaverDBus.setScreenSaverStatus(status);
	mScreenSaverXdg.setScreenSaverStatus(status);
	// False only when both mechanisms are holding. If the service refuses, its part stays true
	// while the xdg timer runs, so the result is true and no change is announced; the next call
	// with false asks the service again.
	const bool combined = mScreenSaverDBus.getScreenSaverStatus() || mScreenSaverXdg.getScreenSaverStatus();
	if (combined == mScreenSaverStatus) return;
	mScreenSaverStatus = combined;
	emit screenSaverStatusChanged(combined);
}

void DesktopTools::holdScreenSaver(QObject *window, bool hold) {
	if (!window) return;
	if (hold && !mScreenSaverHolders.contains(window)) {
		mScreenSaverHolders.insert(window);
		// While the window is being destroyed its pointer serves only as the key in the set and
		// for the disconnection. Without this, a window closed while holding would keep the screen
		// saver off for good.
		connect(window, &QObject::destroyed, this, [this](QObject *gone) { holdScreenSaver(gone, false); });
	} else if (!hold && mScreenSaverHolders.remove(window)) {
		// Without this, each new hold by the same window would add one more connection.
		disconnect(window, &QObject::destroyed, this, nullptr);
	}
	// With two holders, the release of the first leaves the set non-empty and the status at false;
	// the release of the second turns it to true.
	setScreenSaverStatus(mScreenSaverHolders.isEmpty());
}

QImage DesktopTools::takeScreenshot(void *window) {
	XConnection display;
	if (!display.get()) return QImage();
	// A window may vanish between the listing and the grab: X errors must not end the program.
	auto previousHandler = XSetErrorHandler(ignoreErrors);
	// The pointer is only a carrier for the X window id and is never dereferenced.
	const Window id = Window(reinterpret_cast<quintptr>(window));
	QImage result;
	XWindowAttributes attributes;
	// Asking for the pixels of a window that is not viewable is an X error, so unmapped windows
	// are left out beforehand.
	if (XGetWindowAttributes(display.get(), id, &attributes) && attributes.map_state == IsViewable) {
		XImage *image = XGetImage(display.get(), id, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
		if (image) {
			// Other pixel sizes give a null image. The top byte of such a pixel need not hold an
			// alpha value, so it is forced to opaque below.
			if (image->bits_per_pixel == 32) {
				result = QImage(image->width, image->height, QImage::Format_RGB32);
				for (int y = 0; y < image->height; ++y) {
					auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
					for (int x = 0; x < image->width; ++x)
						line[x] = QRgb(XGetPixel(image, x, y)) | 0xFF000000u;
				}
			}
			XDestroyImage(image);
		}
	}
	// Waits until the server has answered everything, so that late errors still meet the ignoring
	// handler and not the one restored next.
	XSync(display.get(), False);
	XSetErrorHandler(previousHandler);
	return result;
}

QImage DesktopTools::getWindowIcon(void *window) {
	XConnection display;
	if (!display.get()) return QImage();
	auto previousHandler = XSetErrorHandler(ignoreErrors);
	const Atom iconAtom = XInternAtom(display.get(), "_NET_WM_ICON", False);
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long remaining = 0;
	unsigned char *data = nullptr;
	QImage icon;
	// The length counts 32-bit units: two for the width and height, then one for each pixel,
	// 1048578 in all.
	const long maxLength = long(2 + MaxIconSide * MaxIconSide);
	if (XGetWindowProperty(display.get(), Window(reinterpret_cast<quintptr>(window)), iconAtom, 0, maxLength, False,
	                       XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success &&
	    data && type == XA_CARDINAL && format == 32 && count >= 2) {
		// The property is written by another program: its declared size must match the data it holds.
		const auto *values = reinterpret_cast<const unsigned long *>(data);
		const unsigned long width = values[0];
		const unsigned long height = values[1];
		// The sides are bounded before they are multiplied, so the product cannot overflow. A 48 x
		// 48 icon needs 2304 pixels, so count must be at least 2306.
		if (width > 0 && height > 0 && width <= MaxIconSide && height <= MaxIconSide && width * height <= count - 2) {
			icon = QImage(int(width), int(height), QImage::Format_ARGB32);
			for (unsigned long y = 0; y < height; ++y) {
				auto *line = reinterpret_cast<QRgb *>(icon.scanLine(int(y)));
				for (unsigned long x = 0; x < width; ++x)
					line[x] = QRgb(values[2 + y * width + x]);
			}
		}
	}
	if (data) XFree(data);
	XSync(display.get(), False);
	XSetErrorHandler(previousHandler);
	return icon;
}

QVariantList DesktopTools::getWindows() {
	XConnection display;
	if (!display.get()) return {};
	auto previousHandler = XSetErrorHandler(ignoreErrors);
	QVariantList windows;
	const Atom clientList = XInternAtom(display.get(), "_NET_CLIENT_LIST", False);
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long remaining = 0;
	unsigned char *data = nullptr;
	if (XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), clientList, 0, MaxClientWindows, False,
	                       XA_WINDOW, &type, &format, &count, &remaining, &data) == Success &&
	    data && type == XA_WINDOW && format == 32) {
		const auto *ids = reinterpret_cast<const Window *>(data);
		for (unsigned long i = 0; i < count; ++i) {
			char *name = nullptr;
			// A window that has vanished since the list was read fails here as well and is
			// skipped.
			if (!XFetchName(display.get(), ids[i], &name) || !name) continue;
			windows.append(QVariantMap{{QStringLiteral("name"), QString::fromUtf8(name)},
			                           {QStringLiteral("windowId"), qulonglong(ids[i])}});
			XFree(name);
		}
	}
	if (data) XFree(data);
	XSync(display.get(), False);
	XSetErrorHandler(previousHandler);
	return windows;
}

QRect DesktopTools::getWindowGeometry(void *window) {
	XConnection display;
	if (!display.get()) return QRect();
	auto previousHandler = XSetErrorHandler(ignoreErrors);
	XWindowAttributes attributes;
	QRect geometry;
	if (XGetWindowAttributes(display.get(), Window(reinterpret_cast<quintptr>(window)), &attributes))
		geometry = QRect(attributes.x, attributes.y, attributes.width, attributes.height);
	XSync(display.get(), False);
	XSetErrorHandler(previousHandler);
	return geometry;
}

int DesktopTools::getDisplayIndex(void *screenSharing) {
	// As with the window ids, the pointer's value is the number itself; a null handle gives 0.
	return int(reinterpret_cast<quintptr>(screenSharing));
}
