// The process-wide settings (App::prepareProcess) give every thread one allocator arena, unless the user or the
// packager chose how many (MALLOC_ARENA_MAX, or glibc's tunable): that choice is kept. Each case runs in a process of
// its own, forked before any other thread exists, whose threads allocate at once: more arenas than the first one
// appear only where the number was left to the user's choice.
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <malloc.h>
#include <string>
#include <thread>
#include <vector>

#include "TestPrograms.hpp"
#include "core/App.hpp"

namespace {
constexpr int Threads = 4;

// The allocator's arenas, as malloc_info lists their heaps.
int arenas() {
	char *text = nullptr;
	size_t size = 0;
	FILE *stream = open_memstream(&text, &size);
	malloc_info(0, stream);
	fclose(stream);
	int count = 0;
	for (const char *at = text; (at = std::strstr(at, "<heap nr=")); ++at)
		++count;
	free(text);
	return count;
}

// In a process of its own: the settings made with `variable` set to `value` (none when null), then threads that each
// hold a block at the same time. Whether more than one arena served them.
bool moreArenas(const char *variable, const char *value) {
	const pid_t child = fork();
	if (child == 0) {
		unsetenv("MALLOC_ARENA_MAX");
		unsetenv("GLIBC_TUNABLES");
		if (variable) setenv(variable, value, 1);
		App::prepareProcess();
		std::atomic<int> holding{0};
		std::atomic<bool> counted{false};
		int seen = 0;
		std::vector<std::thread> threads;
		for (int i = 0; i < Threads; ++i)
			threads.emplace_back([&]() {
				void *block = malloc(1000);
				if (++holding == Threads) {
					seen = arenas();
					counted = true;
				}
				while (!counted)
					std::this_thread::yield();
				free(block);
			});
		for (auto &thread : threads)
			thread.join();
		_exit(seen > 1 ? 0 : 1);
	}
	int status = 0;
	waitpid(child, &status, 0);
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

TEST_MAIN {
	(void)argc;
	(void)argv;
	struct Case {
		const char *name, *variable, *value;
		bool moreArenas;
	};
	const Case cases[] = {
	    {"no choice: one arena", nullptr, nullptr, false},
	    {"MALLOC_ARENA_MAX kept", "MALLOC_ARENA_MAX", "4", true},
	    {"glibc's tunable kept", "GLIBC_TUNABLES", "glibc.malloc.arena_max=4", true},
	    {"another tunable: one arena", "GLIBC_TUNABLES", "glibc.malloc.tcache_count=8", false},
	};
	int passed = 0, failed = 0;
	for (const Case &c : cases) {
		const bool ok = moreArenas(c.variable, c.value) == c.moreArenas;
		std::printf("%s: %s\n", ok ? "PASS" : "FAIL", c.name);
		++(ok ? passed : failed);
	}
	std::printf("%d passed, %d failed\n", passed, failed);
	return failed ? 1 : 0;
}
