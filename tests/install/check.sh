#!/bin/sh
# The checks of the installed tree and of the package that need a tool of
# Debian's desktop; each exits 77 (skipped) where its tool is missing.
#   check.sh entry TREE | metainfo TREE | manual TREE | package BUILD WORKDIR
#   check.sh job-file TREE WORKDIR
#   check.sh spreadsheet HTML_TOOL WORKDIR
#   check.sh workbook ROADCALC WORKDIR
set -eu

. "$(dirname "$0")/need.sh"

# A validator that passes says nothing, or only that all is well.
quiet() {
    out=$("$@" 2>&1) || { echo "$out"; exit 1; }
    [ -z "$out" ] || { echo "$out"; exit 1; }
}

case "$1" in
entry)
    need desktop-file-validate
    for file in "$2"/usr/share/applications/*.desktop; do
        quiet desktop-file-validate "$file"
    done
    ;;
job-file)
    # A .rwjob is a job to the desktop's type database, the entry opens that
    # type, and the installed program started on a job file, as a
    # double-click starts it, opens it: it becomes the first recent job.
    need update-mime-database
    rm -rf "$3"
    mkdir -p "$3/share" "$3/config"
    cp -r "$2/usr/share/mime" "$3/share/mime"
    update-mime-database "$3/share/mime"
    grep -q '^[0-9]*:application/x-roadworks-job:\*\.rwjob$' "$3/share/mime/globs2" || { echo "no glob for *.rwjob"; exit 1; }
    grep -q '^MimeType=application/x-roadworks-job;$' "$2"/usr/share/applications/*.desktop || { echo "the entry opens no job"; exit 1; }
    grep -q '^Exec=roadworks %f$' "$2"/usr/share/applications/*.desktop || { echo "the entry passes no file"; exit 1; }
    job="$3/人民路 K0.rwjob"
    printf '{"format": "roadworks-job", "version": 1, "job": {"name": "人民路"}, "sections": []}\n' > "$job"
    XDG_CONFIG_HOME="$3/config" XDG_DATA_HOME="$3/share" QT_QPA_PLATFORM=offscreen "$2/usr/bin/roadworks" "$job" &
    pid=$!
    ini="$3/config/roadworks/roadworks.ini"
    for _ in $(seq 100); do
        grep -q 'recentJobs=.*人民路 K0.rwjob' "$ini" 2>/dev/null && break
        sleep 0.1
    done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    grep -q 'recentJobs=.*人民路 K0.rwjob' "$ini" || { echo "roadworks did not open $job"; cat "$ini" 2>/dev/null; exit 1; }
    ;;
metainfo)
    # The whole tree, so that the entry and the icon the metainfo names are
    # looked up too.
    need appstreamcli
    appstreamcli validate-tree --no-net "$2"
    ;;
manual)
    # As lintian reads a manual page: any warning of man or groff counts.
    need man
    for page in "$2"/usr/share/man/man*/*; do
        warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
        LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" | grep -q '^NAME' || { echo "$page: no NAME section"; exit 1; }
    done
    ;;
