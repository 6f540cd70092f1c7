// The process's resident memory, as the benchmarks read it.
#pragma once

#include <unistd.h>

#include <fstream>

namespace bench {

// MiB of this process resident in memory; -1 when /proc cannot tell.
inline double residentMiB() {
	std::ifstream statm("/proc/self/statm");
	long total = 0, resident = -1;
	if (!(statm >> total >> resident)) return -1;
	return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace bench
