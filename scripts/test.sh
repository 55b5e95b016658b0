#!/usr/bin/env bash
# Sets up, builds and runs every test (CTest), then the Windows build's tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --timeout 300 -j2
# The Windows build: the programs, the installer and their tests, under Wine.
scripts/windows-test.sh build-windows
