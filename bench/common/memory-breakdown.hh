// Where a process's resident memory is, as the benchmarks that run the program in their own process read it.
#pragma once

#include <malloc.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

// Where the resident memory is: the allocator's blocks in use and the pages of its heaps resident (the difference is
// what it keeps from freed blocks: fragments its trim cannot hand back, and what was freed after the last trim); the
// other anonymous pages resident (the renderer's own maps, thread stacks, the JavaScript engine's own maps); and the
// pages of files and shared memory (libraries, fonts, databases, and the JavaScript heap, which Qt keeps in shared
// memory). The allocator's free blocks are given too, resident or handed back.
struct Breakdown {
	double heapUsedMiB = 0, heapResidentMiB = 0, heapFreeMiB = 0, otherAnonymousMiB = 0, filesMiB = 0;
	// Of the allocator's blocks in use: the databases' (their page caches and statements).
	double databasesMiB = 0;
};

// The resident pages of the allocator's heaps, in MiB: the main one ([heap]) and those of the other arenas, which
// glibc maps anonymously at a multiple of their 64 MiB size, the part in use readable and writable and the rest
// reserved up to the next multiple.
inline double heapsResidentMiB() {
	constexpr unsigned long ArenaHeap = 64ul << 20;
	struct Mapping {
		unsigned long start = 0, end = 0;
		bool reserved = false, anonymous = false, mainHeap = false;
		double rssKiB = 0;
	};
	std::vector<Mapping> mappings;
	std::ifstream smaps("/proc/self/smaps");
	for (std::string line; std::getline(smaps, line);) {
		Mapping m;
		char permissions[5] = {};
		int nameAt = 0;
		if (std::sscanf(line.c_str(), "%lx-%lx %4s %*s %*s %*s %n", &m.start, &m.end, permissions, &nameAt) == 3) {
			m.reserved = std::string(permissions) == "---p";
			m.anonymous = line.size() <= size_t(nameAt);
			m.mainHeap = line.compare(size_t(nameAt), std::string::npos, "[heap]") == 0;
			mappings.push_back(m);
		} else if (line.rfind("Rss:", 0) == 0 && !mappings.empty()) {
			mappings.back().rssKiB = std::atof(line.c_str() + 4);
		}
	}
	double kiB = 0;
	for (size_t i = 0; i < mappings.size(); ++i) {
		const Mapping &m = mappings[i];
		const bool arenaStart = m.anonymous && !m.reserved && m.start % ArenaHeap == 0;
		const unsigned long reservedEnd =
		    i + 1 < mappings.size() && mappings[i + 1].reserved && mappings[i + 1].start == m.end ? mappings[i + 1].end
		                                                                                          : m.end;
		if (m.mainHeap || (arenaStart && reservedEnd - m.start == ArenaHeap)) kiB += m.rssKiB;
	}
	return kiB / 1024.0;
}

// From the allocator's statistics (every arena), its heaps' mappings and /proc/self/status; shared memory counts
// with the files.
inline Breakdown breakdown() {
	constexpr double MiB = 1024.0 * 1024.0;
	Breakdown b;
	const struct mallinfo2 info = mallinfo2();
	b.heapUsedMiB = double(info.uordblks + info.hblkhd) / MiB;
	b.heapFreeMiB = double(info.fordblks) / MiB;
	b.databasesMiB = double(sqlite3_memory_used()) / MiB;
	// The large blocks are mappings of their own, resident as far as the statistics tell.
	b.heapResidentMiB = heapsResidentMiB() + double(info.hblkhd) / MiB;
	std::ifstream status("/proc/self/status");
	double anonymous = 0;
	for (std::string line; std::getline(status, line);) {
		std::istringstream fields(line);
		std::string key;
		double kiB = 0;
		fields >> key >> kiB;
		if (key == "RssAnon:")
			anonymous = kiB / 1024.0;
		else if (key == "RssFile:" || key == "RssShmem:")
			b.filesMiB += kiB / 1024.0;
	}
	b.otherAnonymousMiB = anonymous - b.heapResidentMiB;
	return b;
}

inline void printBreakdown(const Breakdown &b) {
	std::printf(
	    "  allocator: %.1f MiB in use (the databases %.1f), its heaps %.1f MiB resident (free blocks %.1f MiB); "
	    "other anonymous pages %.1f MiB; files %.1f MiB\n",
	    b.heapUsedMiB, b.databasesMiB, b.heapResidentMiB, b.heapFreeMiB, b.otherAnonymousMiB, b.filesMiB);
}

// The resident memory and its split at a moment of a run (after `cycle` cycles of use), as one line of text: a
// reference program run beside a bench hands its samples over in that form.
struct MemorySample {
	int cycle = 0;
	double residentMiB = 0;
	Breakdown memory;
};

inline std::string sampleLine(const MemorySample &s) {
	char line[200];
	const Breakdown &b = s.memory;
	std::snprintf(line, sizeof line, "sample %d %.2f %.2f %.2f %.2f %.2f %.2f %.2f", s.cycle, s.residentMiB,
	              b.heapUsedMiB, b.databasesMiB, b.heapResidentMiB, b.heapFreeMiB, b.otherAnonymousMiB, b.filesMiB);
	return line;
}

// None when the line is not a sample's.
inline std::optional<MemorySample> parseSampleLine(const std::string &line) {
	MemorySample s;
	Breakdown &b = s.memory;
	if (std::sscanf(line.c_str(), "sample %d %lf %lf %lf %lf %lf %lf %lf", &s.cycle, &s.residentMiB, &b.heapUsedMiB,
	                &b.databasesMiB, &b.heapResidentMiB, &b.heapFreeMiB, &b.otherAnonymousMiB, &b.filesMiB) != 8)
		return std::nullopt;
	return s;
}

} // namespace bench
