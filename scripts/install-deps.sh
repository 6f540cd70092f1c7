#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need, and only those that are
# missing: a machine that already has everything is left untouched (no apt-get update, no root needed).
set -euo pipefail

packages=(
  # build
  cmake ninja-build pkg-config g++ ccache lld
  # application
  qt6-base-dev qt6-declarative-dev qt6-shadertools-dev qt6-svg-dev qt6-networkauth-dev qt6-tools-dev qt6-l10n-tools qt6-5compat-dev libqt6opengl6-dev
  qt6-qpa-plugins libqt6svg6
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtcore
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qt-labs-platform
  qml6-module-qt5compat-graphicaleffects qml6-module-qttest
  # the file and folder dialogs of QtQuick.Dialogs list folders through it
  qml6-module-qt-labs-folderlistmodel
  # xdg-screensaver, which keeps the screen awake during calls (it runs xset), and xdg-open, which opens links,
  # folders and files; bzip2, which unpacks a downloaded codec
  xdg-utils x11-xserver-utils bzip2
  libx11-dev libgl-dev
  # the start-up benchmark reads when the X server maps a window
  libxcb1-dev
  # engine
  libre-dev librem-dev libopus-dev libspeexdsp-dev libsndfile1-dev libpulse-dev libsqlite3-dev libcurl4-openssl-dev libxml2-dev libssl-dev zlib1g-dev libldap2-dev libical-dev
  # the desktop's keyring, where the TURN password is kept
  libsecret-1-dev
  libvpx-dev libopenh264-dev
  libv4l-dev libxext-dev
  # packaging: the validators of the desktop entry and the AppStream metadata, dpkg-shlibdeps, and the package's
  # checker
  desktop-file-utils appstream dpkg-dev lintian
  # tests (ca-certificates: the system's bundle and hashed folder of authorities, which the TLS tests read)
  libgtest-dev ca-certificates xvfb xauth x11-utils libgl1-mesa-dri dbus dbus-x11 python3 python3-dbus python3-gi openssl kamailio sip-tester slapd python3-radicale baresip-core nftables iproute2 coturn
  # ffprobe, which reads the recordings of video calls as a standard tool
  ffmpeg
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# The directory server is configured by the tests themselves: the package makes no database of its own, so it
# asks nothing and starts no daemon.
if printf '%s\n' "${missing[@]}" | grep -qx slapd; then
  echo "slapd slapd/no_configuration boolean true" | $sudo debconf-set-selections
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
# The registrar is started by the tests themselves; the packaged service must not hold its ports.
if printf '%s\n' "${missing[@]}" | grep -qx kamailio; then
  $sudo systemctl disable --now kamailio >/dev/null 2>&1 || true
fi
if printf '%s\n' "${missing[@]}" | grep -qx slapd; then
  $sudo systemctl disable --now slapd >/dev/null 2>&1 || true
fi
