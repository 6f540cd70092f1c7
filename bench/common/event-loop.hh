// The event loop of a benchmark's Qt program turned until a time or a condition, waking no more than every step.
#pragma once

#include <QEventLoop>
#include <QTimer>

#include "common/process-clock.hh"

namespace bench {

constexpr double WaitLimitSeconds = 60;

// Runs the event loop for that long, without waking more than the program does.
inline void idleFor(int ms) {
	QEventLoop loop;
	QTimer::singleShot(ms, &loop, &QEventLoop::quit);
	loop.exec();
}

// Runs the event loop until `done` holds, looking every `stepMs`; false after `limitSeconds`.
template <class Done> bool waitFor(Done &&done, int stepMs = 100, double limitSeconds = WaitLimitSeconds) {
	const auto start = Clock::now();
	while (!done()) {
		if (since(start) > limitSeconds) return false;
		idleFor(stepMs);
	}
	return true;
}

} // namespace bench
