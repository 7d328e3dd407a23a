#!/bin/sh
# The Windows tests under Wine, on a display of Xvfb's:
#   scripts/windows/test.sh QT     (./scripts/windows.sh --test runs it)
# QT is the cross-built Qt. In build/windows, already built with its tests:
# ctest (GoogleTest suites, window tests offscreen and a few on the windows
# platform), roadcalc.exe against the Linux roadcalc byte for byte, and the
# installer: a silent install, the installed program started, an uninstall.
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

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    step "making the Wine prefix $WINEPREFIX"
    # Through Debian's wine, whose 32-bit loader also fills the 32-bit half
    # that the installer needs.
    wine wineboot -i >/dev/null 2>&1
    wineserver -w
fi

step "ctest under Wine (-j$jobs)"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600)

"$root/scripts/windows/roadcalc.sh" "$qt"
"$root/scripts/windows/installer.sh"
