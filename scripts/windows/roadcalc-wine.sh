#!/bin/sh
# roadcalc.exe under Wine, as the comparison with the Linux roadcalc runs it:
#   scripts/windows/roadcalc-wine.sh DLLDIR ROADCALC.exe [ARG]...
#
# Once in many runs on a loaded machine Wine itself breaks a run: the
# connection to the wineserver drops ("wine client error:0: recvmsg:
# Connection reset by peer") and the program stops half-way. That is Wine's
# fault, not the program's, and no Windows shows it; such a run is made again,
# up to twice, from the same standard input and with the job file it was given
# as it was before. Every other run, whatever its output or exit status, is
# passed on as it is.
set -u
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Standard input is read only for "--csv -": kept, to be given again.
input=/dev/null
for arg in "$@"; do
    if [ "$arg" = - ]; then
        input=$scratch/stdin
        cat >"$input"
    fi
done
# The job file named after --job, kept as it was (or its absence).
job=""
previous=""
for arg in "$@"; do
    if [ "$previous" = --job ]; then job=$arg; fi
    previous=$arg
done
if [ -n "$job" ] && [ -f "$job" ]; then cp -p "$job" "$scratch/job"; fi

# Both streams into one file when they go to one place, so that their lines
# stay in the order the program wrote them.
together=no
if [ /proc/self/fd/1 -ef /proc/self/fd/2 ]; then together=yes; fi

attempt=1
while :; do
    status=0
    if [ "$together" = yes ]; then
        "$here/wine.sh" "$@" <"$input" >"$scratch/err" 2>&1 || status=$?
        : >"$scratch/out"
    else
        "$here/wine.sh" "$@" <"$input" >"$scratch/out" 2>"$scratch/err" || status=$?
    fi
    if ! grep -q '^wine client error:' "$scratch/err" || [ "$attempt" -ge 3 ]; then
        break
    fi
    echo "roadcalc-wine: Wine broke the run (attempt $attempt), made again: $*" >>"${ROADCALC_WINE_LOG:-/dev/null}"
    if [ -n "$job" ]; then
        if [ -f "$scratch/job" ]; then cp -p "$scratch/job" "$job"; else rm -f "$job"; fi
    fi
    attempt=$((attempt + 1))
done
cat "$scratch/out"
if [ "$together" = yes ]; then cat "$scratch/err"; else cat "$scratch/err" >&2; fi
exit "$status"
