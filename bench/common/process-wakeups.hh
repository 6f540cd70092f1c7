// How often the process's threads woke: each wake of a sleeping thread ends one of its voluntary context switches.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The times a thread of this process went to sleep so far, ended threads included (a thread preempted while busy
// is not counted).
inline long contextSwitches() {
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_nvcsw;
}

// The same count for each living thread, by thread id, with the thread's name.
using ThreadSwitches = std::map<std::string, std::pair<std::string, long>>;
inline ThreadSwitches threadSwitches() {
	ThreadSwitches threads;
	std::error_code error;
	for (const auto &task : std::filesystem::directory_iterator("/proc/self/task", error)) {
		std::string name;
		std::getline(std::ifstream(task.path() / "comm"), name);
		std::ifstream status(task.path() / "status");
		for (std::string line; std::getline(status, line);)
			if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
				threads[task.path().filename()] = {name, std::atol(line.c_str() + line.find(':') + 1)};
	}
	return threads;
}

// Prints the threads that woke between two counts, most first, by name (threads that ended in between: their sum).
inline void printThreadWakeUps(const ThreadSwitches &before, const ThreadSwitches &after, long total) {
	std::map<std::string, long> byName;
	long counted = 0;
	for (const auto &[tid, thread] : after) {
		const auto earlier = before.find(tid);
		const long woke = thread.second - (earlier == before.end() ? 0 : earlier->second.second);
		if (woke > 0) byName[thread.first] += woke;
		counted += woke;
	}
	std::vector<std::pair<long, std::string>> sorted;
	for (const auto &[name, woke] : byName)
		sorted.push_back({woke, name});
	std::sort(sorted.rbegin(), sorted.rend());
	std::printf(" the threads woken:");
	for (const auto &[woke, name] : sorted)
		std::printf(" %s %ld,", name.c_str(), woke);
	std::printf(" threads that ended %ld\n", total - counted);
}

} // namespace bench
