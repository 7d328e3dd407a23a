#!/bin/sh
# The set-up script (scripts/setup.sh), which never removes a package:
#   setup_script.sh machine SETUP
#     what either purpose would install removes nothing here, by apt-get's own
#     simulation of installing all of it; the program's list is part of the
#     tests' and has no LibreOffice, the tests' has one Calc
#   setup_script.sh stubbed SETUP WORKDIR
#     through a dpkg-query and an apt-get of this test's on the PATH: what it
#     asks apt-get for, for each state of the machine, and that a removal in
#     the simulation makes it refuse before it installs anything
# Exits 77 (skipped) where apt-get or dpkg-query is not installed.
set -eu

. "$(dirname "$0")/need.sh"

has_word() {
    printf '%s\n' $2 | grep -qx -- "$1"
}

case "$1" in
machine)
    need apt-get dpkg-query
    setup=$2
    run=$(sh "$setup" --run --list)
    test=$(sh "$setup" --test --list)
    failed=0
    for package in $run; do
        has_word "$package" "$test" || { echo "FAILED: $package is installed for running, not for the tests"; failed=1; }
    done
    if printf '%s\n' $run | grep -q '^libreoffice'; then
        echo "FAILED: running the program installs a LibreOffice: $(printf '%s\n' $run | grep '^libreoffice')"
        failed=1
    fi
    calcs=$(printf '%s\n' $test | grep -c '^libreoffice-calc' || true)
    [ "$calcs" -eq 1 ] || { echo "FAILED: the tests have $calcs LibreOffice Calcs, not one"; failed=1; }
    for purpose in run test; do
        case $purpose in run) packages=$run ;; test) packages=$test ;; esac
        # The same options as the set-up's own install.
        if ! simulation=$(LC_ALL=C apt-get -s install --no-install-recommends $packages 2>&1); then
            echo "$simulation"
            echo "FAILED: apt-get cannot simulate installing the $purpose packages"
            failed=1
        elif echo "$simulation" | grep '^Remv'; then
            echo "FAILED: installing the $purpose packages removes the packages above"
            failed=1
        else
            echo "$purpose: $(printf '%s\n' $packages | wc -l) packages, $(echo "$simulation" | grep -c '^Inst' || true) to install or upgrade, none to remove"
        fi
    done
    exit $failed
    ;;
stubbed)
    setup=$2
    work=$3
    # Else the rows below would install and remove for real.
    if grep -En '/(apt-get|dpkg-query|sudo)( |$)' "$setup"; then
        echo "FAILED: $setup calls apt-get, dpkg-query or sudo by a path, not through the PATH"
        exit 1
    fi
    rm -rf "$work"
    mkdir -p "$work/bin"
    bin=$work/bin

    # Installed: every package but those in STUB_MISSING, or, with
    # STUB_MISSING=real, what the real dpkg-query says.
    cat >"$bin/dpkg-query" <<'EOF'
#!/bin/sh
[ "$STUB_MISSING" = real ] && exec /usr/bin/dpkg-query "$@"
for package; do :; done
case " $STUB_MISSING " in *" $package "*) exit 1 ;; esac
printf 'install ok installed'
EOF
    # Records each call. A simulation prints STUB_SIMULATION, or, with
    # STUB_SIMULATION=real, is the real apt-get's; nothing else is real.
    cat >"$bin/apt-get" <<'EOF'
#!/bin/sh
case " $* " in
*" -s "*)
    echo "$*" >>"$STUB_LOG.simulated"
    [ "$STUB_SIMULATION" = real ] && exec /usr/bin/apt-get "$@"
    printf '%b' "$STUB_SIMULATION"
    ;;
