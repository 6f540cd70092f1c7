// The application's loop over bare engine cores: sleeps until a core's descriptor wakes it or its next timer is due
// (or every 20 ms when polling), then turns every core.
#pragma once

#include <poll.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include <tessaron/core.hh>

namespace bench {

inline void
loop(std::initializer_list<tessaron::Core *> cores, const std::function<bool()> &done, bool polling = false) {
	while (!done()) {
		std::vector<pollfd> fds;
		int delay = polling ? 20 : 1000;
		for (auto *core : cores) {
			if (!polling) fds.push_back({core->getWakeUpFd(), POLLIN, 0});
			const int next = core->getNextTimerDelayMs();
			if (!polling && next >= 0) delay = std::min(delay, next);
		}
		::poll(fds.data(), fds.size(), delay);
		for (auto *core : cores)
			core->iterate();
	}
}

} // namespace bench
