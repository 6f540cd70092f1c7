#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; each test with windows has a virtual X server and a
# session bus of its own (tests/common/own-session.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "$root/build"
# A test that crashes reports it at once: Qt Test's stack dump forks inside the signal handler, which hangs
# when the crash came from a corrupted heap.
export QTEST_DISABLE_STACK_DUMP=1
exec ctest --output-on-failure -j "$(nproc)" "$@"
