// What the benchmarks time with: the process's CPU time (user and system, every thread) and wall time.
#pragma once

#include <sys/resource.h>

#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double cpuSeconds() {
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double since(Clock::time_point from, Clock::time_point to = Clock::now()) {
	return std::chrono::duration<double>(to - from).count();
}

} // namespace bench
