#!/bin/sh
# Cross-builds Debian's own qtbase for Windows x86-64, once, and prints the
# folder of its installation:  scripts/windows/qt.sh
#
# The source is Debian's qt6-base, fetched with apt-get source through a
# private list of deb-src entries made from the system's Debian entries; the
# system's apt set-up is left as it is. Debian's fixes of security flaws
# (its cve-* patches) are applied, nothing else of Debian's. The installation
# is kept under ~/.cache/roadworks/, named after the source version and a
# digest of the options, so a later run reuses it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/roadworks

# What the program and its tests need from Qt, and what the Windows platform
# plugin and style need; the third-party libraries are the copies inside the
# source (Windows has none of its own), FreeType included, through which the
# offscreen platform finds its fonts. Dynamic OpenGL has to be switched off on
# its own, or the windows plugin does not compile; the source has no wintab,
# so no tablet events.
options="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
 -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
 -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON -DFEATURE_printsupport=ON
 -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
 -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
 -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_opengl_dynamic=OFF -DFEATURE_tabletevent=OFF
 -DFEATURE_freetype=ON -DFEATURE_fontconfig=OFF
 -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
 -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
 -DFEATURE_system_doubleconversion=OFF"

work=$(mktemp -d "${TMPDIR:-/tmp}/roadworks-qt.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The private deb-src list: every stanza of the system's own lists that is
# Debian's (signed by its archive key, or a path ending in /debian...),
# turned from binary to source entries.
for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
        /debian-archive-keyring/ || /URIs:[^\n]*\/debian(-security)?\/?(\n| |$)/ {
            sub(/Types: deb/, "Types: deb-src"); print
        }' "$file"
done >"$work/debian-src.sources"
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list >"$work/debian-src.list"
fi
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/parts"
cp "$work"/debian-src.* "$work/parts/"
apt_private() {
    tool=$1
    shift
    "$tool" -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/parts" \
        -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o APT::Sandbox::User=root "$@"
}
apt_private apt-get update >"$work/apt-update.log" 2>&1 || { cat "$work/apt-update.log" >&2; exit 1; }
version=$(apt_private apt-cache showsrc qt6-base 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1)
[ -n "$version" ] || { echo "windows: no qt6-base source in the Debian lists" >&2; exit 1; }

digest=$(printf '%s\n%s\n' "$options" "$(cat "$root/cmake/mingw-w64.cmake")" | sha256sum | cut -c1-12)
prefix="$cache/qt6-base-$(echo "$version" | tr '+~:' '___')-mingw-$digest"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

echo "windows: cross-building qt6-base $version for Windows into $prefix (-j$jobs)" >&2
(cd "$work" && apt_private apt-get source --download-only "qt6-base=$version" >"$work/apt-source.log" 2>&1) ||
    { cat "$work/apt-source.log" >&2; exit 1; }
# apt-get has checked the files against the signed lists of the archive.
dpkg-source --skip-patches -x "$work"/qt6-base_*.dsc "$work/src" >/dev/null 2>&1 ||
    { echo "windows: dpkg-source cannot unpack the qt6-base source" >&2; exit 1; }
for patch in $(grep -i '^cve' "$work/src/debian/patches/series"); do
    echo "windows: applying Debian's $patch" >&2
    patch -d "$work/src" -p1 -s <"$work/src/debian/patches/$patch"
done

# shellcheck disable=SC2086 # the options are words on purpose
cmake -S "$work/src" -B "$work/build" -G Ninja $options \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix.part" >"$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log" >&2; exit 1; }
rm -rf "$prefix.part"
cmake --install "$work/build" >/dev/null
# The licence texts of Qt and of the libraries built into it, for the packages.
licenses="$prefix.part/licenses"
mkdir -p "$licenses"
cp "$work/src/LICENSES/"* "$licenses/"
cp "$work/src/debian/copyright" "$licenses/debian-copyright"
echo "$version" >"$licenses/debian-source-version"
for dir in freetype harfbuzz-ng pcre2 zlib libpng libjpeg double-conversion md4c; do
    for text in "$work/src/src/3rdparty/$dir/"*; do
        case $(basename "$text") in
        *LICEN[CS]E* | *COPYING* | *COPYRIGHT* | *license*) cp "$text" "$licenses/$dir-$(basename "$text")" ;;
        esac
    done
done
touch "$prefix.part/.complete"
rm -rf "$prefix"
mv "$prefix.part" "$prefix"
echo "$prefix"
