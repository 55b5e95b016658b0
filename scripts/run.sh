#!/usr/bin/env bash
# Sets up, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
program=build/app/brimora-datalogger
if [ ! -x "$program" ]; then
    echo "The program will be at $PWD/$program"
    exit 0
fi
exec "$program"
