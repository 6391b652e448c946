#!/usr/bin/env bash
# Runs a built test suite the way a busy two-core machine runs it: ctest and every test it
# starts are pinned to two cores, and CPU hogs (stress-ng) share those cores the whole time.
# A suite that passes here does not depend on how fast the machine is.
#
#   scripts/busy-suite.sh [build folder] [ctest arguments...]
#
# The build folder (default build-test) must be built already, with KES_BUILD_TESTS=ON.
# KES_BUSY_CORES (default 0,1) names the cores, KES_BUSY_HOGS (default 4) the number of hogs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-test}
[ $# -gt 0 ] && shift
if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "No test build in '$build': configure and build it first (see ./test)." >&2
    exit 2
fi

missing=()
command -v stress-ng >/dev/null || missing+=(stress-ng)
command -v taskset >/dev/null || missing+=(util-linux)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
fi

cores=${KES_BUSY_CORES:-0,1}
hogs=${KES_BUSY_HOGS:-4}
taskset -c "$cores" stress-ng --cpu "$hogs" --cpu-load 100 --quiet &
hog=$!
trap 'kill "$hog" 2>/dev/null; wait "$hog" 2>/dev/null || true' EXIT

echo "Suite of $build on cores $cores, shared with $hogs CPU hogs"
cd "$build"
QT_QPA_PLATFORM=offscreen taskset -c "$cores" ctest --output-on-failure -j2 "$@"
