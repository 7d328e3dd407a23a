#!/bin/sh
# Builds the benchmarks and runs every figure against its baseline, one line
# each: ./scripts/bench.sh (--quick: fewer turns, smaller files). Not a test,
# not run in CI; the ratios hold for the machine they were measured on.
# BENCH_BUILD_DIR chooses the build directory (default build/bench).
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

missing=""
for package in libbenchmark-dev python3 xvfb; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo=sudo; fi
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

build="${BENCH_BUILD_DIR:-build/bench}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DROADWORKS_BENCH=ON >/dev/null
cmake --build "$build" --target roadworks roadcalc bare_window every_window roadworks_probe numbers_bench \
    calculate_bench tick_bench floor make_rows
exec /usr/bin/python3 bench/run.py "$build" "$@"
