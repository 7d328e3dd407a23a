#!/bin/sh
# Builds everything and runs every test: ./scripts/test.sh
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh --test
# Line tables are all the debug information a failing test's backtrace
# needs; the full -g costs a fifth more compile time.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    >/dev/null
cmake --build build/test
cd build/test
ctest --output-on-failure -j "$(nproc)" --timeout 600
