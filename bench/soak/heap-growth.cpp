// Where the soak's heap grows: reads the data heaptrack recorded of a run (`heaptrack bench/soak/bench_soak 80`,
// then `zstdcat heaptrack.bench_soak.*.zst | soak_heap_growth ...`) and follows every allocation site's live blocks.
// Without arguments, prints the moments where the program was quiet (10 s with under a thousand allocations: the
// bench's samples) with the heap heaptrack tracked; with two of those moments in seconds, prints the sites whose
// live bytes changed most between them, each with its calling frames (12, or as many as the third argument says);
// with `--allocated` before the moments, the sites that allocated most between them, freed since or not: the churn
// that fragments the heap. heaptrack_print tells what is alive at the end; this tells what grew while the program ran.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr unsigned long SpanMs = 10000;
constexpr long QuietAllocations = 1000;
constexpr size_t SitesShown = 40;
constexpr double MiB = 1024.0 * 1024.0;

// What the interpreted data names by index: strings, instruction pointers, the trace tree and the allocation
// sites (a size and a trace). Indices of strings, pointers and traces start at 1, of sites at 0.
struct Recording {
	struct Pointer {
		long module = 0, function = 0;
	};
	struct Trace {
		long pointer = 0, parent = 0;
	};
	struct Site {
		unsigned long size = 0;
		long trace = 0;
	};
	std::vector<std::string> strings;
	std::vector<Pointer> pointers;
	std::vector<Trace> traces;
	std::vector<Site> sites;

	std::string string(long index) const {
		return index > 0 && size_t(index) <= strings.size() ? strings[index - 1] : "?";
	}
	// "function [library]" of a frame.
	std::string frame(long pointer) const {
		if (pointer <= 0 || size_t(pointer) > pointers.size()) return "?";
		const Pointer &p = pointers[pointer - 1];
		std::string module = string(p.module);
		module = module.substr(module.rfind('/') + 1);
		return string(p.function).substr(0, 140) + " [" + module + "]";
	}
	std::string stack(long trace, int frames) const {
		std::string text;
		for (int i = 0; i < frames && trace > 0 && size_t(trace) <= traces.size(); ++i) {
			text += "    " + frame(traces[trace - 1].pointer) + "\n";
			trace = traces[trace - 1].parent;
		}
		return text;
	}
};

// Per allocation site: its blocks alive, and those it ever allocated.
struct Counts {
	std::vector<long> live, made;
};

// The first three hexadecimal fields of a line, 0 for those it lacks.
std::array<long, 3> hexFields(const char *text) {
	std::array<long, 3> fields = {};
	char *end = nullptr;
	for (long &field : fields) {
		field = std::strtol(text, &end, 16);
		text = end;
	}
	return fields;
}

// Reads one line of the data into the recording; an allocation or a release moves the site's count of live
// blocks and the tracked total. The time, when the line gives one, goes to `now` (milliseconds).
void read(const char *line, Recording &r, Counts &counts, long long &tracked, long &allocations, unsigned long &now) {
	const char *fields = line[0] && line[1] ? line + 2 : line + 1;
	switch (line[0]) {
		case '+':
		case '-': {
			const long site = std::strtol(fields, nullptr, 16);
			if (site < 0 || size_t(site) >= r.sites.size()) return;
			if (size_t(site) >= counts.live.size()) {
				counts.live.resize(r.sites.size());
				counts.made.resize(r.sites.size());
			}
			const long step = line[0] == '+' ? 1 : -1;
			counts.live[site] += step;
			tracked += step * (long long)r.sites[site].size;
			if (step > 0) {
				++counts.made[site];
				++allocations;
			}
			return;
		}
		case 'a': {
			const auto [size, trace, unused] = hexFields(fields);
			r.sites.push_back({(unsigned long)size, trace});
			return;
		}
		case 't': {
			const auto [pointer, parent, unused] = hexFields(fields);
			r.traces.push_back({pointer, parent});
			return;
		}
		case 'i': {
			// The address, the module, then the function, file and line of each frame inlined there: the first is the
			// one shown.
			const auto [address, module, function] = hexFields(fields);
			r.pointers.push_back({module, function});
			return;
		}
		case 's': {
			// The length, then the text.
			const char *text = std::strchr(fields, ' ');
			std::string s = text ? text + 1 : "";
			if (!s.empty() && s.back() == '\n') s.pop_back();
			r.strings.push_back(s);
			return;
		}
		case 'c':
			now = std::strtoul(fields, nullptr, 16);
			return;
		default:
			return;
	}
}

