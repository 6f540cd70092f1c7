#!/usr/bin/env bash
# The Debian package made from the build folder depends on a package for every shared library that its programs
# link, other than its own.
# Usage: dependencies_test.sh <build folder>
set -uo pipefail
build=$1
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
# The package that owns each, under that path, its target or its other name in a merged /usr.
forms() {
	printf '%s\n' "$1" "$(readlink -f "$1")" "${1#/usr}" "/usr${1#/usr}"
}
declare -A owners
while IFS= read -r line; do
	owners[${line#*: }]=${line%%[:,]*}
done < <(for path in "${paths[@]}"; do forms "$path"; done | sort -u | xargs dpkg-query --search 2>/dev/null)
for library in "${!paths[@]}"; do
	package_name=
	for form in $(forms "${paths[$library]}"); do
		package_name=${owners[$form]-}
		[[ -n $package_name ]] && break
	done
	[[ -n $package_name ]] || fail "no package owns ${paths[$library]}"
	[[ $depends == *", $package_name, "* ]] || fail "$library ($package_name) is missing from Depends: $depends"
done
echo "Depends covers the ${#paths[@]} libraries linked: $depends"
