#!/usr/bin/env bash
# Builds and runs the checked variants: every test under AddressSanitizer and UndefinedBehavior-
# Sanitizer, the link and reader-thread tests under ThreadSanitizer, and each fuzzer for a number
# of runs (FUZZ_RUNS, default 1000000). Build trees: build-asan, build-tsan, build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    missing=(clang libclang-rt-14-dev)
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y -q "${missing[@]}"; else sudo apt-get install -y -q "${missing[@]}"; fi
fi
runs=${FUZZ_RUNS:-1000000}
export QT_QPA_PLATFORM=offscreen

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: every test"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure --timeout 600

echo "== ThreadSanitizer: the link, reader thread, console and plant tests"
# The end-to-end test starts the simulator with fork(), after which ThreadSanitizer's view of the
# process's locks is no longer reliable; it runs in the other variants.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-fsanitize=thread -g"
cmake --build build-tsan
# Qt's own libraries are not instrumented; its internal locking is described to TSan as benign.
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1" \
    ctest --test-dir build-tsan --output-on-failure --timeout 600 \
    -R 'LineAssembler|LinkControl|SerialPort|ConsoleTest|GraphTest|HeadlessTest|HeadlessMqttTest|PlantTlsTest'

echo "== libFuzzer: $runs runs of each target"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DBRIMORA_FUZZ=ON -DBRIMORA_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-fuzz --target fuzz_Frame fuzz_Ini fuzz_Line fuzz_Plant
for target in Frame Ini Line Plant; do
    corpus=$(echo "$target" | tr 'A-Z' 'a-z')
    [ "$corpus" = line ] && corpus=lines
    work=$(mktemp -d)
    cp tests/fuzz/corpus/"$corpus"/* "$work"/
    build-fuzz/tests/fuzz/fuzz_$target -runs="$runs" -max_len=4096 "$work" 2>&1 | tail -n 2
    rm -rf "$work"
done
