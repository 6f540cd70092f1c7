#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/, and runs each target, or the one named, for the given seconds (60 by default), one after the other or
# FUZZ_JOBS at once:
#   scripts/fuzz.sh [target] [seconds]
# With 0 seconds each target only runs over its seed corpus (as the tests replay it, with the sanitizers).
# New inputs go to build-fuzz/corpus/<target>/ (the seed corpus fuzz/corpus/<target>/ is only read); an input that
# crashes, hangs more than 1 s or takes more than 256 MB is kept in fuzz/crashes/ and ends the target's run. The
# figures of each run end its log, build-fuzz/logs/<target>.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
target="${1:-all}"
seconds="${2:-60}"

bash "$root/scripts/install-deps.sh"
# clang and its runtime libraries (libFuzzer, the sanitizers) are only needed here.
missing=()
for p in clang-14 libclang-rt-14-dev; do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)" = "installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The compiler cache is shared with other checkouts (see build.sh).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON \
    -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF "${launcher[@]}"
fi
if [ "$target" = all ]; then
  targets=$(cd "$root/fuzz/corpus" && ls)
else
  targets="$target"
fi
programs=()
for t in $targets; do programs+=("${t}_fuzzer"); done
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target "${programs[@]}"

# AddressSanitizer holds freed memory back (256 MB by default), which the memory limit would count as the target's.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}"
mkdir -p "$root/fuzz/crashes" "$build/logs"

# One target's run; its lines are printed at once when it ends, and its outcome is left in logs/<target>.failed.
run_target() {
  local t=$1 corpus="$build/corpus/$1" out dict=()
  rm -f "$build/logs/$t.failed"
  mkdir -p "$corpus"
  [ -f "$root/fuzz/dict/$t.dict" ] && dict=(-dict="$root/fuzz/dict/$t.dict")
  if [ "$seconds" = 0 ]; then
    out="== $t: seed corpus"$'\n'
    "$build/fuzz/${t}_fuzzer" -runs=0 "$root/fuzz/corpus/$t" >"$build/logs/$t.replay.log" 2>&1 || {
      out+="   failed (see build-fuzz/logs/$t.replay.log)"$'\n'
      touch "$build/logs/$t.failed"
    }
    printf '%s' "$out"
    return
  fi
  out="== $t: ${seconds} s"$'\n'
  # The ZRTP channel's exchange runs its crypto in libre's handlers, libraries built without frame pointers:
  # AddressSanitizer's quick walk of an allocation's stack reads stale bytes there as return addresses, and its store,
  # which keeps each new stack, grew at nearly every input (2 MB a thousand), past the memory limit within the hour.
  # There an allocation keeps the frame that made it (a fault's own stack is still shown whole).
  local options=$ASAN_OPTIONS
  [ "$t" != zrtp_channel ] || options="$options:malloc_context_size=1"
  if ! ASAN_OPTIONS=$options "$build/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=256 -malloc_limit_mb=256 \
      -print_final_stats=1 -artifact_prefix="$root/fuzz/crashes/$t-" "${dict[@]}" "$corpus" "$root/fuzz/corpus/$t" \
      >"$build/logs/$t.log" 2>&1; then
    out+="   finding kept in fuzz/crashes/ (see build-fuzz/logs/$t.log)"$'\n'
    touch "$build/logs/$t.failed"
  fi
  out+=$(grep -aoE "#[0-9]+[[:space:]]+DONE.*|^Done [0-9]+ runs.*" "$build/logs/$t.log" || true)
  printf '%s\n' "$out"
}

# FUZZ_JOBS targets run at once (1 by default): each takes a core, and its memory up to the limit above.
jobs="${FUZZ_JOBS:-1}"
for t in $targets; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$t" &
done
wait
status=0
for t in $targets; do
  [ ! -f "$build/logs/$t.failed" ] || status=1
done
exit $status
