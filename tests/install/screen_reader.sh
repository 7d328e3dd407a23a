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
command -v xvfb-run >/dev/null || skip "xvfb-run (xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session (dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || [ -x /usr/lib/at-spi2-core/at-spi-bus-launcher ] || skip "at-spi2-core"
[ -x "$python" ] && "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    skip "python3-gi with gir1.2-atspi-2.0"

# xvfb-run -a takes the first free display from 99 on, and two started at
# once take the same; each run looks from a number of its own.
exec xvfb-run -a -n $((100 + $$ % 400)) -s "-screen 0 1600x1200x24" dbus-run-session -- "$python" "$(dirname "$0")/screen_reader.py" "$@"
