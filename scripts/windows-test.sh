#!/usr/bin/env bash
# Builds the programs, their tests and the installer for 64-bit Windows with MinGW-w64 (the
# libraries from scripts/windows-deps.sh, built once and cached), then runs the tests under Wine:
# the core's and the line's rules, the headless logger and the window on a COM port fed by a
# pseudo-terminal, and the installer installed, started and removed.
# The packages come from scripts/setup.sh. Usage: scripts/windows-test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
prefix=$(scripts/windows-deps.sh)
mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DBRIMORA_WINDOWS_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" \
    -DBRIMORA_GTEST_SOURCE=/usr/src/googletest -Wno-dev >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
cmake --build "$build"
cmake --build "$build" --target windows-installer
# One Wine at a time: the tests share its prefix (in the build folder) and its COM1.
ctest --test-dir "$build" --output-on-failure --timeout 600
