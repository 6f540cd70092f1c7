// Runs a fuzz target over its corpus without libFuzzer (the tests' regression run): every file named, and every
// file of every folder named, once, in name order. Fails when no input was found.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
	namespace fs = std::filesystem;
	std::vector<fs::path> inputs;
	for (int i = 1; i < argc; ++i) {
		if (fs::is_directory(argv[i])) {
			for (const auto &entry : fs::directory_iterator(argv[i]))
				if (entry.is_regular_file()) inputs.push_back(entry.path());
		} else if (fs::is_regular_file(argv[i])) {
			inputs.push_back(argv[i]);
		}
	}
	std::sort(inputs.begin(), inputs.end());
	for (const auto &path : inputs) {
		// Named first, so that the input that fails is the last one shown.
		std::printf("%s\n", path.c_str());
		std::fflush(stdout);
		std::ifstream file(path, std::ios::binary);
		const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
		LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
	}
	std::printf("%zu inputs replayed\n", inputs.size());
	return inputs.empty() ? 1 : 0;
}
