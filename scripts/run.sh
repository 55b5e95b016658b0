#!/usr/bin/env bash
# Sets up, builds and starts the program against the machine simulator, so that it can be tried
# without any hardware: click Connect and the display mirror moves.
# For a real machine, build the optimised program and start it on its own (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# What the demo needs, and nothing more, unoptimised in a folder of its own: the window program and
# the simulator (the headless logger and the fill report are not needed to try the window), so the
# first window comes in well under a minute even with one build job. The optimised program, the
# tests and the benchmarks are built in build/ by scripts/test.sh.
cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=None -DBRIMORA_BUILD_TESTS=OFF
cmake --build build-demo --target brimora-datalogger-window brimora-sim

demo="$PWD/build-demo/demo"
mkdir -p "$demo"
link="$demo/brimora-machine"

build-demo/sim/brimora-sim --link "$link" --jitter 2 --overshoot 10 --spread 4 2>"$demo/simulator.log" >"$demo/simulator.device" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT INT TERM
for _ in $(seq 50); do [ -L "$link" ] && break; sleep 0.1; done
[ -L "$link" ] || { echo "the simulator did not start; see $demo/simulator.log" >&2; exit 1; }

# The program keeps its settings in its working directory; the demo gets its own, set up once.
if [ ! -e "$demo/Settings.ini" ]; then
    printf '[Settings]\r\nInterfacePort=%s\r\nFontSize=20\r\nSaveEveryXMs=100\r\n' "$link" > "$demo/Settings.ini"
fi

echo "Simulated machine on $(cat "$demo/simulator.device") (link $link); its key log is $demo/simulator.log"
echo "Logs and settings of this demo go to $demo"
echo "Next: press Connect; the machine checks itself first: press Set to finish it, then Menu and Set"
echo "to fill. Close the window to end the demo."
cd "$demo"
"$OLDPWD/build-demo/app/brimora-datalogger-window"
