#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer,
# coverage of the modules they drive) and runs each for FUZZ_SECONDS (default 60), leak checking
# on. Installs clang and its runtime when missing. The targets, their seed folders and longest
# inputs are listed by fuzz/CMakeLists.txt; FUZZ_TARGETS="fuzz_packetload fuzz_packetplay"
# builds and runs only those.
# Crashing inputs land in fuzz/artifacts/; copy them to tests/comm/data/fuzz/ to keep them as
# regression inputs of tst_fuzzregression (composer targets: tests/packet/data/fuzz/, replayed by
# tst_composerfuzzregression; graph CSV: tests/graph/data/fuzz-graphcsv/, replayed by tst_graphcsv;
# packet log: tests/packet/data/fuzz-packetlog/<target>-<name>, replayed by tst_packetlogfuzzregression;
# viewer files: tests/diagnosis/data/fuzz-dat/ and fuzz-ctd/, replayed by tst_viewerfuzzregression;
# XML readers: tests/app/data/fuzz-xml/, replayed by tst_xmlfuzzregression).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
KES_PACKAGES=(clang libclang-rt-14-dev "${KES_PACKAGES[@]}")
kes_install_packages
build=build-fuzz
CC=clang CXX=clang++ kes_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKES_SANITIZE=ON -DKES_FUZZ=ON -DKES_BUILD_TESTS=OFF -DKES_BUILD_BENCH=OFF
# name, longest input, seed folders: one target a line
declare -A max_len seeds
targets=()
while read -r name length folders; do
    targets+=("$name")
    max_len[$name]=$length
    seeds[$name]=$folders
done < "$build/fuzz/fuzz-targets.txt"
if [ -n "${FUZZ_TARGETS:-}" ]; then
    read -r -a targets <<< "$FUZZ_TARGETS"
    for target in "${targets[@]}"; do
        [ -n "${max_len[$target]:-}" ] || { echo "No fuzz target $target" >&2; exit 2; }
    done
fi
cmake --build "$build" -j3 --target "${targets[@]}"
mkdir -p fuzz/artifacts
seconds=${FUZZ_SECONDS:-60}
status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    echo "== $target (${seconds}s)"
    read -r -a folders <<< "${seeds[$target]}"
    if ! QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
        LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0" \
        "$build/fuzz/$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" \
        -artifact_prefix=fuzz/artifacts/"$target"- "$corpus" "${folders[@]}"; then
        status=1
    fi
done
exit $status
