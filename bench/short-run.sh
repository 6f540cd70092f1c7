#!/usr/bin/env bash
# Runs a bench in its short mode for the tests: it passes when the bench ends well and has printed a line that
# matches the given extended regular expression (the last of its figures).
# Usage: short-run.sh FIGURES command [arguments...]
set -uo pipefail
figures=$1
shift
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if ((status != 0)); then
	echo "short-run: the bench ended with status $status" >&2
	exit 1
fi
if ! grep -Eq -- "$figures" "$output"; then
	echo "short-run: the bench did not print its figures (no line matches: $figures)" >&2
	exit 1
fi
