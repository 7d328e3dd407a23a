#!/bin/sh
# Installs what building, running and testing need, from Debian's packages,
# and generates the locales the tests run under. Does nothing that is done.
# libreoffice-calc-nogui (52 packages, about 250 MiB) serves one install test
# alone: a spreadsheet reading what 复制全部 copies.
set -eu

packages="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
    desktop-file-utils appstream lintian man-db dpkg-dev dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 clang-format-14
    libgtest-dev googletest fonts-arphic-uming fonts-arphic-ukai fonts-dejavu-core locales xvfb xauth clang libclang-rt-14-dev strace
    poppler-utils libreoffice-calc-nogui"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    as_root apt-get -o DPkg::Lock::Timeout=900 update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing >/dev/null
fi

# The window tests also run under these locales: their numbers must not change.
for wanted in de_DE.UTF-8 fr_FR.UTF-8 zh_CN.UTF-8 ar_EG.UTF-8; do
    short=$(echo "$wanted" | sed 's/UTF-8/utf8/')
    if ! locale -a 2>/dev/null | grep -qx "$short"; then
        as_root sed -i "s/^# *\($wanted UTF-8\)/\1/" /etc/locale.gen
        grep -q "^$wanted UTF-8" /etc/locale.gen || echo "$wanted UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
        generate=yes
    fi
done
if [ "${generate:-}" = yes ]; then
    as_root locale-gen >/dev/null
fi
