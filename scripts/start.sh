#!/bin/sh
# Builds the program and starts it: ./scripts/start.sh
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh --run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release --target roadworks roadcalc
exec build/release/app/roadworks "$@"
