#!/bin/sh
# Checks that every C++ source is in the house style of .clang-format, with
# Debian's clang-format 14 (the set-up command installs it):
#   ./scripts/check-format.sh          report the files that differ, fail if any
#   ./scripts/check-format.sh --fix    rewrite them in the house style
set -eu
cd "$(dirname "$0")/.."

format=clang-format-14
if ! command -v "$format" >/dev/null; then
    echo "check-format: $format is not installed; ./scripts/setup.sh installs it" >&2
    exit 2
fi

# Our sources, not what a build wrote: build folders and hidden ones are left out.
files=$(find . \( -path './build*' -o -path '*/.*' \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)

if [ "${1:-}" = "--fix" ]; then
    # shellcheck disable=SC2086 # one file name a word: ours have no blanks
    "$format" -i $files
    exit 0
fi

bad=""
for file in $files; do
    "$format" --dry-run --Werror "$file" 2>/dev/null || bad="$bad $file"
done
if [ -n "$bad" ]; then
    echo "check-format: not in the house style (./scripts/check-format.sh --fix rewrites them):" >&2
    for file in $bad; do
        echo "  $file" >&2
    done
    exit 1
fi
echo "check-format: $(echo "$files" | wc -l) files in the house style"
