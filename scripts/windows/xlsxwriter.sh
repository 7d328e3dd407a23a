#!/bin/sh
# Cross-builds Debian's own libxlsxwriter for Windows x86-64 as a static
# library, once, and prints the folder of its installation:
#   scripts/windows/xlsxwriter.sh
#
# The source is Debian's libxlsxwriter, fetched as qt.sh fetches Qt's
# (debian-source.sh), with Debian's fixes of security flaws (its cve-*
# patches) applied, and its Windows file names as below. It builds against Debian's zlib for MinGW
# (libz-mingw-w64-dev), linked in statically as well, so that the program
# ships no DLL for either. The installation is kept under ~/.cache/roadworks/
# beside Qt's, named after the source version and a digest of the options and this script.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/roadworks
zlib=/usr/x86_64-w64-mingw32/lib/libz.a

# Its own minizip and tmpfileplus (Windows has neither); no tests, no
# examples, no OpenSSL.
options="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
 -DUSE_SYSTEM_MINIZIP=OFF -DUSE_OPENSSL_MD5=OFF -DZLIB_LIBRARY=$zlib
 -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include"

"$root/scripts/setup.sh" --run libz-mingw-w64-dev >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/roadworks-xlsxwriter.XXXXXX")
trap 'rm -rf "$work"' EXIT

. "$here/debian-source.sh"
version=$(debian_source_version libxlsxwriter)

digest=$(printf '%s\n%s\n' "$options" "$(cat "$root/cmake/mingw-w64.cmake" "$here/xlsxwriter.sh")" | sha256sum | cut -c1-12)
prefix="$cache/libxlsxwriter-$(echo "$version" | tr '+~:' '___')-mingw-$digest"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

echo "windows: cross-building libxlsxwriter $version for Windows into $prefix (-j$jobs)" >&2
debian_source libxlsxwriter "$version" "$work/src"
if [ -f "$work/src/debian/patches/series" ]; then
    for patch in $(grep -i '^cve' "$work/src/debian/patches/series" || true); do
        echo "windows: applying Debian's $patch" >&2
        patch -d "$work/src" -p1 -s <"$work/src/debian/patches/$patch"
    done
fi
# Its MinGW build opens files through the ANSI code page, where a path named
# in Chinese is not found on most systems; the Win32 file functions its MSVC
# build uses take every path (UTF-8 from the program, UTF-16 to Windows).
sed -i '/^#ifdef __MINGW32__$/,/^#endif$/d' "$work/src/src/packager.c" "$work/src/src/utility.c"
sed -i 's/^    if(MSVC)$/    if(MSVC OR MINGW)/' "$work/src/CMakeLists.txt"
grep -q 'if(MSVC OR MINGW)' "$work/src/CMakeLists.txt" && ! grep -q __MINGW32__ "$work/src/src/packager.c" ||
    { echo "windows: the libxlsxwriter source is not the one this script knows" >&2; exit 1; }

# shellcheck disable=SC2086 # the options are words on purpose
cmake -S "$work/src" -B "$work/build" -G Ninja $options \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix.part" >"$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log" >&2; exit 1; }
rm -rf "$prefix.part"
cmake --install "$work/build" >/dev/null
# The licence texts of libxlsxwriter and of the code inside it (minizip,
# tmpfileplus, md5, emyg_dtoa, FreeBSD's queue.h and tree.h: License.txt),
# and of the zlib linked in with it, for the packages.
licenses="$prefix.part/licenses"
mkdir -p "$licenses"
cp "$work/src/License.txt" "$licenses/"
cp "$work/src/debian/copyright" "$licenses/debian-copyright"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$licenses/zlib-debian-copyright"
echo "$version" >"$licenses/debian-source-version"
touch "$prefix.part/.complete"
rm -rf "$prefix"
mv "$prefix.part" "$prefix"
echo "$prefix"
