#!/bin/sh
# The names of the calculator sheets, one a line, as `roadcalc --help` lists
# them: what runs something once per sheet takes them from here, so that a
# new sheet is never left out.   sheet_names.sh ROADCALC
set -eu
names=$("$1" --help | tr -d '\r' | sed -n '/^sheets:$/,/^$/s/^  \([^ ][^ ]*\)  .*/\1/p')
if [ -z "$names" ]; then
    echo "sheet_names.sh: $1 --help lists no sheet" >&2
    exit 1
fi
printf '%s\n' "$names"
