#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; each test with windows has a virtual X server and a
# session bus of its own (tests/common/own-session.sh). Arguments are passed to CTest.
#   scripts/test.sh --sanitize [CTest arguments]
# runs the sanitizer builds instead: the engine's tests and the replays of the fuzz corpora with AddressSanitizer
# and UndefinedBehaviorSanitizer (build-asan/), then the engine's tests that run threads with ThreadSanitizer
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
engine_tests=$(cd "$root/tests/engine" && ls ./*_test.cc | sed 's|^\./|engine_|; s|\.cc$||')
replays=$(cd "$root/fuzz/corpus" && ls | sed 's/$/_replay/')

# Configures a sanitizer build folder with its option and builds the programs named. -O1 with line tables only:
# the instrumented engine builds faster than at -O2 with full debug information, and the reports still name the
# lines.
build() {
  local folder="$root/$1" option="$2"
  shift 2
  if [ ! -f "$folder/build.ninja" ]; then
    cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-D$option=ON" -DORVANE_BUILD_BENCH=OFF \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      "${launcher[@]}"
  fi
  # shellcheck disable=SC2068
  cmake --build "$folder" --target $@
}

build build-asan ORVANE_SANITIZE $engine_tests $replays
build build-tsan ORVANE_THREAD_SANITIZE $engine_tests

jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
status=0
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -R '^(engine|fuzz)\.' "$@" || status=1
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs" -R '^engine\.' -E "$single_threaded" "$@" ||
  status=1
exit $status
