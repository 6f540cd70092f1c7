#!/usr/bin/env bash
# The Debian package made from the build folder depends on a package for every shared library that its programs
# link, other than its own, and brings what the program loads or starts without linking it (the QML modules, the Qt
# plug-ins, the libraries the engine opens on first use, the programs): each is owned by a package of its Depends or
# of theirs, or by an essential package, and a session bus. lintian finds no error in the package.
# Usage: dependencies_test.sh <build folder>
set -uo pipefail
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
fail() {
	echo "FAIL: $*" >&2
	exit 1
}

# Neither stripped nor compressed: what is checked is the same, and made in a fraction of the time.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$folder" -D CPACK_STRIP_FILES=OFF \
	-D CPACK_DEBIAN_COMPRESSION_TYPE=none >"$folder/cpack.log" 2>&1 || fail "cpack: $(cat "$folder/cpack.log")"
package=$(ls "$folder"/orvane_*.deb) || fail "no package: $(cat "$folder/cpack.log")"
# Debian's checker finds no error in it; only the package made here keeps its symbols and its data uncompressed.
lintian --fail-on error --suppress-tags unstripped-binary-or-object,uses-no-compression-for-data-tarball \
	"$package" >"$folder/lintian.log" 2>&1 || fail "lintian: $(cat "$folder/lintian.log")"
# A session bus, which no file of the program names: without it the program runs alone (orders from other starts,
# notifications and the tray are lost).
dpkg-deb --field "$package" Depends | grep -qF 'default-dbus-session-bus | dbus-session-bus' ||
	fail "no session bus in Depends: $(dpkg-deb --field "$package" Depends)"
depends=", $(dpkg-deb --field "$package" Depends | sed 's/ *([^)]*)//g; s/ *| */, /g'), "
dpkg-deb --extract "$package" "$folder/root"
own=$(dirname "$(find "$folder/root" -name libTessaronApp.so)")

# Each library linked, by the path the loader finds it at.
declare -A paths
for binary in "$folder/root/usr/bin/orvane" "$own"/*.so; do
	found=$(LD_LIBRARY_PATH=$own ldd "$binary")
	for library in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
		[[ -e $own/$library ]] && continue
		# "name => path (address)", or "path (address)" for the dynamic loader.
		path=$(awk -v name="$library" '$1 == name { print $3 } $1 ~ "/" name "$" { print $1 }' <<<"$found")
		[[ -n $path ]] || fail "$library of $binary is not found on this machine"
		paths[$library]=$path
	done
done
((${#paths[@]} > 0)) || fail "no library found"
# What the program loads or starts, each by its file on this machine.
loaded=$(cmake -D CPACK_CONFIG="$build/CPackConfig.cmake" -P "$root/packaging/run-time-files.cmake") ||
	fail "the files the program loads: $loaded"
grep -q '/Qt/labs/folderlistmodel/qmldir$' <<<"$loaded" || fail "the file dialogs' folder listing is not among: $loaded"
# The package that owns each, under that path, its target or its other name in a merged /usr.
forms() {
	printf '%s\n' "$1" "$(readlink -f "$1")" "${1#/usr}" "/usr${1#/usr}"
}
declare -A owners
while IFS= read -r line; do
	owners[${line#*: }]=${line%%[:,]*}
done < <(for path in "${paths[@]}" $loaded; do forms "$path"; done | sort -u | xargs dpkg-query --search 2>/dev/null)
owner() {
	local form
	for form in $(forms "$1"); do
		[[ -n ${owners[$form]-} ]] && echo "${owners[$form]}" && return
	done
	fail "no package owns $1"
}
for library in "${!paths[@]}"; do
	package_name=$(owner "${paths[$library]}") || exit 1
	[[ $depends == *", $package_name, "* ]] || fail "$library ($package_name) is missing from Depends: $depends"
done
# The packages installed with the package: its Depends and, in turn, theirs (alternatives and virtual names kept).
declare -A closure
queue=$(tr ',' '\n' <<<"$depends")
while [[ -n ${queue//[[:space:]]/} ]]; do
	next=
	for name in $queue; do
		[[ -n ${closure[$name]-} ]] && continue
		closure[$name]=1
		next+=" $(dpkg-query --show --showformat='${Depends}, ${Pre-Depends}' "$name" 2>/dev/null |
			sed 's/([^)]*)//g; s/:any//g; s/[|,]/ /g')"
	done
	queue=$next
done
for file in $loaded; do
	package_name=$(owner "$file") || exit 1
	[[ -n ${closure[$package_name]-} || $(dpkg-query --show --showformat='${Essential}' "$package_name") == yes ]] ||
		fail "$file ($package_name) is brought by no package of Depends: $depends"
done
echo "Depends covers the ${#paths[@]} libraries linked and the $(wc -w <<<"$loaded") files loaded: $depends"
