#!/usr/bin/env bash
# Runs one test in a desktop session of its own: a private virtual X server, so that no window of another test
# running at the same time takes the keyboard focus from it, and a private D-Bus session bus that offers only the
# services the test starts (session-bus.conf; the test's own buses, PrivateSessionBus.hpp, read the same file).
# Usage: own-session.sh [--screen WIDTHxHEIGHTxDEPTH] command [arguments...]
set -uo pipefail
screen=1920x1080x24
if [[ ${1-} == --screen ]]; then
	screen=$2
	shift 2
fi

# The software renderer compiles every shader the window draws with; its cache is kept where the user's is, not in
# the temporary home a test makes for itself, so that each test does not compile them all again.
export MESA_SHADER_CACHE_DIR=${MESA_SHADER_CACHE_DIR:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/mesa_shader_cache}

folder=$(mktemp -d)
server=
finish() {
	[[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
	rm -rf "$folder"
}
trap finish EXIT
trap 'exit 143' TERM INT

# The server picks a free display itself and writes its number once it accepts connections. It never resets: by
# default an X server starts over when its last client leaves, and drops a client that connects meanwhile (a
# test that looks at the windows with X tools, each a client that comes and goes, while its program connects).
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$folder/display" 2>"$folder/server.log" &
server=$!
read -r display <"$folder/display"
if [[ -z ${display-} ]]; then
	echo "own-session: the virtual X server did not start" >&2
	cat "$folder/server.log" >&2
	exit 1
fi

export ORVANE_TEST_BUS_CONFIG
ORVANE_TEST_BUS_CONFIG=$(cd "$(dirname "$0")" && pwd)/session-bus.conf
DISPLAY=":$display" dbus-run-session --config-file="$ORVANE_TEST_BUS_CONFIG" -- "$@"
status=$?
# A failure tells what became of the server, in case the test lost its display.
if ((status != 0)); then
	kill -0 "$server" 2>/dev/null || echo "own-session: the virtual X server of display :$display had ended" >&2
	if [[ -s $folder/server.log ]]; then
		echo "own-session: the virtual X server's output:" >&2
		cat "$folder/server.log" >&2
	fi
fi
exit $status
