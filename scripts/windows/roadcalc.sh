#!/bin/sh
# roadcalc.exe under Wine against the Linux roadcalc: every sheet's worked
# examples, refusals and usage errors, then a CSV batch of some thousands of
# rows, byte for byte on both standard streams and in the exit status, and
# those batches stored in a job and written back from it, as CSV and as a
# workbook (its sheets compared unzipped); the examples also
# under a Chinese Wine locale, full-width digits in the arguments included.   scripts/windows/roadcalc.sh QT
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
qt=$1
work=$root/build/windows/roadcalc
rm -rf "$work"
mkdir -p "$work"

# The Linux roadcalc, from the test command's build.
if [ ! -f build/test/build.ninja ]; then
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build/test --target roadcalc >/dev/null
linux=$root/build/test/cli/roadcalc
windows=$work/roadcalc-wine
export ROADCALC_WINE_LOG=$work/wine-broke.log
printf '#!/bin/sh\nexec "%s" "%s" "%s" "$@"\n' "$root/scripts/windows/roadcalc-wine.sh" "$qt/bin" \
    "$root/build/windows/roadcalc.exe" >"$windows"
chmod +x "$windows"

# The session of the locale test, once by each program in the same folder, so
# that the paths in its messages are the same.
session=$root/tests/robustness/roadcalc_locales.sh
batches=$root/tests/robustness/batches
sh "$session" "$linux" "$batches" "$work/session" C.UTF-8 >/dev/null
mv "$work/session/C.UTF-8.txt" "$work/linux.txt"
sh "$session" "$windows" "$batches" "$work/session" C.UTF-8 zh_CN.UTF-8 de_DE.UTF-8
# Wine 8 has no GB18030 code page (54936), which Windows has: where it is
# missing, the runs of a GB18030 file are left out of both transcripts.
without_gb18030() {
    awk '/^== / { skip = /gb18030/ } !skip' "$1"
}
if [ "$("$windows" cjsl --csv "$batches/cjsl-gb18030.csv" 2>&1 | grep -c 'invalid GB18030')" -gt 0 ]; then
    echo "windows: this Wine has no GB18030 code page; its runs are left out"
    without_gb18030 "$work/linux.txt" >"$work/linux.kept" && mv "$work/linux.kept" "$work/linux.txt"
    for locale in C.UTF-8 zh_CN.UTF-8 de_DE.UTF-8; do
        without_gb18030 "$work/session/$locale.txt" >"$work/kept" && mv "$work/kept" "$work/session/$locale.txt"
    done
fi
for locale in C.UTF-8 zh_CN.UTF-8 de_DE.UTF-8; do
    if ! cmp -s "$work/linux.txt" "$work/session/$locale.txt"; then
        echo "windows: FAILED: roadcalc.exe under $locale differs from the Linux roadcalc:"
        diff -u "$work/linux.txt" "$work/session/$locale.txt" | head -40
        exit 1
    fi
done
echo "windows: roadcalc.exe gives the Linux roadcalc's $(wc -c <"$work/linux.txt") bytes ($(grep -c '^== ' "$work/linux.txt") runs)"

# A batch per sheet: its fields in the order of its example batch, 1000 rows
# of whole numbers, decimals, negatives, exponents, full-width digits, empty
# texts and nonsense, the same on every run.
rows=0
sheets=$(sh "$root/tests/robustness/sheet_names.sh" "$linux")
for sheet in $sheets; do
    head -n 1 "$batches/$sheet.csv" | awk -F, -v seed="$(printf %s "$sheet" | cksum | cut -d' ' -f1)" '
        function next_random() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648 }
        function text(   r, n) {
            r = next_random(); n = int(next_random() * 5000)
            if (r < 0.35) return n
            if (r < 0.6) return n "." int(next_random() * 1000)
            if (r < 0.7) return "-" n
            if (r < 0.75) return n "e" int(next_random() * 12)
            if (r < 0.8) return "１２" n "．５"
            if (r < 0.85) return ""
            if (r < 0.9) return n "m"
            if (r < 0.95) return "1e" int(300 + next_random() * 20)
            return "0." int(next_random() * 100000)
        }
        { print; for (row = 0; row < 1000; row++) { line = text(); for (f = 2; f <= NF; f++) line = line "," text(); print line } }
    ' >"$work/$sheet.csv"
    for program in linux windows; do
        # Both from standard input, so that the lines of standard error that
        # name where a cell is name the same place.
        command=$linux
        if [ "$program" = windows ]; then command=$windows; fi
        status=0
        "$command" "$sheet" --csv - <"$work/$sheet.csv" >"$work/$sheet.$program.out" 2>"$work/$sheet.$program.err" ||
            status=$?
        echo "$status" >>"$work/$sheet.$program.err"
    done
    for stream in out err; do
        if ! cmp -s "$work/$sheet.linux.$stream" "$work/$sheet.windows.$stream"; then
            echo "windows: FAILED: roadcalc.exe $sheet --csv differs from the Linux roadcalc ($stream):"
            diff "$work/$sheet.linux.$stream" "$work/$sheet.windows.$stream" | head -20
            exit 1
        fi
    done
    rows=$((rows + 1000))
done
echo "windows: roadcalc.exe gives the Linux roadcalc's bytes for $rows CSV rows"

