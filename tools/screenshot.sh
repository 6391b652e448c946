#!/usr/bin/env bash
# Takes pictures of the main window on a virtual display (Xvfb) in English and in Korean, so
# anyone can look for clipped text, missing pictures or overlapping labels.
#   tools/screenshot.sh [output folder]      (default: screenshots/)
# Uses the build folder in BUILD (default: build), configuring it when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-screenshots}
build=${BUILD:-build}
source scripts/setup.sh
kes_install_packages
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
# Korean menus need a font with Hangul on the display server's machine.
fc-list :lang=ko | grep -q . || need+=(fonts-nanum)
if [ ${#need[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"
fi
if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DKES_BUILD_TOOLS=ON >/dev/null
else
    kes_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKES_BUILD_TESTS=OFF -DKES_BUILD_TOOLS=ON
fi
cmake --build "$build" --target kes_screenshot -j "$(kes_jobs)"
mkdir -p "$out"

display=99
while [ -e "/tmp/.X${display}-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
home=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -p "$home/Documents" "$home/.config"
sleep 1

shoot() {
    HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
        ASAN_OPTIONS=detect_leaks=0 "$build/bin/kes_screenshot" "$@"
}
shoot "$out/mainwindow-en.png" en
shoot "$out/mainwindow-ko.png" ko
for lang in en ko; do
    shoot "$out/toast-$lang.png" "$lang" toast
    shoot "$out/scan-$lang.png" "$lang" scan
done
echo "Pictures in $out/: mainwindow-en.png mainwindow-ko.png toast-en.png toast-ko.png" \
    "scan-en.png scan-ko.png"
