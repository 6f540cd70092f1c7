// What the benchmarks time with: the process's CPU time (user and system, every thread, or each living thread) and
// wall time.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double cpuSeconds() {
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The CPU time of each living thread of a process (this one by default) so far, by thread id, with the thread's
// name.
struct ThreadTime {
	std::string name;
	double seconds = 0;
};
using ThreadTimes = std::map<long, ThreadTime>;
inline ThreadTimes threadCpuSeconds(const std::string &process = "self") {
	ThreadTimes threads;
	const double tick = double(::sysconf(_SC_CLK_TCK));
	std::error_code error;
	for (const auto &task : std::filesystem::directory_iterator("/proc/" + process + "/task", error)) {
		std::ifstream file(task.path() / "stat");
		const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
		const auto open = stat.find('('), close = stat.rfind(')');
		if (open == std::string::npos || close == std::string::npos) continue;
		// After the name: the state, then 10 fields before utime and stime.
		std::istringstream rest(stat.substr(close + 2));
		std::string field;
		for (int i = 0; i < 11; ++i)
			rest >> field;
		long user = 0, system = 0;
		if (!(rest >> user >> system)) continue;
		threads[std::stol(task.path().filename().string())] = {stat.substr(open + 1, close - open - 1),
		                                                       double(user + system) / tick};
	}
	return threads;
}

inline double since(Clock::time_point from, Clock::time_point to = Clock::now()) {
	return std::chrono::duration<double>(to - from).count();
}

} // namespace bench
