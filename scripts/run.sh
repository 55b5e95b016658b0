#!/usr/bin/env bash
# Sets up, builds and starts the program against the machine simulator, so that it can be tried
# without any hardware: click Connect and the display mirror moves.
# For a real machine, build the optimised program and start it on its own (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the window and the simulator need; the test servers and the Windows cross-build are
# installed by scripts/test.sh.
scripts/setup.sh demo

# What the demo needs, and nothing more, unoptimised in a folder of its own: the window program and
# the simulator (the headless logger and the fill report are not needed to try the window), so the
# first window comes in well under a minute even with one build job. The optimised program, the
# tests and the benchmarks are built in build/ by scripts/test.sh.
mkdir -p build-demo
log="$PWD/build-demo/build.log"
if [ ! -f build-demo/build.ninja ]; then
    echo "run: building the window and the simulator in build-demo/ (about a minute the first time; output in $log)"
else
    echo "run: bringing build-demo/ up to date (output in $log)"
fi
if ! cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=None -DBRIMORA_BUILD_TESTS=OFF >"$log" 2>&1; then
    cat "$log" >&2
    echo "run: the build could not be configured (above, and in $log)" >&2
    exit 1
fi
# Ninja shows its progress on one line in a terminal; elsewhere its lines go to the log.
if [ -t 1 ]; then
    cmake --build build-demo --target brimora-datalogger-window brimora-sim 2>&1 | tee -a "$log"
else
    if ! cmake --build build-demo --target brimora-datalogger-window brimora-sim >>"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "run: the build failed (above, and in $log)" >&2
        exit 1
    fi
fi

demo="$PWD/build-demo/demo"
mkdir -p "$demo"
link="$demo/brimora-machine"

build-demo/sim/brimora-sim --link "$link" --jitter 2 --overshoot 10 --spread 4 2>"$demo/simulator.log" >"$demo/simulator.device" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT INT TERM
for _ in $(seq 50); do [ -L "$link" ] && break; sleep 0.1; done
[ -L "$link" ] || { echo "run: the simulator did not start; see $demo/simulator.log" >&2; exit 1; }

# The program keeps its settings in its working directory; the demo gets its own, set up once.
if [ ! -e "$demo/Settings.ini" ]; then
    printf '[Settings]\r\nInterfacePort=%s\r\nFontSize=20\r\nSaveEveryXMs=100\r\n' "$link" > "$demo/Settings.ini"
fi

echo "run: simulated machine on $(cat "$demo/simulator.device") (link $link)"
echo "run: press Connect; the machine checks itself first: press Set to finish it, then Menu and Set"
echo "     to fill. Close the window to end the demo."
status=0
(cd "$demo" && "$OLDPWD/build-demo/app/brimora-datalogger-window") || status=$?
echo "run: the demo's CSV logs, fills files and Settings.ini are in $demo"
echo "run: the simulator's key log is $demo/simulator.log"
exit "$status"
