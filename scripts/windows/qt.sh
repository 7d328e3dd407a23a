#!/bin/sh
# Cross-builds Debian's own qtbase for Windows x86-64, once, and prints the
# folder of its installation:  scripts/windows/qt.sh
#
# The source is Debian's qt6-base, fetched with apt-get source through a
# private list of deb-src entries (debian-source.sh); the system's apt set-up
# is left as it is. Debian's fixes of security flaws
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

. "$here/debian-source.sh"
version=$(debian_source_version qt6-base)

# The third-party code built into what the packages ship (Core, Gui, Widgets,
# PrintSupport, the windows platform and style plugins), each folder with its
# qt_attribution.json, from which cmake/qt-notices.py writes the notices with
# their copyright lines. Not shipped, so left out: libjpeg (the jpeg plugin),
# pixman (ARM only), forkfd (Unix), xcb, wasm, android, gradle, libpsl
# (network), VulkanMemoryAllocator, corelib/kernel (macOS), dbus, gui/opengl,
# gui/vulkan, the Cocoa plugin and testlib.
attributed="src/3rdparty/double-conversion src/3rdparty/easing src/3rdparty/freetype src/3rdparty/harfbuzz-ng
 src/3rdparty/icc src/3rdparty/libpng src/3rdparty/md4c src/3rdparty/md4 src/3rdparty/md5 src/3rdparty/pcre2
 src/3rdparty/rfc6234 src/3rdparty/sha1 src/3rdparty/sha3 src/3rdparty/blake2 src/3rdparty/tinycbor
 src/3rdparty/zlib src/corelib/text src/corelib/tools src/gui/painting src/gui/text"
# Copies each folder's qt_attribution.json and the licence files it names
# into DEST/attributions, the folder's path spelt with dashes.
keep_attributions() {
    for dir in $attributed; do
        into="$2/attributions/$(echo "$dir" | tr / -)"
        mkdir -p "$into"
        cp "$1/$dir/qt_attribution.json" "$into/"
        python3 -c 'import json, sys
entries = json.loads(open(sys.argv[1], encoding="utf-8").read(), strict=False)
for entry in entries if isinstance(entries, list) else [entries]:
    for name in [entry.get("LicenseFile")] + entry.get("LicenseFiles", []):
        if name: print(name)' "$1/$dir/qt_attribution.json" | sort -u | while IFS= read -r text; do
            cp "$1/$dir/$text" "$into/$(basename "$text")"
        done
    done
}

digest=$(printf '%s\n%s\n' "$options" "$(cat "$root/cmake/mingw-w64.cmake")" | sha256sum | cut -c1-12)
prefix="$cache/qt6-base-$(echo "$version" | tr '+~:' '___')-mingw-$digest"
if [ -f "$prefix/.complete" ]; then
    # An installation made before the notices were kept: the source again
    # for them alone.
    if [ ! -d "$prefix/licenses/attributions" ]; then
        debian_source qt6-base "$version" "$work/src"
        keep_attributions "$work/src" "$work/licenses"
        mv "$work/licenses/attributions" "$prefix/licenses/"
    fi
    echo "$prefix"
    exit 0
fi

echo "windows: cross-building qt6-base $version for Windows into $prefix (-j$jobs)" >&2
debian_source qt6-base "$version" "$work/src"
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
keep_attributions "$work/src" "$licenses"
touch "$prefix.part/.complete"
rm -rf "$prefix"
mv "$prefix.part" "$prefix"
echo "$prefix"