// The sites by how much their count of blocks moved from one snapshot to the other, in bytes.
void printSites(
    const Recording &r, const std::vector<long> &from, const std::vector<long> &to, int frames, const char *what) {
	std::map<std::string, std::pair<long long, long>> grown;
	long long total = 0;
	for (size_t site = 0; site < r.sites.size(); ++site) {
		const long blocks = (site < to.size() ? to[site] : 0) - (site < from.size() ? from[site] : 0);
		if (!blocks) continue;
		const long long bytes = blocks * (long long)r.sites[site].size;
		total += bytes;
		auto &entry = grown[r.stack(r.sites[site].trace, frames)];
		entry.first += bytes;
		entry.second += blocks;
	}
	std::vector<const decltype(grown)::value_type *> sorted;
	for (const auto &entry : grown)
		sorted.push_back(&entry);
	std::sort(sorted.begin(), sorted.end(),
	          [](auto a, auto b) { return std::llabs(a->second.first) > std::llabs(b->second.first); });
	std::printf("%s %+.2f MiB; the sites that moved most:\n", what, total / MiB);
	for (size_t i = 0; i < sorted.size() && i < SitesShown; ++i)
		std::printf("%+.3f MiB (%+ld blocks)\n%s\n", sorted[i]->second.first / MiB, sorted[i]->second.second,
		            sorted[i]->first.c_str());
}
} // namespace

int main(int argc, char *argv[]) {
	const bool allocated = argc >= 2 && std::strcmp(argv[1], "--allocated") == 0;
	char **args = argv + (allocated ? 2 : 1);
	const int given = argc - (allocated ? 2 : 1);
	const bool between = given >= 2;
	const unsigned long fromMs = between ? (unsigned long)(std::atof(args[0]) * 1000) : 0;
	const unsigned long toMs = between ? (unsigned long)(std::atof(args[1]) * 1000) : 0;
	const int frames = given >= 3 ? std::max(1, std::atoi(args[2])) : 12;
	if (between && toMs <= fromMs) {
		std::fprintf(stderr, "the second moment must come after the first\n");
		return 2;
	}
	Recording recording;
	Counts counts, atFrom, atTo;
	bool haveFrom = false, haveTo = false, versionSeen = false;
	long long tracked = 0;
	long allocations = 0, allocationsBefore = 0;
	unsigned long now = 0, nextSpan = SpanMs;
	static char line[1 << 20];
	while (std::fgets(line, sizeof line, stdin)) {
		if (!versionSeen) {
			// heaptrack_interpret's data: "v <heaptrack version> <file format>".
			unsigned long version = 0, format = 0;
			if (std::sscanf(line, "v %lx %lx", &version, &format) != 2 || format != 3) {
				std::fprintf(stderr, "not heaptrack data of file format 3 (decompress it first: zstdcat file.zst)\n");
				return 2;
			}
			versionSeen = true;
			continue;
		}
		read(line, recording, counts, tracked, allocations, now);
		if (line[0] != 'c') continue;
		if (between) {
			if (!haveFrom && now >= fromMs) atFrom = counts, haveFrom = true;
			if (!haveTo && now >= toMs) atTo = counts, haveTo = true;
			continue;
		}
		for (; now >= nextSpan; nextSpan += SpanMs) {
			if (allocations - allocationsBefore < QuietAllocations)
				std::printf("quiet up to %lu s: %.1f MiB tracked\n", nextSpan / 1000, tracked / MiB);
			allocationsBefore = allocations;
		}
	}
	if (!versionSeen) {
		std::fprintf(stderr, "no data read\n");
		return 2;
	}
	if (!between) return 0;
	if (!haveTo) {
		std::fprintf(stderr, "the recording ends at %lu s, before the second moment\n", now / 1000);
		return 2;
	}
	if (allocated)
		printSites(recording, atFrom.made, atTo.made, frames, "allocated");
	else
		printSites(recording, atFrom.live, atTo.live, frames, "live bytes");
	return 0;
}
