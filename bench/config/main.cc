// Loads a large configuration file (10 MB, 70,206 sections, as a long-used phone's may grow) the way the engine
// does at start, and reads every value, beside the same file read line by line; prints the medians and the range
// of the paired rounds.
#include <tessaron/config.hh>
#include <tessaron/factory.hh>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/median.hh"
#include "common/short-mode.hh"
#include "harness.hh"

namespace {

using Clock = std::chrono::steady_clock;

// A generous bound: the loader builds a document of every line and indexes it, the reference only splits lines.
constexpr double MostTimesTheReference = 50;

double msSince(Clock::time_point start) {
	return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sections of a few keys each, with the names and values of the program's own (accounts, contacts, shortcuts).
std::string makeConfiguration(int sections) {
	std::string text;
	for (int i = 0; i < sections; ++i) {
		const std::string n = std::to_string(i);
		text += "[friend_" + n + "]\nurl=\"Contact " + n + "\" <sip:contact" + n + "@sip.example.org>\npol=accept\n" +
		        "subscribe=0\nrefkey=" + n + "\nvcard=BEGIN:VCARD\\nFN:Contact " + n + "\\nEND:VCARD\n\n";
	}
	return text;
}

// What reading every value costs once the file is in memory, so that neither reader can skip it.
size_t readEverything(const tessaron::Config &config) {
	size_t bytes = 0;
	for (const auto &section : config.getSectionsNamesList())
		for (const auto &key : config.getKeysNamesList(section))
			bytes += config.getString(section, key, "").size();
	return bytes;
}

size_t readLines(const std::string &path) {
	std::ifstream file(path);
	std::vector<std::string> lines;
	std::string line;
	while (std::getline(file, line))
		lines.push_back(line);
	size_t bytes = 0;
	for (const auto &l : lines)
		bytes += l.size();
	return bytes;
}

} // namespace

int main(int argc, char **argv) {
	const bool quick = bench::shortMode(argc, argv);
	int rounds = quick ? 1 : 5;
	int sections = quick ? 2000 : 70206;
	for (int i = 1; i + 1 < argc; ++i) {
		const std::string option = argv[i];
		if (option == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
		if (option == "--sections") sections = std::max(1, std::atoi(argv[i + 1]));
	}
	test::TempDir dir;
	const std::string path = dir.file("tessaronrc");
	const std::string text = makeConfiguration(sections);
	test::writeFile(path, text);
	std::printf("configuration: %d sections, %.1f MB\n", sections, text.size() / 1e6);

	std::vector<double> loads, references, ratios;
	for (int round = 0; round < rounds; ++round) {
		auto start = Clock::now();
		auto config = tessaron::Factory::get()->createConfig(path);
		const size_t read = readEverything(*config);
		loads.push_back(msSince(start));
		start = Clock::now();
		const size_t lines = readLines(path);
		references.push_back(msSince(start));
		ratios.push_back(loads.back() / references.back());
		if (read == 0 || lines == 0) {
			std::fprintf(stderr, "the configuration read back empty\n");
			return 1;
		}
		std::printf("round %d: loaded and read in %.0f ms, the lines alone in %.0f ms (x%.2f)\n", round + 1,
		            loads.back(), references.back(), ratios.back());
	}
	std::printf("median: loaded and read in %.0f ms, reference %.0f ms: %s\n", bench::median(loads),
	            bench::median(references), bench::ratioText(ratios).c_str());
	// A reader that walks a list per section or key takes minutes here, hundreds of times the reference.
	if (bench::median(ratios) > MostTimesTheReference) {
		std::printf("over x%.0f of the reference: the reader is not linear in the size of the file\n",
		            MostTimesTheReference);
		return 1;
	}
	return 0;
}
