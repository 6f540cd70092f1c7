#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; each test with windows has a virtual X server and a
# session bus of its own (tests/common/own-session.sh). Arguments are passed to CTest.
#   scripts/test.sh --sanitize [CTest arguments]
# runs the sanitizer builds instead: with AddressSanitizer and UndefinedBehaviorSanitizer, every fuzz target over its
# seed corpus and the engine's tests, both in the fuzz build (build-fuzz/, clang, scripts/fuzz.sh), whose engine is
# instrumented with both sanitizers already; then the engine's tests that run threads with ThreadSanitizer
# (build-tsan/). Any report fails the test it came from. CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL
# bound the jobs of the builds and of the test runs (all cores by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
# A test that crashes reports it at once: Qt Test's stack dump forks inside the signal handler, which hangs
# when the crash came from a corrupted heap.
export QTEST_DISABLE_STACK_DUMP=1
if [ "${1:-}" != "--sanitize" ]; then
  bash "$root/scripts/build.sh"
  cd "$root/build"
  exec ctest --output-on-failure -j "$(nproc)" "$@"
fi
shift

# The engine's tests that run no thread of their own (readers and writers of formats, pure functions): left out of
# the ThreadSanitizer run, which takes the others (cores with their network loop, media threads, HTTP and LDAP
# workers).
single_threaded='^engine\.(Address|Config|Digest|Authenticator|Json|Url|LdapFilter|Matroska|DialPlan|Numbers|Pidf|PresenceModel|SdesKeys|SdpSession|Vcard|VcardRead|WebDav|H264Payload|VideoConversion|Icalendar|JitterBuffer|AudioCodecs|EchoCanceller|CallLogStore|ChatDocuments|ConferenceParams)\.'
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
status=0

# Builds the fuzz targets and runs each over its seed corpus, then builds the engine's tests beside them.
bash "$root/scripts/fuzz.sh" all 0 || status=1
cmake -S "$root" -B "$root/build-fuzz" -DORVANE_BUILD_TESTS=ON >/dev/null
cmake --build "$root/build-fuzz" --target engine_test_programs
# LeakSanitizer checks each test as it exits: what a test leaves behind fails it.
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-fuzz" --output-on-failure -j "$jobs" -R '^engine\.' "$@" || status=1

# ThreadSanitizer, at -O1 with line tables only (the reports still name their lines).
folder="$root/build-tsan"
if [ ! -f "$folder/build.ninja" ]; then
  cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_THREAD_SANITIZE=ON \
    -DORVANE_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" "${launcher[@]}"
fi
cmake --build "$folder" --target engine_test_programs
# The suppressions are for GLib and libsecret, uninstrumented: their own locks are invisible to ThreadSanitizer (the
# file says why they are theirs).
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan-suppressions.txt \
  ctest --test-dir "$folder" --output-on-failure -j "$jobs" -R '^engine\.' -E "$single_threaded" "$@" || status=1
exit $status
