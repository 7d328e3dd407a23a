#!/bin/sh
# The Windows tests under Wine, on a display of Xvfb's:
#   scripts/windows/test.sh QT     (./scripts/windows.sh --test runs it)
# QT is the cross-built Qt. In build/windows, already built with its tests:
# ctest (GoogleTest suites, window tests offscreen and a few on the windows
# platform), roadcalc.exe against the Linux roadcalc byte for byte, what the
# packages carry (licences, notices, source, version information, icons), and
# the installer: a silent install, for every user and for the user alone, the
# program started through its Start-menu entry, an uninstall that leaves the
# disk and the registry as they were.
# Last, that no Wine run touched the Linux desktop's menus in $HOME.
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
qt=$1
build=$root/build/windows
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export ROADWORKS_WINEPREFIX="$build/wine"
here=$root/scripts/windows
. "$here/wine-env.sh"
wine_run() {
    "$root/scripts/windows/wine.sh" "$qt/bin" "$@"
}
trap 'wineserver -k 2>/dev/null || true' EXIT
step() {
    echo "windows: $*"
}

# Where Wine's menu builder would put the prefix's Start menu and file types
# on the user's Linux desktop: menu entries and their folders, icons, MIME
# types. The whole run leaves them as they were.
desktop_of_home() {
    data=${XDG_DATA_HOME:-$HOME/.local/share}
    for folder in "$data/applications" "$data/desktop-directories" "$data/icons" "$data/mime" \
        "${XDG_CONFIG_HOME:-$HOME/.config}/menus"; do
        if [ -d "$folder" ]; then find "$folder" -printf '%p %s %T@\n'; fi
    done | sort
}
desktop_of_home >"$build/home-before"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    step "making the Wine prefix $WINEPREFIX"
    # Through Debian's wine, whose 32-bit loader also fills the 32-bit half
    # that the installer needs.
    # Once in many runs on a loaded machine the first start finds none of
    # Wine's own libraries ("could not load kernel32.dll") and leaves an
    # empty prefix; it is made again once.
    if ! wine wineboot -i >/dev/null 2>&1; then
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
        step "making the Wine prefix again"
        wine wineboot -i >/dev/null 2>&1
    fi
    wineserver -w
fi

step "ctest under Wine (-j$jobs)"
# Under a loaded machine Wine now and then fails to start a test's process at
# all (no output, a few hundredths of a second), or stalls in starting it for
# minutes before the test runs in a second; such a test runs once more, alone,
# and is named. The longest test takes under a minute on two cores, so the
# first round stops a test at 150 s. A test that fails again fails the run.
if ! (cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 150); then
    step "ctest under Wine: the failed tests once more, one at a time"
    (cd "$build" && ctest --rerun-failed --output-on-failure --timeout 600)
fi

"$root/scripts/windows/roadcalc.sh" "$qt"
"$root/scripts/windows/packages.sh" "$qt"
"$root/scripts/windows/installer.sh"

wineserver -w
if ! desktop_of_home | diff "$build/home-before" - >"$build/home-changed"; then
    echo "windows: FAILED: the Wine runs changed the desktop in $HOME:"
    head -20 "$build/home-changed"
    exit 1
fi
step "the Wine runs left the menus, icons and MIME types in $HOME as they were"
