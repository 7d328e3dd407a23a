#!/bin/sh
# Builds everything and runs every test: ./scripts/test.sh
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh --test
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test
cd build/test
ctest --output-on-failure -j "$(nproc)" --timeout 600
