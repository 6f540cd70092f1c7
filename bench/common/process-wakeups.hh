// How often the process's threads woke: each wake of a sleeping thread ends one of its voluntary context switches.
#pragma once

#include <sys/resource.h>

namespace bench {

// The times a thread of this process went to sleep so far, ended threads included (a thread preempted while busy
// is not counted).
inline long contextSwitches() {
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_nvcsw;
}

} // namespace bench
