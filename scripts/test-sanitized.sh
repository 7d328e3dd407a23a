#!/bin/sh
# Builds every test again with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer and runs them: ./scripts/test-sanitized.sh
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh --test

# Exported before the build too: test discovery runs every test binary.
# Qt is not instrumented; what it keeps until the end is still reachable then,
# which LeakSanitizer does not count, so it needs no suppressions.
ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS UBSAN_OPTIONS

cmake -S . -B build/sanitized -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROADWORKS_SANITIZE=ON >/dev/null
cmake --build build/sanitized
cd build/sanitized
ctest --output-on-failure -j "$(nproc)" --timeout 900
