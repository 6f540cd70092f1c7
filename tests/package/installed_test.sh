#!/usr/bin/env bash
# The program as an installation puts it on a machine: installed from the build folder into a temporary root, its
# desktop entry and metadata valid, and the installed program started in a fresh home until its first window is
# shown, with no complaint about where it stands and no desktop entry of its own written into the home; started
# again without a session bus, it shows its window too, and a second start without one hands its order to it.
# Usage (in a desktop session of its own, tests/common/own-session.sh): installed_test.sh <build folder>
set -uo pipefail
build=$1
folder=$(mktemp -d)
program=
finish() {
	[[ -n $program ]] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
	rm -rf "$folder"
}
trap finish EXIT
fail() {
	echo "FAIL: $*" >&2
	exit 1
}

DESTDIR="$folder/root" cmake --install "$build" --prefix /usr >"$folder/install.log" || fail "install: $(cat "$folder/install.log")"
prefix=$folder/root/usr
for file in bin/orvane share/orvane/tessaronrc-factory share/tessaron/rootca.pem share/sounds/tessaron/ring.wav \
	share/icons/hicolor/scalable/apps/orvane.svg share/icons/hicolor/48x48/apps/orvane.png \
	share/man/man1/orvane.1.gz share/doc/orvane/copyright share/doc/orvane/changelog.Debian.gz; do
	[[ -e $prefix/$file ]] || fail "$file is not installed"
done
# Only the program: no test, benchmark or tool of the build.
installed=$(cd "$folder/root" && find usr/bin usr/lib* -type f | sort | tr '\n' ' ')
[[ $installed == "usr/bin/orvane usr/lib"*"/orvane/libTessaronApp.so usr/lib"*"/orvane/libtessaron.so " ]] ||
	fail "unexpected programs installed: $installed"
# The libraries are found from the executable, wherever the tree is: never in the build folder.
readelf -d "$prefix/bin/orvane" | grep -q 'R.*PATH.*\[\$ORIGIN/\.\./lib[^]:]*/orvane\]' || fail "run path: $(readelf -d "$prefix/bin/orvane" | grep PATH)"
for binary in "$prefix"/bin/orvane $(find "$prefix"/lib* -path "*/orvane/*.so"); do
	if readelf -d "$binary" | grep 'R.*PATH' | grep -qF "$build"; then fail "$binary looks into the build folder"; fi
done

desktop-file-validate "$prefix/share/applications/orvane.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/org.orvane.Orvane.metainfo.xml" || fail "AppStream metadata"

home=$folder/home
mkdir -p "$home/.config/orvane"
printf '[ui]\nauto_check_for_update_on_start=0\n' >"$home/.config/orvane/tessaronrc"
# The first window of the program that the X server shows.
shown() {
	local window
	for window in $(xwininfo -root -tree | awk '/\("orvane" "orvane"\)/ { print $1 }'); do
		xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
	done
	return 1
}
# The fresh home, as env's arguments.
in_home=(-u LANGUAGE -u LC_ALL HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
	XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" XDG_DATA_DIRS="$prefix/share" LANG=C.UTF-8)
# Starts the installed program in the fresh home, with the extra variables given (NAME=value), and waits for its
# window; $log then holds its log, without colours.
log=
start() {
	env "${in_home[@]}" "$@" "$prefix/bin/orvane" -V >"$folder/program.log" 2>&1 &
	program=$!
	local deadline=$((SECONDS + 90))
	until shown; do
		kill -0 "$program" 2>/dev/null || fail "the program ended: $(cat "$folder/program.log")"
		((SECONDS < deadline)) || fail "no window shown: $(cat "$folder/program.log")"
		sleep 0.2
	done
	log=$(sed 's/\x1b\[[0-9;]*m//g' "$folder/program.log")
}
# Ends it and waits for its window to go.
stop() {
	kill "$program" && wait "$program"
	program=
	local deadline=$((SECONDS + 30))
	while shown; do
		((SECONDS < deadline)) || fail "the program's window stayed after it ended"
		sleep 0.2
	done
}

start
if grep -q "location is not correct" <<<"$log"; then fail "location warning: $log"; fi
grep -qF "Using RootCa path : ../share/tessaron/rootca.pem" <<<"$log" || fail "installed root certificates unused: $log"
[[ ! -e $home/.local/share/applications/orvane.desktop ]] || fail "a desktop entry was written into the home"
[[ ! -e $home/.local/share/icons ]] || fail "an icon was written into the home"
stop

# A system without a session bus (installed without Recommends): the program runs all the same, and says so.
start DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/no-bus"
grep -qF "No D-Bus session bus" <<<"$log" || fail "the missing session bus is not told: $log"
# A second start finds it running: it hands its order to it through the profile's local socket, and ends.
env "${in_home[@]}" DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/no-bus" timeout 60 "$prefix/bin/orvane" -V show \
	>"$folder/second.log" 2>&1
status=$?
((status == 0)) || fail "the second start ended with $status: $(cat "$folder/second.log")"
deadline=$((SECONDS + 30))
until grep -qF 'Received command from other application: `show`.' "$folder/program.log"; do
	((SECONDS < deadline)) || fail "the order did not reach the first instance: $(cat "$folder/program.log")"
	sleep 0.2
done
kill -0 "$program" 2>/dev/null || fail "the first instance ended"
echo "installed program shown, with and without a session bus"
