/*
 * Captures an X screen, or the part of it where a window lies, through memory shared with the X
 * server. open() sets up the connection, the image and the segment, and makes a source only when
 * all have succeeded; capture() then has the server fill the segment, converts it to I420 and
 * delivers it. Requests that may be refused go through ask(), which turns X errors into a result,
 * and one refused during capture ends the source. The size is fixed at opening, even if the window
 * is resized later.
 */
#include "video/screen-source.hh"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

#include "logging/log.hh"

// Last: Xlib's macros (None, Bool, Status...) would clash with the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace tessaron {
namespace video {

namespace {
// Set by the error hook of our connections, in the thread that made the failing request.
thread_local bool tFailed = false;

Bool failed(Display *, XErrorEvent *, xError *) {
	tFailed = true;
	return False; // dropped: the process's error handler never sees it
}

uint8_t clip(int value) {
	return static_cast<uint8_t>(std::clamp(value, 0, 255));
}
} // namespace

// Works on blocks of 2x2 pixels: width and height must be even, or the last block would reach past
// the image.
void bgraToI420(const uint8_t *bgra, int stride, I420Image &image) {
	const int width = image.width();
	const int height = image.height();
	uint8_t *y = image.y();
	uint8_t *u = image.u();
	uint8_t *v = image.v();
	for (int row = 0; row < height; row += 2) {
		const uint8_t *top = bgra + static_cast<size_t>(row) * stride;
		const uint8_t *bottom = top + stride;
		uint8_t *yTop = y + static_cast<size_t>(row) * width;
		uint8_t *yBottom = yTop + width;
		uint8_t *uRow = u + static_cast<size_t>(row / 2) * (width / 2);
		uint8_t *vRow = v + static_cast<size_t>(row / 2) * (width / 2);
		for (int col = 0; col < width; col += 2) {
			const uint8_t *pixels[4] = {top + col * 4, top + col * 4 + 4, bottom + col * 4, bottom + col * 4 + 4};
			uint8_t *lumas[4] = {yTop + col, yTop + col + 1, yBottom + col, yBottom + col + 1};
			// Summed over the block for the chroma: four pure blue pixels give b = 1020 and U =
			// ((114240 + 512) >> 10) + 128 = 240, the shift by 10 dividing by 256 for the
			// coefficients and by 4 for the average.
			int r = 0, g = 0, b = 0;
			for (int i = 0; i < 4; ++i) {
				b += pixels[i][0];
				g += pixels[i][1];
				r += pixels[i][2];
				*lumas[i] = clip(((66 * pixels[i][2] + 129 * pixels[i][1] + 25 * pixels[i][0] + 128) >> 8) + 16);
			}
			// The average of the four pixels, scaled by 4 in the sums.
			uRow[col / 2] = clip(((-38 * r - 74 * g + 112 * b + 512) >> 10) + 128);
			vRow[col / 2] = clip(((112 * r - 94 * g - 18 * b + 512) >> 10) + 128);
		}
	}
}

struct ScreenSource::X11 {
	// Copes with an open() that stopped halfway, releasing only what exists. The connection closes
	// last because detaching needs it.
	~X11() {
		if (image) {
			if (attached) XShmDetach(display, &segment);
			XDestroyImage(image);
		}
		// XDestroyImage leaves the pixels of a shared-memory image alone, so they are unmapped
		// here; -1 is shmat's failure value.
		if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char *>(-1)) shmdt(segment.shmaddr);
		if (display) XCloseDisplay(display);
	}
	// Runs an X request and waits for its outcome: false when the server refused it.
	template <class Request> bool ask(Request request) {
		// Cleared first, so that an earlier error is not blamed on this request. X errors arrive
		// asynchronously; XSync waits until the server has handled the request, so the hook has
		// run by then.
		tFailed = false;
		const bool done = request();
		XSync(display, False);
		return done && !tFailed;
	}

	Display *display = nullptr;
	Window root = 0;
	Window window = 0; // the shared window; 0 for a whole screen
	XShmSegmentInfo segment{};
	XImage *image = nullptr;
	bool attached = false;
};

