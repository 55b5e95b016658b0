#!/usr/bin/env bash
# Cross-builds core/ and its tests for 64-bit Windows with MinGW-w64 and runs the tests under Wine.
# The packages come from scripts/setup.sh. Usage: scripts/windows-core.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DBRIMORA_GTEST_SOURCE=/usr/src/googletest \
    -Wno-dev >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target core_tests
# A Wine of its own in the build folder, quiet, without the .NET and HTML add-ons it would offer.
export WINEPREFIX="$PWD/$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
wine "$build/tests/core_tests.exe" --gtest_brief=1
wineserver -k 2>/dev/null || true
