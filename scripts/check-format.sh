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

# A Markdown code fence left open turns the rest of its page into code. A
# fence opens with three backticks or more and closes only on a line of
# backticks alone, as CommonMark reads it: "``` text" closes nothing.
open_fences=$(find . \( -path './build*' -o -path '*/.*' \) -prune -o -type f -name '*.md' -print | sort |
    while read -r page; do
        awk -v page="$page" '
            /^(   |  | )?```/ {
                if (!open) { open = 1; line = NR }
                else if ($0 ~ /^(   |  | )?````*[ \t]*$/) open = 0
            }
            END { if (open) print page ": the code fence of line " line " is never closed" }
        ' "$page"
    done)
if [ -n "$open_fences" ]; then
    echo "check-format: $open_fences" >&2
    exit 1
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
