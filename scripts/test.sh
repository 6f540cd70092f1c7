#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X server and a private D-Bus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "$root/build"
# A test that crashes reports it at once: Qt Test's stack dump forks inside the signal handler, which hangs
# when the crash came from a corrupted heap.
export QTEST_DISABLE_STACK_DUMP=1
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
  dbus-run-session -- ctest --output-on-failure -j "$(nproc)" "$@"
