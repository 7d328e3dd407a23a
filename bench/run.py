#!/usr/bin/env python3
"""Runs every benchmark against its baseline in this one run, on this machine,
and prints one line per figure: the ratio, the two medians, the goal, and
whether it is met. Usage: run.py BUILD_DIR [--quick] [--only NAME,...], the
names those of FIGURES ("job": opening a job; "job-sheet": the job's PDF; "job-reader": the reader on adversarial files). scripts/bench.sh builds
BUILD_DIR and calls this.

The two sides of a figure always take turns (A B A B ...), and each figure is
the median of many turns, because these machines are noisy. Windows run on
one Xvfb server started here for the whole run."""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = os.path.abspath(sys.argv[1])
QUICK = "--quick" in sys.argv
# --only NAME[,NAME]: only those figures (the names of FIGURES below).
ONLY = sys.argv[sys.argv.index("--only") + 1].split(",") if "--only" in sys.argv else []
HERE = os.path.dirname(os.path.abspath(__file__))
PROBE = os.path.join(BUILD, "bench", "libroadworks_probe.so")
ROADWORKS = os.path.join(BUILD, "app", "roadworks")
ROADCALC = os.path.join(BUILD, "cli", "roadcalc")
# Every calculator sheet, as roadcalc --help lists them.
SHEETS = subprocess.run(["sh", os.path.join(HERE, "..", "tests", "robustness", "sheet_names.sh"), ROADCALC],
                        capture_output=True, text=True, check=True).stdout.split()


def bench(name):
    return os.path.join(BUILD, "bench", name)


failures = []


def report(figure, ratio, detail, goal, met):
    if not met:
        failures.append(figure)
    print("%-50s %7.3f  %-46s goal %-8s %s" % (figure, ratio, detail, goal, "met" if met else "MISSED"), flush=True)


# --- one X server for the whole run ------------------------------------------

