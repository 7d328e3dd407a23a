#!/bin/sh
# The installer under Wine: a silent install into a folder of our choosing,
# the installed program started from there (with its own libraries only), a
# silent uninstall, and nothing of it left behind.  scripts/windows/installer.sh
set -eu
cd "$(dirname "$0")/../.."
build=$(pwd)/build/windows
here=$(pwd)/scripts/windows
. "$here/wine-env.sh"
unset WINEPATH
setup=$(ls "$build"/roadworks-*-win64-setup.exe)
folder="$WINEPREFIX/drive_c/roadworks-test"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/工程量计算"
fail() {
    echo "windows: FAILED: $*"
    exit 1
}

# The files of the Windows disk; the temporary folder aside, where the
# uninstaller runs a copy of itself that Windows removes later.
files() {
    (cd "$WINEPREFIX/drive_c" && find . -type f | grep -v '^\./users/[^/]*/Temp/' | sort)
}
rm -rf "$folder"
files >"$build/files-before"
# NSIS installers are 32-bit programs: Debian's wine runs them with wine32.
wine "$setup" /S '/D=C:\roadworks-test'
wineserver -w
files | comm -13 "$build/files-before" - | grep -v -e '^\./roadworks-test/' \
    -e '^\./ProgramData/Microsoft/Windows/Start Menu/Programs/工程量计算/' >"$build/files-elsewhere" || true
[ ! -s "$build/files-elsewhere" ] || fail "the installer wrote outside its folder: $(head -5 "$build/files-elsewhere")"
for file in roadworks.exe roadcalc.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll translations/qtbase_zh_CN.qm licenses/SOURCE-OFFER.txt Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "the installer did not put $file in its folder"
done
[ -f "$menu/工程量计算.lnk" ] || fail "the installer made no Start-menu entry 工程量计算"
printf '%s\n' "windows: the installer put the program in C:\\roadworks-test and 工程量计算 in the Start menu, nothing elsewhere"

# The installed program, as the Start-menu entry starts it: it must come up
# and stay up, its main window 工程量计算 on the screen.
/usr/lib/wine/wine64 'C:\roadworks-test\roadworks.exe' &
program=$!
shown=no
for _ in $(seq 1 60); do
    sleep 1
    kill -0 "$program" 2>/dev/null || break
    if xwininfo -root -tree 2>/dev/null | grep -q '"工程量计算"'; then
        shown=yes
        break
    fi
done
kill -0 "$program" 2>/dev/null || fail "the installed roadworks.exe ended by itself"
kill "$program"
wait "$program" 2>/dev/null || true
[ "$shown" = yes ] || fail "the installed roadworks.exe showed no window 工程量计算"
echo "windows: the installed roadworks.exe shows its main window 工程量计算"
[ "$(/usr/lib/wine/wine64 'C:\roadworks-test\roadcalc.exe' cjsl cdmj=１０００ | grep -c .)" -gt 20 ] ||
    fail "the installed roadcalc.exe gives no results"

wine 'C:\roadworks-test\Uninstall.exe' /S
wineserver -w
[ ! -e "$folder" ] || fail "the uninstaller left $(cd "$folder" && find . | head -5)"
files | cmp -s "$build/files-before" - || fail "the uninstaller left files behind"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
if grep -qi 'roadworks' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg"; then
    fail "the uninstaller left registry keys: $(grep -i 'roadworks' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | head -3)"
fi
echo "windows: the uninstaller removed the folder, the Start-menu entry and its registry keys"