*" install "*) echo "$*" >>"$STUB_LOG.installed" ;;
*) echo "$*" >>"$STUB_LOG.other" ;;
esac
EOF
    # Every test locale is there; a run as a user gets the stubs as root too.
    printf '#!/bin/sh\nprintf "C.utf8\\nde_DE.utf8\\nfr_FR.utf8\\nzh_CN.utf8\\nar_EG.utf8\\n"\n' >"$bin/locale"
    printf '#!/bin/sh\nexec "$@"\n' >"$bin/sudo"
    chmod +x "$bin"/*

    # Which Calc is the other one's replacement, for the real apt-get's row.
    other=""
    if /usr/bin/dpkg-query -W -f='${Status}' libreoffice-calc-nogui 2>/dev/null | grep -q "install ok installed"; then
        other=libreoffice-calc
    elif /usr/bin/dpkg-query -W -f='${Status}' libreoffice-calc 2>/dev/null | grep -q "install ok installed"; then
        other=libreoffice-calc-nogui
    fi

    clean="Inst strace (6.1-0.1 Debian:12/stable [amd64])\nConf strace (6.1-0.1 Debian:12/stable [amd64])\n"
    removing="Inst strace (6.1-0.1 Debian:12/stable [amd64])\nRemv libreoffice-calc [4:7.4.7-1]\nRemv libreoffice-core [4:7.4.7-1]\n"
    failed=0
    rows=0
    # tag | arguments | missing | simulation | exit | installed | not asked for
    while IFS='|' read -r tag arguments missing simulation status asked unasked; do
        [ -n "$tag" ] || continue
        if [ "$missing" = real ] && { [ -z "$other" ] || [ ! -x /usr/bin/apt-get ]; }; then
            echo "$tag: skipped, no LibreOffice Calc installed here"
            continue
        fi
        rows=$((rows + 1))
        arguments=$(echo "$arguments" | sed "s/OTHER/$other/")
        asked=$(echo "$asked" | sed "s/OTHER/$other/")
        case $simulation in clean) simulation=$clean ;; removing) simulation=$removing ;; esac
        log=$work/$rows
        code=0
        STUB_MISSING=$missing STUB_SIMULATION=$simulation STUB_LOG=$log PATH="$bin:$PATH" \
            sh "$setup" $arguments </dev/null >"$log.out" 2>&1 || code=$?
        asked_for=$(tr ' ' '\n' 2>/dev/null <"$log.installed" | grep -v '^-' || true)
        problem=""
        if [ "$status" = 0 ] && [ "$code" -ne 0 ]; then
            problem="exits $code"
        elif [ "$status" = refused ] && [ "$code" -eq 0 ]; then
            problem="does not refuse"
        elif [ "$status" = refused ] && ! grep -q "would remove libreoffice-.*nothing was installed" "$log.out"; then
            problem="does not say what it would remove"
        fi
        if [ "$status" = refused ] && [ -e "$log.installed" ]; then
            problem="$problem; installs after all"
        fi
        for package in $asked; do
            has_word "$package" "$asked_for" || problem="$problem; does not install $package"
        done
        for package in $unasked; do
            has_word "$package" "$asked_for" && problem="$problem; installs $package"
        done
        if [ -z "$missing" ] && [ -n "$(ls "$log".simulated "$log".installed "$log".other 2>/dev/null)" ]; then
            problem="$problem; calls apt-get with nothing missing"
        fi
        if [ -n "$problem" ]; then
            echo "FAILED: $tag: ${problem#; }"
            sed 's/^/    /' "$log.out" "$log.installed" 2>/dev/null || true
            failed=1
        else
            echo "$tag: ok"
        fi
    done <<EOF
the full Calc installed: only what else is missing|--test|libreoffice-calc-nogui strace|clean|0|strace|libreoffice-calc-nogui libreoffice-calc cmake
the nogui Calc installed: no other Calc|--test|libreoffice-calc strace|clean|0|strace|libreoffice-calc-nogui libreoffice-calc cmake
no Calc installed: the nogui one|--test|libreoffice-calc libreoffice-calc-nogui|clean|0|libreoffice-calc-nogui|libreoffice-calc
the program alone: neither Calc nor a test tool|--run|cmake googletest strace locales libreoffice-calc libreoffice-calc-nogui|clean|0|cmake|libreoffice-calc-nogui libreoffice-calc googletest strace locales
packages another script names: installed as well|--run zip|zip cmake|clean|0|zip cmake|libreoffice-calc-nogui
nothing missing: apt-get not called at all|--test||clean|0||
a removal in the simulation: refused, nothing installed|--test|strace|removing|refused||strace
a removal for another script's package: refused as well|--run wine|wine|removing|refused||wine
the other Calc through the real apt-get: refused|--run OTHER|real|real|refused||OTHER
EOF
    exit $failed
    ;;
*)
    echo "usage: setup_script.sh machine SETUP, or stubbed SETUP WORKDIR" >&2
    exit 2
    ;;
esac