# The batches stored in a job with --job (a file named in Chinese, in the
# folder the program runs in, so that messages name the same path), then each
# sheet's sections and the job's items written from it: the job file, both
# standard streams and the exit statuses, byte for byte.
for program in linux windows; do
    command=$linux
    if [ "$program" = windows ]; then command=$windows; fi
    mkdir -p "$work/job.$program"
    (
        cd "$work/job.$program"
        for sheet in $sheets; do
            status=0
            "$command" "$sheet" --csv - --job 道路.rwjob <"$work/$sheet.csv" >/dev/null 2>>job.err || status=$?
            echo "$status" >>job.err
            status=0
            "$command" --job 道路.rwjob --sheet "$sheet" >>job.out 2>>job.err || status=$?
            echo "$status" >>job.err
        done
        status=0
        "$command" --job 道路.rwjob --items >>job.out 2>>job.err || status=$?
        echo "$status" >>job.err
    )
done
for file in 道路.rwjob job.out job.err; do
    if ! cmp -s "$work/job.linux/$file" "$work/job.windows/$file"; then
        echo "windows: FAILED: roadcalc.exe --job differs from the Linux roadcalc ($file):"
        diff "$work/job.linux/$file" "$work/job.windows/$file" | head -20
        exit 1
    fi
done
echo "windows: roadcalc.exe --job gives the Linux roadcalc's bytes for a job of $(grep -c '"sheet"' "$work/job.linux/道路.rwjob") sections"

# Files named in Chinese, in a folder named in Chinese, under a Chinese and an
# English Wine locale (whose ANSI code pages, 936 and 1252, cannot name them
# both, or at all): every sheet's example batch read with --csv from such a
# file and stored in a job there, the job read back, and a missing file named
# in the message as it was given. The job file, both standard streams and the
# exit statuses, byte for byte.
named() {
    folder=$1
    command=$2
    mkdir -p "$folder/工程"
    (
        cd "$folder"
        for sheet in $sheets; do
            cp "$batches/$sheet.csv" "道路（$sheet）.csv"
            status=0
            "$command" "$sheet" --csv "道路（$sheet）.csv" --job 工程/道路.rwjob >>named.out 2>>named.err || status=$?
            echo "$status" >>named.err
        done
        status=0
        "$command" --job 工程/道路.rwjob --items >>named.out 2>>named.err || status=$?
        echo "$status" >>named.err
        status=0
        "$command" cjsl --csv 没有这个文件.csv >>named.out 2>>named.err || status=$?
        echo "$status" >>named.err
    )
}
named "$work/named.linux" "$linux"
for locale in zh_CN.UTF-8 C.UTF-8; do
    LANG=$locale LC_ALL=$locale named "$work/named.$locale" "$windows"
    for file in 工程/道路.rwjob named.out named.err; do
        if ! cmp -s "$work/named.linux/$file" "$work/named.$locale/$file"; then
            echo "windows: FAILED: roadcalc.exe under $locale with files named in Chinese differs from the Linux roadcalc ($file):"
            diff "$work/named.linux/$file" "$work/named.$locale/$file" | head -20
            exit 1
        fi
    done
done
echo "windows: roadcalc.exe reads and writes files named in Chinese under zh_CN.UTF-8 and C.UTF-8 as the Linux roadcalc does ($(grep -c '"sheet"' "$work/named.linux/工程/道路.rwjob") sections)"

# The same job as a workbook (--xlsx), dated by SOURCE_DATE_EPOCH so that
# both programs give the same bytes; each entry of the zip (every sheet's XML)
# compared unzipped, so that a difference names its part, then the files.
for program in linux windows; do
    command=$linux
    if [ "$program" = windows ]; then command=$windows; fi
    (
        cd "$work/job.$program"
        status=0
        SOURCE_DATE_EPOCH=1766300000 "$command" --job 道路.rwjob --xlsx 道路.xlsx >xlsx.out 2>xlsx.err || status=$?
        echo "$status" >>xlsx.err
        python3 -m zipfile -e 道路.xlsx xlsx
    )
done
for file in xlsx.out xlsx.err; do
    if ! cmp -s "$work/job.linux/$file" "$work/job.windows/$file"; then
        echo "windows: FAILED: roadcalc.exe --xlsx differs from the Linux roadcalc ($file):"
        diff "$work/job.linux/$file" "$work/job.windows/$file" | head -20
        exit 1
    fi
done
if ! diff -r "$work/job.linux/xlsx" "$work/job.windows/xlsx" >"$work/xlsx.diff"; then
    echo "windows: FAILED: roadcalc.exe --xlsx writes other sheets than the Linux roadcalc:"
    cut -c1-200 "$work/xlsx.diff" | head -20
    exit 1
fi
if ! cmp -s "$work/job.linux/道路.xlsx" "$work/job.windows/道路.xlsx"; then
    echo "windows: FAILED: roadcalc.exe --xlsx gives the Linux roadcalc's sheets in another zip file"
    exit 1
fi
echo "windows: roadcalc.exe --xlsx gives the Linux roadcalc's workbook, byte for byte ($(wc -c <"$work/job.linux/道路.xlsx") bytes)"
if [ -s "$work/wine-broke.log" ]; then
    echo "windows: Wine broke $(wc -l <"$work/wine-broke.log") runs of roadcalc.exe, each made again:"
    cat "$work/wine-broke.log"
fi
