#!/usr/bin/env bash
# Sets up, builds and runs every test (CTest), then the core's tests cross-built for Windows under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --timeout 300 -j2
# The rules on Windows: core/ and its tests cross-built with MinGW-w64, run under Wine.
scripts/windows-core.sh build-windows
