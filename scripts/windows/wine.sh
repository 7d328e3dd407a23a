#!/bin/sh
# Runs a Windows program of the build under Wine, as ctest's emulator and the
# Windows test step do:  scripts/windows/wine.sh DLLDIR PROGRAM.exe [ARG]...
#
# DLLDIR holds the Qt libraries; the MinGW runtime is found where Debian keeps
# it. The Wine prefix and the rest of Wine's set-up: wine-env.sh.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dlls=$1
shift
. "$here/wine-env.sh"

# Windows paths: Z: is the whole Unix tree.
winpath() {
    printf 'Z:%s' "$1" | tr / '\\'
}
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
threads=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="$(winpath "$dlls");$(winpath "$runtime");$(winpath "$threads")"

# The offscreen platform finds fonts only in one folder, through FreeType.
if [ -z "${QT_QPA_FONTDIR:-}" ]; then
    export QT_QPA_FONTDIR="Z:/usr/share/fonts/truetype/arphic"
fi
# Without a console window Qt writes its messages, and Qt Test its report, to
# the debugger; the tests need them on the standard streams.
export QT_FORCE_STDERR_LOGGING="${QT_FORCE_STDERR_LOGGING:-1}"
# Wine hands the Unix QT_* variables to a Windows program only when they are
# spelt WINEQT_*: each is passed on under that name.
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE$name=\"\$$name\""
done

exec /usr/lib/wine/wine64 "$@"
