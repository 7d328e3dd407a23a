#!/bin/sh
# Pictures of the Windows build as a Chinese Windows user sees it, for
# docs/screenshots/windows:  scripts/windows/screenshots.sh [DIR]
# After ./scripts/windows.sh --test, which builds the screenshot tools. They
# run on Wine's virtual desktop (explorer /desktop=…), which frames every
# window as Windows does, in the zh_CN locale, in a prefix of their own with
# Wine's own fonts (the title bar's buttons are drawn in Marlett); each
# picture shows its window, or its window and the box or menu of the scene,
# and nothing else.
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
out=$(realpath -m "${1:-docs/screenshots/windows}")
build=$root/build/windows
./scripts/setup.sh --test fonts-wine
qt=$(./scripts/windows/qt.sh)
export ROADWORKS_WINEPREFIX="$build/screenshots-wine"
here=$root/scripts/windows
. "$here/wine-env.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
    wineserver -w
fi
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

winpath() {
    printf 'Z:%s' "$1" | tr / '\\'
}
mkdir -p "$out"
shots=$(mktemp -d)
for tool in screenshots results_screenshots; do
    LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 QT_QPA_FONTDIR= xvfb-run -a -s '-screen 0 1920x1200x24' \
        "$here/wine.sh" "$qt/bin" explorer /desktop=shots,1600x1200 "$(winpath "$build/$tool.exe")" \
        "$(winpath "$shots")" 2>/dev/null
done
# The PDF's page is a picture as the Linux tool makes it; here only the windows.
rm -f "$shots"/*.pdf
cp "$shots"/*.png "$out"/
rm -r "$shots"
ls "$out"
