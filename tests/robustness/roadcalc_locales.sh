#!/bin/sh
# Runs roadcalc on the worked examples of every sheet, its refusals and usage
# errors, and a CSV batch of each sheet, once under each locale, and fails
# unless every locale gives the same bytes on standard output and standard
# error and the same exit status.
#   roadcalc_locales.sh ROADCALC BATCHES WORKDIR LOCALE...
set -u
roadcalc=$1
batches=$2
work=$3
shift 3

rm -rf "$work"
mkdir -p "$work"
sheets=$(sh "$(dirname "$0")/sheet_names.sh" "$roadcalc") || exit 1

session() {
    case_number=0
    run() {
        case_number=$((case_number + 1))
        printf '== %s: roadcalc %s\n' "$case_number" "$*"
        "$roadcalc" "$@" 2>"$work/stderr"
        printf -- '-- exit %s\n-- stderr\n' "$?"
        cat "$work/stderr"
    }
    run cjsl cdmj=1000 cscd=200 rxdmj=500 zbpscd=100
    run cjsl cdmj=50 cscd=200 rxdmj=20 zbpscd=100
    run cjsl cdmj=１０００ cscd=２００．５ rxdmj=1,5 zbpscd=12m
    run cjsl cscd=32767.5
    run cjsl cdmj=-32768.6
    run cjsl cdmj=40000 cscd=4000
    run cjsl htdw=1e308 cscd=200
    run dl2 Text1=1000 Text2=400 Text3=200 Text4=180 Text25=100 Text26=90 Text39=500 Text40=150
    run dl2 Text1=1.7e308 Text3=-1e308
    run jtgcl Text3=250 Text5=0.15 Text4=120 Text6=0.15 Text12=96 Text1=4 Text2=2 Text13=1 Text14=3 Text15=5.5
    run tsldcl Text1=1200 Text2=3.5 Text3=1.2 Text4=5.2 Text5=0.8
    run tsldcl Text4=5.20057 Text1=1e400 Text3=-0
    run --help
    run cjsl --help
    run tsldcl --help
    run nosheet
    run cjsl nofield=1
    run cjsl --csv "$work/missing.csv"
    for sheet in $sheets; do
        run "$sheet" --csv "$batches/$sheet.csv"
    done
    # An estimator's sheet from Excel: GB18030, labels, captions, a total.
    run cjsl --csv "$batches/cjsl-gb18030.csv" --total --captions
    # Its cells read only in part computed as the window computes them.
    run cjsl --csv "$batches/cjsl-gb18030.csv" --total --partial
    run tsldcl --csv "$batches/tsldcl.csv" --partial
    printf '== stdin\n'
    "$roadcalc" cjsl --csv - <"$batches/cjsl.csv" 2>&1
    printf -- '-- exit %s\n' "$?"
}

reference=""
failed=0
for locale in "$@"; do
    if LC_ALL=$locale locale 2>&1 | grep -q 'Cannot set'; then
        echo "roadcalc_locales: FAILED: the locale $locale is not installed (scripts/setup.sh generates it)"
        failed=1
        continue
    fi
    transcript=$work/$locale.txt
    LC_ALL=$locale LANG=$locale session >"$transcript"
    if [ -z "$reference" ]; then
        reference=$transcript
        # The reference itself must be the sheets' results, not merely the
        # same nonsense everywhere.
        for expected in ehsssl=1073.00 Text14=1133 Text11=85.296 Text16=1434 warn=yes \
            "计算结果超出数值范围，请检查输入！" ehsssl=41460.00; do
            if ! grep -qF -- "$expected" "$reference"; then
                echo "roadcalc_locales: FAILED: $locale gives no $expected"
                failed=1
            fi
        done
    elif ! cmp -s "$reference" "$transcript"; then
        echo "roadcalc_locales: FAILED: $locale differs from $(basename "$reference" .txt):"
        diff -u "$reference" "$transcript" | head -40
        failed=1
    fi
done
[ "$failed" -eq 0 ] &&
    echo "roadcalc_locales: $# locales give the same $(wc -c <"$reference") bytes ($(grep -c '^== ' "$reference") runs)"
exit $failed
