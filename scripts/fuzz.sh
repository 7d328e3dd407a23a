#!/bin/sh
# Runs every libFuzzer target, or the ones named, for SECONDS each:
#   ./scripts/fuzz.sh [--jobs N] SECONDS [TARGET...]
# N targets at a time (as many as the cores this runs on, nproc, unless
# given), so that the whole takes SECONDS times ceil(targets / N).
# Each starts from a copy of its committed corpus in a scratch folder, so the
# repository stays as it is. Fails if any target finds a crash, a hang, a leak
# or a broken property; prints executions, coverage and findings per target.
set -eu
cd "$(dirname "$0")/.."

# A target per folder of fuzz/corpus, as fuzz/CMakeLists.txt builds them.
all=$(cd fuzz/corpus && for folder in */; do printf '%s ' "${folder%/}"; done)
all=${all% }
jobs=$(nproc)
if [ "${1:-}" = --jobs ] && [ "${2:-0}" -gt 0 ] 2>/dev/null; then
    jobs=$2
    shift 2
fi
if [ $# -lt 1 ] || ! [ "$1" -gt 0 ] 2>/dev/null; then
    echo "usage: $0 [--jobs N] SECONDS [TARGET...]   targets: $all" >&2
    exit 2
fi
seconds=$1
shift
targets=${*:-$all}
for target in $targets; do
    case " $all " in
    *" $target "*) ;;
    *) echo "$0: no fuzz target '$target'; the targets are: $all" >&2; exit 2 ;;
    esac
done

./scripts/setup.sh --test
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DROADWORKS_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build/fuzz --target fuzzers

scratch=$(mktemp -d "${TMPDIR:-/tmp}/roadworks-fuzz.XXXXXX")
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export UBSAN_OPTIONS

run() {
    mkdir -p "$scratch/$1/corpus" "$scratch/$1/findings"
    cp -R "fuzz/corpus/$1/." "$scratch/$1/corpus/"
    dictionary=fuzz/numbers.dict
    if [ -f "fuzz/$1.dict" ]; then dictionary="fuzz/$1.dict"; fi
    # -timeout: one input that takes seconds is a hang, not a slow run.
    "build/fuzz/fuzz/fuzz_$1" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$scratch/$1/findings/" -dict="$dictionary" "$scratch/$1/corpus" \
        >"$scratch/$1/log" 2>&1 || echo "$?" >"$scratch/$1/status"
}

# N targets at a time: each batch ends together, as every target runs for
# the same SECONDS.
running=0
for target in $targets; do
    run "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait

failed=""
printf '%-9s %12s %8s %8s %8s %7s %9s\n' target executions 'per s' coverage features corpus findings
for target in $targets; do
    log="$scratch/$target/log"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    line=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -n 1)
    coverage=$(echo "$line" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    features=$(echo "$line" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
    corpus=$(find "$scratch/$target/corpus" -type f | wc -l)
    findings=$(find "$scratch/$target/findings" -type f | wc -l)
    if [ -f "$scratch/$target/status" ] && [ "$findings" -eq 0 ]; then
        findings=1 # the target stopped without leaving its input behind
    fi
    printf '%-9s %12s %8s %8s %8s %7s %9s\n' "$target" "${executions:-?}" "${rate:-?}" "${coverage:-?}" \
        "${features:-?}" "$corpus" "$findings"
    [ "$findings" -eq 0 ] || failed="$failed $target"
done

for target in $failed; do
    echo
    echo "== $target (the whole log: $scratch/$target/log)"
    grep -E -A 25 'property failed|ERROR: |runtime error|deadly signal' "$scratch/$target/log" | head -n 60
    for finding in "$scratch/$target/findings"/*; do
        if [ -f "$finding" ]; then echo "reproduce: build/fuzz/fuzz/fuzz_$target $finding"; fi
    done
done
if [ -n "$failed" ]; then
    exit 1
fi
rm -rf "$scratch"
