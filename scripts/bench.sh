#!/bin/sh
# Builds the benchmarks and runs every figure against its baseline, one line
# each: ./scripts/bench.sh (--quick: fewer turns, smaller files; --only job:
# that figure alone, see bench/run.py). Not a test,
# not run in CI; the ratios hold for the machine they were measured on.
# BENCH_BUILD_DIR chooses the build directory (default build/bench).
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh --test libbenchmark-dev python3 xvfb

build="${BENCH_BUILD_DIR:-build/bench}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DROADWORKS_BENCH=ON >/dev/null
cmake --build "$build" --target roadworks roadcalc bare_window bare_copy every_window roadworks_probe numbers_bench \
    calculate_bench tick_bench floor make_rows open_job job_sheet_bench job_reader_bench
exec /usr/bin/python3 bench/run.py "$build" "$@"