package)
    need cpack dpkg-deb dpkg-shlibdeps lintian
    rm -rf "$3"
    cpack -G DEB --config "$2/CPackConfig.cmake" -B "$3" >/dev/null
    deb=$(ls "$3"/*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for wanted in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-arphic-uming fonts-arphic-ukai qt6-translations-l10n; do
        echo "$depends" | tr ',' '\n' | grep -q "^ *$wanted\( \|$\)" || { echo "no dependency on $wanted"; exit 1; }
    done
    # lintian warns when it runs as root; that is about the run, not the package.
    status=0
    out=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
    echo "$out" | grep -v 'running with root privileges' || true
    exit $status
    ;;
spreadsheet)
    # 复制全部's HTML table read by LibreOffice Calc, as a paste into it reads
    # it, and saved as CSV that quotes text cells only: every value must come
    # back a number, in a locale with a decimal point and in one with a comma.
    need soffice
    rm -rf "$3"
    mkdir -p "$3"
    "$2" cjsl "$3/cjsl.html" cdmj=1000 cscd=200 rxdmj=500 zbpscd=100
    tab=$(printf '\t')
    for locale in C.UTF-8 de_DE.UTF-8; do
        out="$3/$locale"
        HOME="$3/home-$locale" LC_ALL=$locale LANG=$locale soffice --headless --infilter="HTML (StarCalc)" \
            --convert-to 'csv:Text - txt - csv (StarCalc):9,34,76,1,,0,true' --outdir "$out" "$3/cjsl.html" >/dev/null 2>&1
        [ -s "$out/cjsl.csv" ] || { echo "$locale: LibreOffice wrote no CSV"; exit 1; }
        case $locale in de_*) point=, ;; *) point=. ;; esac
        for row in "\"混凝土护脚\"${tab}9${point}475${tab}\"立方米\"" "\"二灰碎石\"${tab}1073${tab}\"平方米\"" \
            "\"细粒式沥青 厚度（米）\"${tab}0${point}035${tab}\"米\"" "\"侧石\"${tab}200${tab}\"米\""; do
            grep -qF -- "$row" "$out/cjsl.csv" || { echo "$locale: no number cell in a row $row of:"; cat "$out/cjsl.csv"; exit 1; }
        done
    done
    ;;
workbook)
    # roadcalc --xlsx's workbook of a mixed job opened by LibreOffice Calc and
    # saved as CSV, sheet by sheet, as values and as formulas: in a locale
    # with a decimal point and in one with a comma, every value a number equal
    # to the one roadcalc computes, every label a text (one that looks like a
    # formula too), every 合计 a SUM that Calc works out to the computed sum.
    need soffice python3
    rm -rf "$3"
    mkdir -p "$3/expected"
    job="$3/道路.rwjob"
    cat >"$job" <<'JOB'
{"format": "roadworks-job", "version": 1, "job": {"name": "人民路"}, "sections": [
 {"sheet": "cjsl", "label": "K0+000～K0+180", "texts": {"cdmj": "1260", "cscd": "360.5", "rxdmj": "540", "zbpscd": "360", "xlsdw": "0.04"}},
 {"sheet": "jtgcl", "label": "部位A", "texts": {"Text3": "250", "Text4": "120.25", "Text12": "96", "Text1": "4"}},
 {"sheet": "cjsl", "label": "=SUM(1,2)", "texts": {"cdmj": "1000", "cscd": "200", "rxdmj": "12m", "zbpscd": "100.7"}},
 {"sheet": "cjsl", "label": "0012", "texts": {"cdmj": "400.3", "cscd": "100.7", "xlsdw": "0.035", "ehssdw": "0.25"}},
 {"sheet": "jtgcl", "label": "部位B", "texts": {"Text3": "1e3", "Text2": "0.2"}}
]}
JOB
    "$2" --job "$job" --xlsx "$3/道路.xlsx" || { echo "roadcalc --xlsx failed"; exit 1; }
    for sheet in cjsl jtgcl; do
        "$2" --job "$job" --sheet $sheet >"$3/expected/$sheet.csv"
    done
    "$2" --job "$job" --items >"$3/expected/items.csv"
    for locale in C.UTF-8 de_DE.UTF-8; do
        home="$3/home-$locale"
        # Calc works out every formula of the file as it opens it, rather
        # than showing the values the file carries.
        mkdir -p "$home/.config/libreoffice/4/user"
        cat >"$home/.config/libreoffice/4/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
XCU
        out="$3/$locale"
        # Tab, quote, UTF-8, text cells quoted, as shown, every sheet (-1);
        # the second time with the formulas.
        for formulas in false true; do
            dir="$out"
            [ "$formulas" = false ] || dir="$out/formulas"
            HOME="$home" LC_ALL=$locale LANG=$locale soffice --headless \
                --convert-to "csv:Text - txt - csv (StarCalc):9,34,76,1,,0,true,false,true,$formulas,false,-1" \
                --outdir "$dir" "$3/道路.xlsx" >/dev/null 2>&1
            [ -s "$dir/道路-汇总.csv" ] || { echo "$locale: LibreOffice wrote no CSV of 汇总"; exit 1; }
        done
        case $locale in de_*) point=, ;; *) point=. ;; esac
        python3 "$(dirname "$0")/workbook_values.py" "$3/expected" "$out" "$point" || { echo "in $locale"; exit 1; }
    done
    ;;
*)
    echo "usage: check.sh entry|metainfo|manual TREE, package BUILD WORKDIR, spreadsheet HTML_TOOL WORKDIR" \
        "or workbook ROADCALC WORKDIR" >&2
    exit 2
    ;;
esac