std::shared_ptr<ScreenSource> ScreenSource::open(Kind kind, uint64_t id, std::string &error) {
	auto x11 = std::make_unique<X11>();
	x11->display = XOpenDisplay(nullptr);
	if (!x11->display) {
		error = "no X display to share";
		return nullptr;
	}
	Display *display = x11->display;
	// The hook is set per connection and per error code, so the codes from 1 up are all covered; 0
	// means success.
	for (int code = 1; code < 256; ++code)
		XESetWireToError(display, code, failed);
	if (!XShmQueryExtension(display)) {
		error = "the X server has no shared-memory extension";
		return nullptr;
	}
	std::string name;
	int screen = DefaultScreen(display);
	int width = 0, height = 0;
	if (kind == Kind::Screen) {
		if (id >= static_cast<uint64_t>(ScreenCount(display))) {
			error = "no screen " + std::to_string(id) + " on the display";
			return nullptr;
		}
		screen = static_cast<int>(id);
		width = DisplayWidth(display, screen);
		height = DisplayHeight(display, screen);
		name = "screen " + std::to_string(id);
	} else {
		XWindowAttributes attributes{};
		x11->window = static_cast<Window>(id);
		if (!x11->ask([&] { return XGetWindowAttributes(display, x11->window, &attributes) != 0; })) {
			error = "no window " + std::to_string(id);
			return nullptr;
		}
		screen = XScreenNumberOfScreen(attributes.screen);
		// No larger than the screen, or the range capture() clamps the position to would be empty.
		width = (std::min)(attributes.width, DisplayWidth(display, screen));
		height = (std::min)(attributes.height, DisplayHeight(display, screen));
		name = "window " + std::to_string(id);
	}
	x11->root = RootWindow(display, screen);
	// Even sizes for the halved chroma planes: 801x601 becomes 800x600.
	width &= ~1;
	height &= ~1;
	if (width < 16 || height < 16) {
		error = name + " is too small to share";
		return nullptr;
	}
	Visual *visual = DefaultVisual(display, screen);
	x11->image = XShmCreateImage(display, visual, static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap,
	                             nullptr, &x11->segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
	// bgraToI420() reads four bytes a pixel, blue first and red third, so other layouts are turned
	// away.
	if (!x11->image || x11->image->bits_per_pixel != 32 || x11->image->red_mask != 0xff0000 ||
	    x11->image->blue_mask != 0xff) {
		error = name + ": only 24-bit colour screens can be shared";
		return nullptr;
	}
	x11->segment.shmid =
	    shmget(IPC_PRIVATE, static_cast<size_t>(x11->image->bytes_per_line) * height, IPC_CREAT | 0600);
	if (x11->segment.shmid < 0) {
		error = name + ": no shared memory";
		return nullptr;
	}
	x11->segment.shmaddr = x11->image->data = static_cast<char *>(shmat(x11->segment.shmid, nullptr, 0));
	x11->segment.readOnly = False;
	// ask() waits until the server has attached, so the removal below cannot overtake it.
	x11->attached = x11->segment.shmaddr != reinterpret_cast<char *>(-1) &&
	                x11->ask([&] { return XShmAttach(display, &x11->segment) != 0; });
	// Freed once both sides have let go of it.
	shmctl(x11->segment.shmid, IPC_RMID, nullptr);
	if (!x11->attached) {
		error = name + ": the X server cannot share memory with us";
		return nullptr;
	}
	return std::shared_ptr<ScreenSource>(new ScreenSource(std::move(x11), name, width, height));
}

ScreenSource::ScreenSource(std::unique_ptr<X11> x11, const std::string &name, int width, int height) :
    PacedSource(name, width, height, kMaxFps), mX11(std::move(x11)), mImage(width, height) {}

ScreenSource::~ScreenSource() {
	// Before mX11 and mImage go, since capture() uses both.
	stop();
}

void ScreenSource::capture() {
	if (ended()) return;
	X11 &x11 = *mX11;
	Display *display = x11.display;
	int x = 0, y = 0;
	// The window may move, so its place on the root is asked anew for each picture; reading the
	// root also takes in what covers the window.
	if (x11.window) {
		XWindowAttributes attributes{};
		Window child;
		if (!x11.ask([&] {
			    return XGetWindowAttributes(display, x11.window, &attributes) &&
			           XTranslateCoordinates(display, x11.window, x11.root, 0, 0, &x, &y, &child);
		    })) {
			end("the shared window is gone");
			return;
		}
		// A window taken off the screen shows nothing until it comes back.
		if (attributes.map_state != IsViewable) return;
		// The rectangle must lie on the screen or the server refuses it: 800 wide at x = 1500 on a
		// 1920 screen is read from 1120.
		x = std::clamp(x, 0, DisplayWidth(display, XScreenNumberOfScreen(attributes.screen)) - width());
		y = std::clamp(y, 0, DisplayHeight(display, XScreenNumberOfScreen(attributes.screen)) - height());
	}
	const int64_t now = steadyMs();
	if (!x11.ask([&] { return XShmGetImage(display, x11.root, x11.image, x, y, AllPlanes) != 0; })) {
		end("the screen cannot be read");
		return;
	}
	bgraToI420(reinterpret_cast<const uint8_t *>(x11.image->data), x11.image->bytes_per_line, mImage);
	deliver(mImage, now);
}

} // namespace video
} // namespace tessaron
