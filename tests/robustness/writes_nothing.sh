#!/bin/sh
# Runs the real program through a scripted session under strace and fails on
# any file it opens for writing or creates, renames or removes, and on any
# network connection.
#   writes_nothing.sh ROADWORKS SESSION_DRIVER WORKDIR
# Exit status 77 (skipped) where strace is not installed.
set -u
roadworks=$1
driver=$2
work=$3

if ! command -v strace >/dev/null 2>&1; then
    echo "writes_nothing: strace is not installed; skipped"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work"
# The home directory does not exist, so a write there cannot succeed and
# shows in the trace as an attempt. The runtime directory does, with the
# owner-only permissions a desktop session gives it; anything made in it shows
# as a creating open.
home=$work/home
runtime=$work/runtime
mkdir -m 0700 "$runtime"
trace=$work/trace

# Only what a desktop session passes on: no display (offscreen), no D-Bus
# session bus, no proxy settings. ASAN_OPTIONS for the sanitizer build.
env -i PATH=/usr/bin:/bin HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
    LANG=C.UTF-8 LC_ALL=C.UTF-8 ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
    strace -f -qq -o "$trace" -e trace=%file,%network -E LD_PRELOAD="$driver" "$roadworks" \
    >"$work/output" 2>&1
status=$?
grep -v 'This plugin does not support' "$work/output"
if [ "$status" -ne 0 ] || ! grep -q '^session: .* calculations' "$work/output"; then
    echo "writes_nothing: FAILED: the session did not run to its end (exit status $status)"
    exit 1
fi

# The path of each traced call, the first quoted argument.
path_of() { sed -n 's/^[^"]*"\([^"]*\)".*/\1/p'; }

# Writable opens of the program's own: never. /dev/null and /dev/shm hold
# nothing after the process; fontconfig's cache under the (missing) home is
# the library's, not the program's, and is only reported.
writes=$(grep -E '^[0-9]+ +(open|openat|openat2|creat)\(' "$trace" |
    grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|^[0-9]+ +creat\(')
changing='mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|rmdir|link|linkat|symlink|symlinkat|truncate'
changing="$changing|chmod|fchmodat|chown|lchown|fchownat|utime|utimes|utimensat|mknod|mknodat"
changes=$(grep -E "^[0-9]+ +($changing)\(" "$trace")
fontconfig=$(printf '%s\n%s\n' "$writes" "$changes" | grep -E "\"$home/(\.cache/)?fontconfig" || true)
# QStandardPaths makes sure the runtime directory exists, as it does in
# every Qt program; it does exist, and the call changes nothing.
qtruntime=$(printf '%s\n' "$changes" | grep -F "mkdir(\"$runtime\", 0700) = -1 EEXIST" || true)
findings=$(printf '%s\n%s\n' "$writes" "$changes" | grep -v '^$' |
    grep -vE '"/dev/null"|"/dev/shm/' | grep -vE "\"$home/(\.cache/)?fontconfig" |
    grep -vF "mkdir(\"$runtime\", 0700) = -1 EEXIST" || true)

# Connections: none at all with the offscreen platform, but glibc's look-up of
# the user database asks the name service cache daemon on its local socket.
connects=$(grep -E '^[0-9]+ +connect\(' "$trace")
nscd=$(printf '%s\n' "$connects" | grep -E 'AF_UNIX.*"/(var/)?run/nscd/socket"' || true)
network=$(printf '%s\n' "$connects" | grep -v '^$' | grep -vE 'AF_UNIX.*"/(var/)?run/nscd/socket"' || true)

count() { printf '%s\n' "$1" | grep -c . ; }
echo "writes_nothing: $(wc -l <"$trace") file and network calls traced;" \
    "$(grep -cE '^[0-9]+ +(open|openat|openat2)\(' "$trace") opens, $(count "$writes") of them writable;" \
    "$(count "$connects") connect calls ($(count "$nscd") to the name service cache)"
[ -n "$qtruntime" ] && echo "writes_nothing: Qt made sure the runtime directory exists ($(count "$qtruntime") mkdir, EEXIST)"
[ -n "$fontconfig" ] && echo "writes_nothing: fontconfig's own cache writes (not the program's):" &&
    printf '%s\n' "$fontconfig" | path_of | sort -u | sed 's/^/  /'

failed=0
if [ -n "$findings" ]; then
    echo "writes_nothing: FAILED: the program writes to the file system:"
    printf '%s\n' "$findings" | sed 's/^/  /'
    failed=1
fi
if [ -n "$network" ]; then
    echo "writes_nothing: FAILED: the program connects:"
    printf '%s\n' "$network" | sed 's/^/  /'
    failed=1
fi
exit $failed
