#!/usr/bin/env bash
# Builds the suite as the program itself is built, optimised and without sanitizers
# (RelWithDebInfo, g++), into build-opt/, and runs it several times with ctest on every core.
# A test that holds in the sanitizer build can still race here, where the program runs many
# times faster than the test around it expects.
#
#   scripts/optimized-suite.sh [ctest arguments...]
#
# KES_RUNS (default 5) is the number of runs; KES_OPT_JOBS (default: every core) the number of
# tests ctest runs at once. Each run's load average and result are printed, and the script
# fails when any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
kes_install_packages
kes_configure build-opt -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKES_BUILD_TESTS=ON \
    -DKES_BUILD_BENCH=OFF -DKES_SHARED_LIBS=ON -DKES_WERROR=ON
cmake --build build-opt -j "$(kes_jobs)"

runs=${KES_RUNS:-5}
jobs=${KES_OPT_JOBS:-$(kes_jobs)}
failed=0
cd build-opt
for run in $(seq 1 "$runs"); do
    echo "== run $run of $runs, ctest -j$jobs, load average: $(cut -d' ' -f1-3 /proc/loadavg)"
    if QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" "$@"; then
        echo "== run $run passed"
    else
        echo "== run $run FAILED"
        failed=$((failed + 1))
    fi
done
echo "== $failed of $runs runs failed"
[ "$failed" -eq 0 ]