def start_xvfb():
    display = next(n for n in range(90, 200) if not os.path.exists("/tmp/.X11-unix/X%d" % n)
                   and not os.path.exists("/tmp/.X%d-lock" % n))
    server = subprocess.Popen(["Xvfb", ":%d" % display, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists("/tmp/.X11-unix/X%d" % display):
            break
        time.sleep(0.05)
    return server, ":%d" % display


XVFB, DISPLAY = start_xvfb()
ENV = dict(os.environ, DISPLAY=DISPLAY, LD_PRELOAD=PROBE)
ENV.pop("QT_QPA_PLATFORM", None)
ENV.pop("WAYLAND_DISPLAY", None)


# --- start to the first painted window ------------------------------------------

def first_paint(program):
    """Milliseconds from just before exec to the first painted window, and
    the probe's report of what existed by then."""
    env = dict(ENV, ROADWORKS_PROBE="first-paint")
    read, write = os.pipe()
    started = time.monotonic_ns()
    pid = os.posix_spawn(program, [program], env,
                         file_actions=[(os.POSIX_SPAWN_DUP2, write, 1),
                                       (os.POSIX_SPAWN_OPEN, 2, "/dev/null", os.O_WRONLY, 0)])
    os.close(write)
    out = b""
    while chunk := os.read(read, 65536):
        out += chunk
    os.close(read)
    os.waitpid(pid, 0)
    lines = dict((line.split(" ", 1) + [""])[:2] for line in out.decode().splitlines())
    return (int(lines["painted"]) - started) / 1e6, lines


def start_up():
    turns = 10 if QUICK else 40
    program, bare = [], []
    first_paint(ROADWORKS), first_paint(bench("bare_window"))  # warm the caches
    report_lines = None
    for _ in range(turns):
        ms, lines = first_paint(ROADWORKS)
        program.append(ms)
        report_lines = report_lines or lines
        bare.append(first_paint(bench("bare_window"))[0])
    ratio = statistics.median(a / b for a, b in zip(program, bare))
    report("start to the first painted Form1", ratio,
           "%.1f ms vs bare window %.1f ms" % (statistics.median(program), statistics.median(bare)),
           "<= 1.10", ratio <= 1.10)

    # Lazy start-up: only Form1 has a native window; the one font file is the
    # standard face's; the pictures decoded are Form1's welcome picture, its
    # 32 px icon, and the three sizes of the menu bar's own extension arrow.
    windows = report_lines["windows"].split()
    fonts = report_lines["fonts"].split()
    images = sorted(report_lines["images"].split())
    expected_images = sorted(["118x87", "32x32", "8x5", "16x10", "32x20"])
    lazy = windows == ["roadworks::MainWindow:Form1"] and fonts == ["uming.ttc"] and images == expected_images
    if not lazy:
        failures.append("lazy start-up")
    print("%-50s %s: windows %s; %s widgets; fonts %s; pictures %s" % (
        "start-up stays lazy", "yes" if lazy else "NO", " ".join(windows), report_lines["widgets"],
        " ".join(fonts), " ".join(images)), flush=True)


# --- the first opening of each window from the menu -----------------------------

def opening(program, action):
    """Milliseconds from triggering the menu action to the first paint of the
    window it opens, in a program just started, and that window's name and
    widget count."""
    out = subprocess.run([program], env=dict(ENV, ROADWORKS_PROBE="open:" + action), capture_output=True,
                         text=True, check=True).stdout
    lines = dict((line.split(" ", 1) + [""])[:2] for line in out.splitlines())
    return int(lines["opened"]) / 1e6, (lines["window"], lines["widgets"])


def first_openings():
    turns = 5 if QUICK else 15
    menu = subprocess.run([bench("bare_copy"), "--list"], capture_output=True, text=True, check=True).stdout
    for action, window in (line.split() for line in menu.splitlines()):
        opening(ROADWORKS, action), opening(bench("bare_copy"), action)  # warm the caches
        program, bare = [], []
        for _ in range(turns):
            ms, opened = opening(ROADWORKS, action)
            program.append(ms)
            ms, bare_opened = opening(bench("bare_copy"), action)
            bare.append(ms)
            if opened != bare_opened or opened[0] != window:
                sys.exit("%s: the program opened %s with %s widgets, the bare copy %s with %s" % (
                    action, *opened, *bare_opened))
        ratio = statistics.median(a / b for a, b in zip(program, bare))
        report("first opening of %s, menu to first paint" % window, ratio,
               "%.1f ms vs bare copy %.1f ms, %s widgets" % (statistics.median(program), statistics.median(bare),
                                                              opened[1]), "<= 1.5", ratio <= 1.5)


# --- Google Benchmark binaries -------------------------------------------------

def google_benchmark(program, repetitions, extra=()):
    """Median time of each benchmark "figure/side" over interleaved repetitions."""
    out = subprocess.run([program, "--benchmark_format=json", "--benchmark_repetitions=%d" % repetitions,
                          "--benchmark_enable_random_interleaving=true", *extra],
                         env=ENV, capture_output=True, text=True, check=True).stdout
    times = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("run_type") == "iteration":
            name = run["run_name"].removesuffix("/real_time")
            times.setdefault(name, []).append(run["real_time"])
    return {name: statistics.median(values) for name, values in times.items()}


def pairs(medians):
    figures = {}
    for name, value in medians.items():
        figure, side = name.rsplit("/", 1)
        figures.setdefault(figure, {})[side] = value
    return figures


def calculate_clicks():
    medians = google_benchmark(bench("calculate_bench"), 5 if QUICK else 20, ["--benchmark_min_time=0.1"])
    for sheet in SHEETS:
        sides = pairs(medians)["calculate " + sheet]
        ratio = sides["rule"] / sides["bare"]
        report("one Calculate click on " + sheet, ratio,
               "%.0f us vs writing the texts %.0f us" % (sides["rule"] / 1e3, sides["bare"] / 1e3),
               "<= 1.5", ratio <= 1.5)


def number_rules():
    medians = google_benchmark(bench("numbers_bench"), 5 if QUICK else 20)
    bare = {"readnum": "from_chars", "shownum": "to_chars general 15", "showpattern": "to_chars"}
    goals = {"readnum": 1.5, "shownum": 0.6, "showpattern": 1.5}
    for rule, sides in pairs(medians).items():
        ratio = sides["rule"] / sides["bare"]
        report(rule + " against bare " + bare[rule], ratio,
               "%.1f ns vs %.1f ns a value" % (sides["rule"] / 1024, sides["bare"] / 1024),
               "<= %g" % goals[rule], ratio <= goals[rule])


def job_reader():
    """The job file's reader on objects of many keys and a wide array, each
    shape at 10^4, 10^5 and 10^6 keys: its time per key at 10^6 against its
    time per key at 10^4, which a reader linear in the file keeps near 1."""
    medians = google_benchmark(bench("job_reader_bench"), 3 if QUICK else 7)
    shapes = {}
    for name, value in medians.items():
        _, shape, n = name.split("/")
        shapes.setdefault(shape, {})[int(n)] = value / int(n)
    for shape, per_key in shapes.items():
        ratio = per_key[10**6] / per_key[10**4]
        report("reading a job, 10^6 keys (%s) per key vs 10^4" % shape, ratio,
               "%.0f / %.0f / %.0f ns a key at 10^4 / 10^5 / 10^6" % tuple(
                   per_key[n] * 1e6 for n in (10**4, 10**5, 10**6)), "<= 2", ratio <= 2)


# --- roadcalc as a whole process -----------------------------------------------

def wall(command):
    started = time.monotonic()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.monotonic() - started


def side_by_side(*commands, turns):
    """The commands' wall times, the commands taking turns (A B C A B C ...)."""
    for command in commands:
        wall(command)  # warm the caches
    times = [[] for _ in commands]
    for _ in range(turns):
        for command, spent in zip(commands, times):
            spent.append(wall(command))
    return times


def roadcalc_rows(data):
    rows = 200000 if QUICK else 1000000
    for sheet in SHEETS:
        path = os.path.join(data, "%s-%d.csv" % (sheet, rows))
        with open(path, "wb") as out:
            subprocess.run([bench("make_rows"), sheet, str(rows)], stdout=out, check=True)
        calc, floor = side_by_side([ROADCALC, sheet, "--csv", path], [bench("floor"), sheet, path],
                                   turns=3 if QUICK else 7)
        ratio = statistics.median(a / b for a, b in zip(calc, floor))  # roadcalc's time over the floor's
        report("roadcalc %s --csv, %d rows" % (sheet, rows), ratio,
               "%.2f s vs the floor %.2f s" % (statistics.median(calc), statistics.median(floor)),
               "<= 1.3", ratio <= 1.3)


def roadcalc_python(data):
    rows = 20000 if QUICK else 100000
    for sheet in SHEETS:
        path = os.path.join(data, "%s-%d.csv" % (sheet, rows))
        with open(path, "wb") as out:
            subprocess.run([bench("make_rows"), sheet, str(rows)], stdout=out, check=True)
        calc, python, floor = side_by_side([ROADCALC, sheet, "--csv", path],
                                           [sys.executable, os.path.join(HERE, "roadcalc.py"), sheet, path],
                                           [bench("floor"), sheet, path], turns=3 if QUICK else 5)
        ratio = statistics.median(b / a for a, b in zip(calc, python))
        report("roadcalc %s --csv against Python, %d rows" % (sheet, rows), ratio,
               "%.3f s vs %.3f s" % (statistics.median(calc), statistics.median(python)), ">= 10", ratio >= 10)
        # No goal: how far the floor itself is ahead of Python on the same rows.
        print("    the floor against Python, the same turns: %.2f (%.3f s)" % (
            statistics.median(b / f for f, b in zip(floor, python)), statistics.median(floor)), flush=True)


def job_opening(data):
    """A job of 10 000 sections, a quarter on each sheet, opened as the job
    window opens it (open_job: the file read, every section calculated, each
    sheet's summary and the items), against roadcalc SHEET --csv on the same
    rows, one process per sheet, their times added. The job is stored from
    those very rows by roadcalc SHEET --csv FILE --job JOB."""
    sections, turns = 10000, 5 if QUICK else 15
    job = os.path.join(data, "job-%d.rwjob" % sections)
    for stale in (job, job + "~"):
        if os.path.exists(stale):
            os.remove(stale)
    csvs = []
    for sheet in SHEETS:
        path = os.path.join(data, "%s-job-%d.csv" % (sheet, sections // len(SHEETS)))
        with open(path, "wb") as out:
            subprocess.run([bench("make_rows"), sheet, str(sections // len(SHEETS))], stdout=out, check=True)
        subprocess.run([ROADCALC, sheet, "--csv", path, "--job", job], stdout=subprocess.DEVNULL, check=True)
        csvs.append((sheet, path))
    opening = [bench("open_job"), job]
    rows = [[ROADCALC, sheet, "--csv", path] for sheet, path in csvs]
    wall(opening), [wall(command) for command in rows]  # warm the caches
    opened, calculated = [], []
    for _ in range(turns):
        opened.append(wall(opening))
        calculated.append(sum(wall(command) for command in rows))
    ratio = statistics.median(a / b for a, b in zip(opened, calculated))
    report("opening a job of %d sections" % sections, ratio,
           "%.3f s vs roadcalc --csv %.3f s" % (statistics.median(opened), statistics.median(calculated)),
           "<= 2", ratio <= 2)


def job_sheet():
    """The job's calculation sheet of 200 sections, a quarter on each sheet,
    written as a PDF (计算书… then 导出PDF…), against filling its 汇总 after a
    change; the two take turns inside job_sheet_bench, which also says where
    the PDF's time goes."""
    out = subprocess.run([bench("job_sheet_bench"), "200", "3" if QUICK else "7"], capture_output=True, text=True,
                         check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    values = dict(line.split(" ", 1) for line in out.splitlines())
    ratio = float(values["ratio"])
    report("the job's PDF, 200 sections (%s pages)" % values["pages"], ratio,
           "%.3f s vs 汇总 %.4f s; %s" % (float(values["pdf"]), float(values["summary"]), values["parts:"]),
           "< 3", ratio < 3)


# --- the whole program up: idle CPU and resident memory --------------------------

def cpu_seconds(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
                total += int(stat.read().split()[0])
        except FileNotFoundError:
            pass
    return total / 1e9


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


def resident_parts(pid):
    """Resident KiB by what the pages hold."""
    parts = {}
    kind = "other"
    with open("/proc/%d/smaps" % pid) as smaps:
        for line in smaps:
            fields = line.split()
            if "-" in fields[0] and not fields[0].endswith(":"):
                path = fields[5] if len(fields) > 5 else ""
                kind = ("window pixels" if path.startswith(("/memfd:", "/SYSV")) else
                        "fonts" if path.endswith((".ttc", ".ttf", ".otf")) else
                        "code and data of libraries" if ".so" in path or path.startswith("/work") else
                        "heap and other private memory")
            elif fields[0] == "Rss:":
                parts[kind] = parts.get(kind, 0) + int(fields[1])
    return parts


def idle(command, seconds):
    """CPU share of one core over `seconds` once the windows are up, the
    resident memory at the end, and what it is made of."""
    process = subprocess.Popen(command, env=dict(ENV, ROADWORKS_PROBE="ready"), stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    process.stdout.readline()
    time.sleep(1.0)
    cpu, started = cpu_seconds(process.pid), time.monotonic()
    time.sleep(seconds)
    share = (cpu_seconds(process.pid) - cpu) / (time.monotonic() - started)
    rss = resident_kib(process.pid), resident_parts(process.pid)
    process.terminate()
    process.wait()
    return share, rss[0], rss[1]


def whole_program():
    seconds, turns = (5, 3) if QUICK else (20, 3)
    for label, args in (("", ["--every-window"]), (" (all eight on screen)", ["--all-on-screen"])):
        program, bare = [], []
        for _ in range(turns):
            program.append(idle([bench("every_window")] + args, seconds))
            bare.append(idle([bench("bare_copy")] + args, seconds))
        share = statistics.median(p[0] for p in program) * 100
        report("CPU while idle, every window open" + label, share, "%% of one core, over %d x %d s" % (turns, seconds),
               "< 0.1", share < 0.1)
        ratio = statistics.median(p[1] / b[1] for p, b in zip(program, bare))
        report("resident memory, every window open" + label, ratio, "%.1f MiB vs bare copy %.1f MiB" % (
            statistics.median(p[1] for p in program) / 1024, statistics.median(b[1] for b in bare) / 1024),
               "<= 1.15", ratio <= 1.15)
        parts, bare_parts = program[-1][2], bare[-1][2]
        print("    of which, MiB (bare copy):  " + ";  ".join(
            "%s %.1f (%.1f)" % (kind, parts[kind] / 1024, bare_parts.get(kind, 0) / 1024)
            for kind in sorted(parts, key=lambda k: -parts[k])), flush=True)


def clock_ticks():
    """Not a figure with a goal: what one tick of a clock costs, the idle
    program's work, beside a plain label taking a new text."""
    out = subprocess.run([bench("tick_bench"), "--benchmark_format=json", "--benchmark_repetitions=%d" % (
        3 if QUICK else 10)], env=ENV, capture_output=True, text=True, check=True).stdout
    times = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("run_type") == "iteration":
            times.setdefault(run["run_name"], []).append(run["cpu_time"])
    print("    one clock tick, CPU until flushed:  " + ";  ".join(
        "%s %.0f us" % (name, statistics.median(values) / 1e3) for name, values in times.items()), flush=True)


def machine():
    with open("/proc/cpuinfo") as info:
        model = next((line.split(":", 1)[1].strip() for line in info if line.startswith("model name")), "?")
    print("machine: %d processors, %s; Qt %s; Xvfb %s" % (
        os.cpu_count(), model, subprocess.run(["qtpaths6", "--qt-version"], capture_output=True,
                                                text=True).stdout.strip() or "6", DISPLAY), flush=True)


def with_data(*figures):
    def run():
        with tempfile.TemporaryDirectory() as data:
            for figure in figures:
                figure(data)
    return run


# Each figure by the name --only takes, in the order of a full run.
FIGURES = {
    "start-up": start_up,
    "openings": first_openings,
    "clicks": calculate_clicks,
    "numbers": number_rules,
    "roadcalc": with_data(roadcalc_rows, roadcalc_python, job_opening),
    "job": with_data(job_opening),
    "job-sheet": job_sheet,
    "job-reader": job_reader,
    "idle": whole_program,
    "ticks": clock_ticks,
}
chosen = [FIGURES[name] for name in ONLY] if ONLY else [f for name, f in FIGURES.items() if name != "job"]

try:
    machine()
    for figure in chosen:
        figure()
finally:
    XVFB.terminate()
    XVFB.wait()

print("%d figures missed their goal%s" % (len(failures), (": " + ", ".join(failures)) if failures else ""))
sys.exit(1 if failures else 0)
