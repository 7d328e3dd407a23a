#!/bin/sh
# Installs from Debian's packages what is missing for one purpose:
#   ./scripts/setup.sh --run    building and running the program (./scripts/start.sh):
#                               the compiler, CMake, Ninja, pkg-config, Qt's development
#                               packages and translations, the fonts of the windows
#   ./scripts/setup.sh --test   that, the tools of every test, the locales the tests run
#                               under and a LibreOffice Calc (./scripts/test.sh; the default)
#   ./scripts/setup.sh --run|--test PACKAGE...   the same and the packages named
#   ./scripts/setup.sh --run|--test --list       the packages, one a line; installs nothing
# Does nothing that is done, and never removes a package: where apt-get's
# simulation of the install removes anything, it names what and installs nothing.
# The Calc serves one install test alone (a spreadsheet reading what 复制全部
# copies). libreoffice-calc and libreoffice-calc-nogui conflict, so either one
# installed serves; libreoffice-calc-nogui (52 packages, about 250 MiB) is
# installed only where neither is.
# dpkg-query and apt-get are called through the PATH, where a test puts its own.
set -eu

# Qt's CMake packages ask pkg-config for xkbcommon.
run_packages="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
    nlohmann-json3-dev libxlsxwriter-dev fonts-arphic-uming fonts-arphic-ukai fonts-dejavu-core"
test_packages="$run_packages desktop-file-utils shared-mime-info appstream lintian man-db dpkg-dev dbus-daemon
    at-spi2-core python3-gi gir1.2-atspi-2.0 clang-format-14 libgtest-dev googletest locales xvfb xauth clang
    libclang-rt-14-dev strace poppler-utils"

purpose="test"
list=no
extra=""
for argument in "$@"; do
    case $argument in
    --run) purpose="run" ;;
    --test) purpose="test" ;;
    --list) list=yes ;;
    -*) echo "usage: $0 [--run|--test] [--list] [PACKAGE...]" >&2; exit 2 ;;
    *) extra="$extra $argument" ;;
    esac
done

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

if [ "$purpose" = run ]; then
    packages="$run_packages"
else
    packages="$test_packages"
    calc=libreoffice-calc-nogui
    if installed libreoffice-calc; then calc=libreoffice-calc; fi
    packages="$packages $calc"
fi
packages="$packages $extra"

if [ "$list" = yes ]; then
    printf '%s\n' $packages
    exit 0
fi

missing=""
for package in $packages; do
    case " $missing " in *" $package "*) continue ;; esac
    installed "$package" || missing="$missing $package"
done

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    as_root apt-get -o DPkg::Lock::Timeout=900 update -qq
    # The install below, simulated first with the same packages and options.
    if ! simulation=$(LC_ALL=C apt-get -s install --no-install-recommends $missing 2>&1); then
        echo "$simulation" >&2
        echo "setup: apt-get cannot install:$missing" >&2
        exit 1
    fi
    removed=$(echo "$simulation" | sed -n 's/^Remv \([^ ]*\).*/\1/p' | tr '\n' ' ')
    if [ -n "$removed" ]; then
        echo "setup: installing$missing would remove ${removed% }; nothing was installed" >&2
        exit 1
    fi
    # --no-remove: should the system change in between, apt-get stops rather than remove.
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
        --no-remove $missing >/dev/null
fi

# The window tests also run under these locales: their numbers must not change.
# The program itself needs none of them.
if [ "$purpose" = test ]; then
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
fi
