#!/usr/bin/env bash
# Walks through the program's windows against simulated buses on a virtual display (Xvfb), in
# English and in Korean, with a fresh home each time; the pictures and each walk's messages
# (Qt warnings, sanitizer reports, leaks at exit) go to the output folder.
#   tools/shot_walk.sh [output folder]      (default: screenshots/walk)
# Uses the build folder in BUILD (default: build-test), which needs -DKES_BUILD_TESTS=ON and
# -DKES_BUILD_TOOLS=ON (the walk uses the tests' simulated bus).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-screenshots/walk}
build=${BUILD:-build-test}
cmake -S . -B "$build" -DKES_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" --target shot_walk -j 2
mkdir -p "$out"
# libraries stay loaded until exit, so the leak check sees what they hold (tools/keeploaded.cpp)
keep_loaded="$(cd "$build" && pwd)/bin/libkes_keeploaded.so"

display=58
while [ -e "/tmp/.X${display}-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
homes=()
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "${homes[@]}"' EXIT
sleep 1

# walk <folder> <language> [busy]: one walk with a fresh home, its messages in <folder>
walk() {
    local home
    home=$(mktemp -d)
    homes+=("$home")
    mkdir -p "$home/Documents" "$home/.config" "$home/.local/share" "$1"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
        ASAN_OPTIONS=detect_leaks=1 \
        LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0" \
        LD_PRELOAD="$keep_loaded" \
        "$build/bin/shot_walk" "$@" >"$1/walk-$2.log" 2>&1 || status=1
    grep -h '^walk ' "$1/walk-$2.log" || tail -n 1 "$1/walk-$2.log"
}
status=0
walk "$out" en
walk "$out" ko
# the main window closed while the graph runs and the packet window's port is open
walk "$out/busy" en busy
echo "Pictures and logs in $out/"
exit $status
