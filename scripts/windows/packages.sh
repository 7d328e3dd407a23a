#!/bin/sh
# What the Windows packages carry, read without Wine:
#   scripts/windows/packages.sh QT     (scripts/windows/test.sh runs it)
# QT is the cross-built Qt. In build/windows, packed by cpack: the licence
# page of the installer, in Chinese, naming the sources by the versions
# built; Qt's third-party notices with every copyright line of the
# attributions; the program's source in the zip; the version information of
# the two programs and of the installer; the icons' sizes.
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
qt=$1
build=$root/build/windows
resources() {
    python3 "$root/scripts/windows/resources.py" "$@"
}
fail() {
    printf '%s\n' "windows: FAILED: $*"
    exit 1
}
zip=$(ls "$build"/roadworks-*-win64.zip)
setup=$(ls "$build"/roadworks-*-win64-setup.exe)
version=$(basename "$zip" | sed 's/^roadworks-\(.*\)-win64\.zip$/\1/')
xlsxwriter=$(sed -n 's/^ROADWORKS_XLSXWRITER:PATH=//p' "$build/CMakeCache.txt")
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
folder="$unpacked/roadworks-$version-win64"

# The licence page: the installer shows the notice (UTF-8, for its
# byte-order mark), in Simplified Chinese, the one language of its pages.
script="$build/_CPack_Packages/win64/NSIS/project.nsi"
licence=$(sed -n 's/^ *!insertmacro MUI_PAGE_LICENSE "\(.*\)"/\1/p' "$script")
[ -n "$licence" ] && cmp -s "$licence" "$folder/licenses/SOURCE-OFFER.txt" ||
    fail "the installer's licence page is not the notice the packages carry ($licence)"
[ "$(grep -c 'MUI_LANGUAGE' "$script")" = 1 ] && grep -q '^ *!insertmacro MUI_LANGUAGE "SimpChinese"$' "$script" ||
    fail "the installer's pages are not in Simplified Chinese alone"
[ "$(head -c 3 "$licence" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the licence page has no UTF-8 byte-order mark"
for line in '工程量计算 — 道路工程工程量计算器（Windows 版）' '是市政道路工程的工程量计算程序' \
    'GNU 通用公共许可证第 3 版或更高版本' '（GPL-3.0-or-later）的条款' '程序的完整源代码 roadworks-source.zip 随程序一起提供' \
    "Debian's source package qt6-base, version $(cat "$qt/licenses/debian-source-version")," \
    "Debian's source package libxlsxwriter, version $(cat "$xlsxwriter/licenses/debian-source-version")," \
    'roadworks-source.zip in this folder' 'licenses\qt\THIRD-PARTY-NOTICES.txt'; do
    grep -qF "$line" "$licence" || fail "the licence page lacks: $line"
done
! grep -qi 'example\.' "$licence" || fail "the licence page names an example domain"
echo "windows: the installer's licence page says in Chinese what the program is, its licence GPL-3.0-or-later, and where each source is"

# Qt's notices: every component kept by qt.sh, with each of its copyright
# lines, and nothing of the plugins that are not shipped.
notices="$folder/licenses/qt/THIRD-PARTY-NOTICES.txt"
python3 - "$qt/licenses/attributions" "$notices" <<'CHECK' || fail "Qt's third-party notices are incomplete"
import json, os, sys
notices = open(sys.argv[2], encoding="utf-8").read()
count = 0
for folder in os.listdir(sys.argv[1]):
    with open(os.path.join(sys.argv[1], folder, "qt_attribution.json"), encoding="utf-8") as file:
        entries = json.loads(file.read(), strict=False)
    for entry in entries if isinstance(entries, list) else [entries]:
        count += 1
        copyright = entry["Copyright"]
        for line in copyright if isinstance(copyright, list) else copyright.splitlines():
            if line.strip() and line.strip() not in notices:
                sys.exit(f"windows: {entry['Id']}: no '{line.strip()}'")
print(f"windows: Qt's third-party notices name {count} components, each with its copyright lines")
CHECK
! grep -qi 'libjpeg' "$notices" && ! ls "$folder/licenses/qt" | grep -qi libjpeg ||
    fail "the packages carry libjpeg's notice, whose plugin they do not ship"

# The program's own source, as a zip beside it.
unzip -l "$folder/roadworks-source.zip" | grep -q " roadworks-$version/scripts/windows/qt.sh$" ||
    fail "roadworks-source.zip holds no roadworks-$version/scripts/windows/qt.sh"
echo "windows: the packages carry the program's source, roadworks-source.zip"

# The version information, as Windows' file properties show it.
copyright=$(sed -n 's/^Copyright: */Copyright © /p' "$root/resources/debian/copyright" | head -n 1)
for exe in "$folder/roadworks.exe" "$folder/roadcalc.exe" "$setup"; do
    info=$(resources version "$exe")
    for field in "ProductName=工程量计算" "ProductVersion=$version" "FileVersion=$version" "LegalCopyright=$copyright"; do
        printf '%s\n' "$info" | grep -qxF "$field" || fail "$(basename "$exe") has no $field in its version information"
    done
done
echo "windows: roadworks.exe, roadcalc.exe and the installer carry their version information, $copyright"

# The icons: the program's (in both programs and the installer) and the job
# files', each at the sizes Windows asks for.
for icon in "$build/windows/roadworks.ico" "$folder/job.ico"; do
    [ "$(resources icon-sizes "$icon" | tr '\n' ' ')" = "16 24 32 48 256 " ] ||
        fail "$(basename "$icon") has the sizes $(resources icon-sizes "$icon" | tr '\n' ' '), not 16 24 32 48 256"
done
echo "windows: roadworks.ico and job.ico hold 16, 24, 32, 48 and 256 px images"
