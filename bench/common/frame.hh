// The frame that shows a change: the time from a start until the window has swapped a frame drawn after the change is
// there (its items made), as the benchmarks and their plain Qt Quick references measure it alike.
#pragma once

#include <QQuickWindow>
#include <atomic>

#include "common/event-loop.hh"

namespace bench {

// Seconds from `from` until the first frame swapped after `ready` holds, looking every millisecond; -1 when `ready`
// or that frame did not come within `limitSeconds` of `from`.
template <class Ready>
double untilFrameShowing(QQuickWindow *window, Ready &&ready, Clock::time_point from, double limitSeconds) {
	// Swapped in the render thread.
	std::atomic<int> swaps{0};
	std::atomic<Clock::rep> swappedAt{0};
	const auto counting = QObject::connect(
	    window, &QQuickWindow::frameSwapped, window,
	    [&] {
		    swappedAt = Clock::now().time_since_epoch().count();
		    ++swaps;
	    },
	    Qt::DirectConnection);
	const double left = limitSeconds - since(from);
	bool shown = waitFor(ready, 1, left);
	if (shown) {
		const int before = swaps;
		window->update();
		shown = waitFor([&] { return swaps > before; }, 1, limitSeconds - since(from));
	}
	QObject::disconnect(counting);
	return shown ? since(from, Clock::time_point(Clock::duration(swappedAt.load()))) : -1;
}

} // namespace bench
