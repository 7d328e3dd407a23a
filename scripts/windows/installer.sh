#!/bin/sh
# The installer under Wine: a silent install into a folder of our choosing,
# the program started through its Start-menu entry (with its own libraries
# only), a silent uninstall, and nothing of it left behind, on the disk or in
# the registry; then the same for the user alone, without the administrator,
# into the user's own folders.  scripts/windows/installer.sh
set -eu
cd "$(dirname "$0")/../.."
build=$(pwd)/build/windows
here=$(pwd)/scripts/windows
. "$here/wine-env.sh"
unset WINEPATH
setup=$(ls "$build"/roadworks-*-win64-setup.exe)
folder="$WINEPREFIX/drive_c/roadworks-test"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/工程量计算"
# Whatever fails, no program of the prefix stays behind.
trap 'wineserver -k 2>/dev/null || true' EXIT
fail() {
    printf '%s\n' "windows: FAILED: $*"
    exit 1
}

# The files and folders of the Windows disk; the temporary folder aside,
# where the uninstaller runs a copy of itself that Windows removes later.
files() {
    (cd "$WINEPREFIX/drive_c" && find . | grep -v '^\./users/[^/]*/Temp/' | sort)
}
# The whole registry, machine and user, one line for each value (and one for
# each key without values) with its key in front. Left out: the times Wine
# stamps on each key, the keys of the devices, which Wine writes anew for
# each session (display adapters, monitors, input devices, network cards),
# the fonts Wine lists for each half of Windows the first time a program of
# that half starts (the installer is the first 32-bit one), and the font
# settings Wine writes for the code page of each program it starts (our
# programs' is UTF-8, the installer's the locale's), and the code pages Wine
# writes for the Unix locale each program starts in (a Windows keeps its own).
registry() {
    wineserver -w
    for hive in system.reg user.reg; do
        awk -v hive="$hive" '
            /^\[/ {
                key = $0
                sub(/\] [0-9]+$/, "]", key)
                skip = key ~ /^\[(System\\\\CurrentControlSet\\\\(Control\\\\(Class|DeviceClasses)|Enum)|Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\NetworkCards|Software\\\\(Wow6432Node\\\\)?Microsoft\\\\Windows( NT)?\\\\CurrentVersion\\\\Fonts)(\\\\|\])/ ||
                    key ~ /^\[(System\\\\CurrentControlSet\\\\Hardware Profiles\\\\Current\\\\Software|Software\\\\Wine)\\\\Fonts\]$/ ||
                    key ~ /^\[System\\\\CurrentControlSet\\\\Control\\\\Nls\\\\Codepage\]$/
                if (!skip) print hive " " key
                next
            }
            /^#time=/ || skip || $0 == "" { next }
            { print hive " " key " " $0 }
        ' "$WINEPREFIX/$hive"
    done
}
# A value of the registry, through reg export (UTF-16, which keeps the
# Chinese of a path that reg query turns into question marks): the default
# value of KEY, or NAME's.
reg_value() {
    wine reg export "$1" "$build/value.reg" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$build/value.reg" | tr -d '\r' |
        sed -n "s/^$(printf '%s' "${2:-@}" | sed 's/^[^@].*/"&"/')=\"\(.*\)\"$/\1/p" | sed 's/\\\(.\)/\1/g'
    rm -f "$build/value.reg"
}
# The Unix path of a file of the Windows disk C:.
unix_path() {
    printf '%s\n' "$WINEPREFIX/drive_c/$(printf '%s' "$1" | sed 's/^[Cc]:\\//' | tr '\\' /)"
}
# The file type of a job under ROOT (HKLM or HKCU): .rwjob is roadworks.job,
# whose icon is the job icon of the installed folder.
job_type_of() {
    [ "$(reg_value "$1\\Software\\Classes\\.rwjob")" = roadworks.job ] || fail "the installer did not register .rwjob in $1"
    icon=$(reg_value "$1\\Software\\Classes\\roadworks.job\\DefaultIcon")
    [ "$icon" = "$2\\job.ico" ] && [ -f "$(unix_path "$icon")" ] ||
        fail "the icon of roadworks.job in $1 is '$icon', not an installed $2\\job.ico"
    printf '%s\n' "windows: .rwjob files have their own icon, $icon"
}
# The user's folders as Windows names them. The user's Programs folder, where
# a program for the user alone goes, is made by Windows for the first such
# program and stays; here it is made before the first look at the disk.
localappdata=$(wine cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
appdata=$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')
mkdir -p "$(unix_path "$localappdata\\Programs")"
# So are two keys of the user's that a new Wine prefix lacks until a program
# makes them: the root of the user's file types, HKCU\Software\Classes,
# which Windows always has, and the user's list of installed apps, which
# Windows 10 and 11 have from the first sign-in on (OneDrive installs for the
# user alone).
for key in 'HKCU\Software\Classes' 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
    wine reg add "$key" /f >/dev/null 2>&1
done
rm -rf "$folder"
# A start of Windows first, as after the uninstall below, so that a run
# before this one leaves no rename pending in the registry.
wine wineboot -r
files >"$build/files-before"
registry >"$build/registry-before"
# NSIS installers are 32-bit programs: Debian's wine runs them with wine32.
wine "$setup" /S '/D=C:\roadworks-test'
wineserver -w
files | comm -13 "$build/files-before" - | grep -v -e '^\./roadworks-test\(/\|$\)' \
    -e '^\./ProgramData/Microsoft/Windows/Start Menu/Programs/工程量计算\(/\|$\)' >"$build/files-elsewhere" || true
[ ! -s "$build/files-elsewhere" ] || fail "the installer wrote outside its folder: $(head -5 "$build/files-elsewhere")"
for file in roadworks.exe roadcalc.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll translations/qtbase_zh_CN.qm licenses/SOURCE-OFFER.txt LICENSE.txt \
    licenses/mingw/gcc-mingw-w64-x86-64-posix-runtime-copyright.txt licenses/mingw/mingw-w64-x86-64-dev-copyright.txt Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "the installer did not put $file in its folder"
done
[ -f "$menu/工程量计算.lnk" ] || fail "the installer made no Start-menu entry 工程量计算"
# Its entry in the list of apps, in the 64-bit view of the registry as a
# 64-bit program's, with its size.
apps='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\roadworks'
size=$(wine reg query "$apps" /v EstimatedSize /reg:64 2>/dev/null | tr -d '\r' | awk '/REG_DWORD/ { print $NF }')
[ -n "$size" ] && [ $((size)) -gt 10000 ] || fail "the installer gave no installed size in the 64-bit view ($size)"
! wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\roadworks' /reg:32 >/dev/null 2>&1 ||
    fail "the installer wrote its entry into the 32-bit view of the registry"
echo "windows: the installer's entry in the list of apps is in the 64-bit view of the registry, with its size ($((size)) KiB)"
job_type_of HKLM 'C:\roadworks-test'
printf '%s\n' "windows: the installer put the program in C:\\roadworks-test and 工程量计算 in the Start menu, nothing elsewhere"

# The program, as the user starts it: through its Start-menu entry. It must
# come up from the installed folder and stay up, its main window 工程量计算 on
# the screen. (There is no desktop shortcut: the check above finds none.)
# The processes of the installed roadworks.exe in this Wine prefix (others
# may run the same test in theirs), installed as $program_path.
program_path='C:\roadworks-test\roadworks.exe'
installed() {
    # (awk -v would read the backslashes of the path as escapes.)
    for pid in $(ps -eo pid=,args= | exe=$program_path awk '{
            path = $2
            gsub(/\\\.\\/, "\\", path)
            if (tolower(path) == tolower(ENVIRON["exe"])) print $1
        }'); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            echo "$pid"
        fi
    done
}
# Runs a Wine program under the locale of the Windows $windows_locale, if
# one is set (LC_ALL, so for this program alone).
windows_locale=
in_windows_locale() {
    if [ -n "$windows_locale" ]; then LC_ALL=$windows_locale "$@"; else "$@"; fi
}
# The Start-menu entry 工程量计算 of the folder MENU starts $program_path.
start_from_menu() {
    [ -z "$(installed)" ] || fail "an installed roadworks.exe runs already"
    # In the background: where the entry names no program, start waits on its
    # message box.
    in_windows_locale /usr/lib/wine/wine64 start /unix "$1/工程量计算.lnk" &
    starter=$!
    program=
    shown=no
    for _ in $(seq 1 60); do
        sleep 1
        program=$(installed)
        if [ -n "$program" ] && xwininfo -root -tree 2>/dev/null | grep -q '"工程量计算"'; then
            shown=yes
            break
        fi
    done
    [ -n "$program" ] || fail "the Start-menu entry 工程量计算 started no $program_path"
    wait "$starter" || fail "the Start-menu entry 工程量计算 did not start"
    [ "$shown" = yes ] || fail "the installed roadworks.exe showed no window 工程量计算"
    sleep 2
    [ "$(installed)" = "$program" ] || fail "the installed roadworks.exe ended by itself"
    kill "$program"
    wineserver -w
    printf '%s\n' "windows: the Start-menu entry 工程量计算 starts $program_path, which shows its main window 工程量计算"
}
start_from_menu "$menu"
# A job file, as the user opens it: a double-click, which is Windows'
# "open" of its type. The program comes up with the job in its job window,
# titled with the job's name.
job="$build/双击 工程.rwjob"
printf '{"format": "roadworks-job", "version": 1, "job": {"name": "双击测试"}, "sections": []}\n' >"$job"
[ "$(wine reg query 'HKLM\Software\Classes\.rwjob' /ve 2>/dev/null | tr -d '\r' | awk '/REG_SZ/ { print $NF }')" = roadworks.job ] ||
    fail "the installer did not register .rwjob"
/usr/lib/wine/wine64 start /unix "$job" &
starter=$!
program=
for _ in $(seq 1 60); do
    sleep 1
    program=$(installed)
    if [ -n "$program" ] && xwininfo -root -tree 2>/dev/null | grep -q '"工程 - 双击测试"'; then
        break
    fi
    program=
done
wait "$starter" || true
[ -n "$program" ] || fail "a double-click on a .rwjob did not open it in the installed roadworks.exe"
kill "$program"
wineserver -w
# What the program kept of the user's (its recent files, a recovery job) is
# the user's, in the user's own folder: an uninstaller leaves it, and the
# test takes away what the run made of it before comparing (the window tests
# may have made the folder before).
forget_user_data() {
    files | grep '^\./users/[^/]*/AppData/Roaming/roadworks\(/\|$\)' | comm -13 "$build/files-before" - | sort -r |
        while IFS= read -r made; do
            rm -rf "$WINEPREFIX/drive_c/$made"
        done
}
forget_user_data
echo "windows: a double-click on a .rwjob opens it in the installed roadworks.exe, its job window titled 工程 - 双击测试"
[ "$(/usr/lib/wine/wine64 'C:\roadworks-test\roadcalc.exe' cjsl cdmj=１０００ | grep -c .)" -gt 20 ] ||
    fail "the installed roadcalc.exe gives no results"

wine 'C:\roadworks-test\Uninstall.exe' /S
wineserver -w
[ ! -e "$folder" ] || fail "the uninstaller left $(cd "$folder" && find . | head -5)"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
files | diff "$build/files-before" - >"$build/files-left" || fail "the uninstaller left files behind: $(head -5 "$build/files-left")"
# The next start of Windows, which removes the uninstaller's copy of itself
# and the registry's note to do so.
wine wineboot -r
registry | diff "$build/registry-before" - >"$build/registry-left" ||
    fail "the uninstaller left the registry changed: $(head -10 "$build/registry-left")"
echo "windows: the uninstaller removed the folder, the Start-menu entry and its registry keys: the disk and the registry are as before"

# For the user alone (/CurrentUser; a user who is no administrator gets it
# without asking): into the user's Programs folder, the Start-menu entry in
# the user's Start menu, the keys in HKCU, nothing in HKLM; it starts through
# its entry and leaves nothing behind either. On a Windows in Chinese, as
# the estimators' are: Wine writes the paths of a shortcut in the ANSI code
# page too, and starts it by those, so a shortcut to the folder 工程量计算 made
# under an English locale names ????? and starts nothing. The locale is
# for Wine alone.
windows_locale=zh_CN.UTF-8
in_windows_locale wine "$setup" /CurrentUser /S
wineserver -w
user_folder="$localappdata\\Programs\\工程量计算"
user_menu="$(unix_path "$appdata")/Microsoft/Windows/Start Menu/Programs/工程量计算"
relative() {
    printf '%s\n' "$1" | sed "s|^$WINEPREFIX/drive_c/|./|"
}
files | comm -13 "$build/files-before" - | grep -v -e "^$(relative "$(unix_path "$user_folder")")\\(/\\|\$\\)" \
    -e "^$(relative "$user_menu")\\(/\\|\$\\)" >"$build/files-elsewhere" || true
[ ! -s "$build/files-elsewhere" ] || fail "the installer for the user alone wrote outside the user's folders: $(head -5 "$build/files-elsewhere")"
[ -f "$(unix_path "$user_folder")/roadworks.exe" ] || fail "the installer for the user alone put no roadworks.exe in $user_folder"
[ -f "$user_menu/工程量计算.lnk" ] || fail "the installer for the user alone made no entry 工程量计算 in the user's Start menu"
[ "$(reg_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\roadworks' UninstallString)" = "\"$user_folder\\Uninstall.exe\"" ] ||
    fail "the installer for the user alone made no entry in the user's list of apps (HKCU)"
! wine reg query "$apps" /reg:64 >/dev/null 2>&1 && ! wine reg query "$apps" /reg:32 >/dev/null 2>&1 ||
    fail "the installer for the user alone wrote into HKLM"
job_type_of HKCU "$user_folder"
printf '%s\n' "windows: the installer for the user alone put the program in $user_folder, its entries in HKCU and the user's Start menu"
program_path="$user_folder\\roadworks.exe"
start_from_menu "$user_menu"
forget_user_data
in_windows_locale wine "$user_folder\\Uninstall.exe" /S
wineserver -w
files | diff "$build/files-before" - >"$build/files-left" ||
    fail "the uninstaller for the user alone left files behind: $(head -5 "$build/files-left")"
wine wineboot -r
registry | diff "$build/registry-before" - >"$build/registry-left" ||
    fail "the uninstaller for the user alone left the registry changed: $(head -10 "$build/registry-left")"
echo "windows: the uninstaller for the user alone removed all of it: the disk and the registry are as before"
