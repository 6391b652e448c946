#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer)
# and runs each for FUZZ_SECONDS (default 60). Installs clang and its runtime when missing.
# Crashing inputs land in fuzz/artifacts/; copy them to tests/comm/data/fuzz/ to keep them as
# regression inputs of tst_fuzzregression (composer targets: tests/packet/data/fuzz/, replayed by
# tst_composerfuzzregression; graph CSV: tests/graph/data/fuzz-graphcsv/, replayed by tst_graphcsv;
# packet log: tests/packet/data/fuzz-packetlog/<target>-<name>, replayed by tst_packetlogfuzzregression).
# viewer files: tests/diagnosis/data/fuzz-dat/ and fuzz-ctd/, replayed by tst_viewerfuzzregression;
# XML readers: tests/app/data/fuzz-xml/, replayed by tst_xmlfuzzregression).
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for pkg in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKES_SANITIZE=ON -DKES_FUZZ=ON -DKES_BUILD_TESTS=OFF -DKES_BUILD_BENCH=OFF
targets=(fuzz_status1 fuzz_status2 fuzz_boot fuzz_collect fuzz_aging fuzz_hexvalidator
    fuzz_composerimport fuzz_graphcsv fuzz_packetload fuzz_packetplay fuzz_packetdecode
    fuzz_dat fuzz_ctd fuzz_serverlists fuzz_motorlist fuzz_config fuzz_description
    fuzz_modbus fuzz_tcpbridge fuzz_boottext)
# FUZZ_TARGETS="fuzz_packetload fuzz_packetplay" fuzz/run.sh builds and runs only those
[ -n "${FUZZ_TARGETS:-}" ] && read -r -a targets <<< "$FUZZ_TARGETS"
cmake --build "$build" -j3 --target "${targets[@]}"
mkdir -p fuzz/artifacts
seconds=${FUZZ_SECONDS:-60}
status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    # the aging file readers start from the golden sequence files, the others from packets;
    # the XML readers may get inputs past 1 MiB, long enough for a document nested 150,000
    # levels deep, which is what overflows a recursive document builder
    seeds=fuzz/seeds max_len=512
    xml_max_len=1200000
    [ "$target" = fuzz_aging ] && seeds=tests/dormant/data/aging max_len=$xml_max_len
    [ "$target" = fuzz_graphcsv ] && seeds=tests/graph/data/fuzz-graphcsv max_len=4096
    case "$target" in
    fuzz_packetload | fuzz_packetplay | fuzz_packetdecode)
        seeds=tests/packet/data/fuzz-packetlog max_len=4096 ;;
    fuzz_dat) seeds=tests/diagnosis/data/fuzz-dat max_len=4096 ;;
    fuzz_ctd) seeds=tests/diagnosis/data/fuzz-ctd max_len=4096 ;;
    fuzz_serverlists | fuzz_motorlist | fuzz_config | fuzz_description)
        seeds=tests/app/data/fuzz-xml max_len=$xml_max_len ;;
    fuzz_modbus | fuzz_tcpbridge | fuzz_boottext) seeds=tests/comm/data/fuzz-line max_len=1024 ;;
    esac
    mkdir -p "$corpus"
    echo "== $target (${seconds}s)"
    if ! ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/$target" -max_total_time="$seconds" \
        -max_len="$max_len" -artifact_prefix=fuzz/artifacts/"$target"- "$corpus" "$seeds"; then
        status=1
    fi
done
exit $status
