#!/bin/sh
# Runs screen_reader.py in an X server and a D-Bus session of its own:
#   screen_reader.sh ROADWORKS ROADCALC
# Exits 77 (skipped) where the tools for it are not installed.
set -eu

# Debian's python, which has the GObject bindings, whatever python comes first.
python=/usr/bin/python3
skip() {
    echo "skipped: $1 not installed"
    exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb (xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session (dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || [ -x /usr/lib/at-spi2-core/at-spi-bus-launcher ] || skip "at-spi2-core"
[ -x "$python" ] && "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    skip "python3-gi with gir1.2-atspi-2.0"

# An X server of its own on a display it picks itself (-displayfd): a free
# number found first and taken after, as xvfb-run -a does, may be taken by
# another server started meanwhile, on a machine that runs other X servers.
here=$(dirname "$0")
scratch=$(mktemp -d)
xvfb=""
kept=""
trap 'for server in $xvfb $kept; do kill "$server" 2>/dev/null; done; rm -rf "$scratch"' EXIT

# One run in a new X server and D-Bus session; its output in $scratch/out.
run() {
    rm -f "$scratch/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1200x24 3>"$scratch/display" 2>"$scratch/xvfb.log" &
    xvfb=$!
    tries=0
    until [ -s "$scratch/display" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb" 2>/dev/null; then
            echo "Xvfb did not start:" >&2
            cat "$scratch/xvfb.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    status=0
    DISPLAY=:$(head -n 1 "$scratch/display") dbus-run-session -- "$python" "$here/screen_reader.py" "$@" \
        >"$scratch/out" 2>&1 || status=$?
    # A server the program could not reach stays up until the end, so that
    # the next run's server takes another display.
    if [ "$status" -ne 0 ] && grep -q "could not connect to display" "$scratch/out"; then
        kept="$kept $xvfb"
    else
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    xvfb=""
    cat "$scratch/out"
    return "$status"
}

# Once in many runs on a loaded machine the program found no X server on the
# display the server had just named ("could not connect to display"), while
# the server ran on, and then again on the same display number in a new
# server; that run is made once more, in a new server on another display
# (the first one is kept meanwhile). Any other failure, or a second one,
# fails the test.
if ! run "$@"; then
    grep -q "could not connect to display" "$scratch/out" || exit 1
    echo "screen_reader: the program could not connect to the X server; once more in a new one"
    run "$@"
fi
