// A trellisa2 ticker: a 10 ms thread that runs, at each tick, every filter reachable from its sources once,
// in an order where each filter comes after those that feed it.
#pragma once

#include <trellisa2/ticker.h>

#include <memory>
#include <vector>

#include "media/periodic-thread.hh"
#include "trellisa2/filter.hh"

struct _TSTicker {
	_TSTicker();
	void tick();

	std::vector<_TSFilter *> sources;
	// Last member: the thread stops before the sources go.
	std::unique_ptr<tessaron::media::PeriodicThread> thread;
};
