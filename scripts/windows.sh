#!/bin/sh
# The Windows x86-64 release, made on Debian 12 from Debian's packages:
#   ./scripts/windows.sh          build/windows/roadworks-VERSION-win64.zip and
#                                 build/windows/roadworks-VERSION-win64-setup.exe
#   ./scripts/windows.sh --test   the same, then every Windows test under Wine
# As root, or as a user who may sudo: it installs what is missing through
# apt-get. Qt for Windows is cross-built once and kept under ~/.cache/roadworks.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

testing=OFF
purpose=--run
if [ "${1:-}" = "--test" ]; then
    testing=ON
    purpose=--test
fi

# What the Linux build needs (Debian's Qt is the cross build's host tools),
# and what the tests need where they run too, then the cross compiler, Wine
# (the 32-bit one runs the NSIS installer, through i386 multiarch), NSIS and
# the rest.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
fi
./scripts/setup.sh "$purpose" g++-mingw-w64-x86-64-posix wine wine64 wine32:i386 nsis zip unzip dpkg-dev \
    python3 xvfb xauth x11-utils

qt=$(./scripts/windows/qt.sh)
xlsxwriter=$(./scripts/windows/xlsxwriter.sh)

build=build/windows
# With line tables only, as the Linux test build: the packages are stripped
# anyway, and a full -g costs a fifth more compile time and slow links.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_PREFIX_PATH="$qt" -DROADWORKS_XLSXWRITER="$xlsxwriter" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/windows/wine.sh;$qt/bin" \
    -DBUILD_TESTING="$testing" >/dev/null
cmake --build "$build"
(cd "$build" && cpack >/dev/null)
for package in "$build"/roadworks-*-win64.zip "$build"/roadworks-*-win64-setup.exe; do
    echo "windows: $package ($(du -h "$package" | cut -f1))"
done

# Wine's windows need a display, and the HiDPI test's windows at twice their
# size a large one.
if [ "$testing" = ON ]; then
    xvfb-run -a -s '-screen 0 2560x1600x24' ./scripts/windows/test.sh "$qt"
fi
