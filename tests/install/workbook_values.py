"""The workbook roadcalc --xlsx wrote, as LibreOffice Calc read it and saved
it as CSV (tab-separated, text cells quoted), against what roadcalc computes:
   workbook_values.py EXPECTED CALC POINT
EXPECTED holds roadcalc --job FILE --sheet SHEET as SHEET.csv and --items as
items.csv; CALC holds Calc's CSV of each sheet (NAME-SHEETNAME.csv) and, in
CALC/formulas, the same with the formulas; POINT is the locale's decimal
sign. Every value must be a number equal to the one computed, every label a
text, and every 合计 a SUM formula whose result is the computed sum."""

import csv
import glob
import os
import re
import sys

NUMBER = re.compile(r"^\s*-?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$")
LEADING_NUMBER = re.compile(r"^\s*-?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?")


def calc_rows(path):
    """Calc's CSV: each cell as (quoted, text)."""
    rows = []
    with open(path, encoding="utf-8") as file:
        for line in file.read().split("\n"):
            if line == "":
                continue
            cells = []
            for cell in line.split("\t"):
                if len(cell) >= 2 and cell[0] == '"' and cell[-1] == '"':
                    cells.append((True, cell[1:-1].replace('""', '"')))
                else:
                    cells.append((False, cell))
            rows.append(cells)
    return rows


def expected_rows(path):
    with open(path, encoding="utf-8-sig", newline="") as file:
        return list(csv.reader(file))


failures = []


def check(where, got, expected, point, label=False, result=False):
    """The cell as Calc read the text roadcalc gave; a label is a text
    whatever it holds, a result that begins with a number other than 0 is
    the number 合计 adds for it."""
    quoted, text = got
    leading = LEADING_NUMBER.match(expected)
    if result and leading and float(leading.group(0)) != 0:
        expected = leading.group(0)
    if label:
        if not quoted or text != expected:
            failures.append(f"{where}: {text!r}, not the text {expected!r}")
    elif expected.strip() == "":
        if text != "":
            failures.append(f"{where}: {text!r} where nothing is")
    elif NUMBER.match(expected):
        value = text.replace(point, ".") if point != "." else text
        if quoted or not NUMBER.match(value) or float(value) != float(expected):
            failures.append(f"{where}: {'text ' if quoted else ''}{text!r}, not the number {expected}")
    elif not quoted or text != expected:
        failures.append(f"{where}: {'number ' if not quoted else ''}{text!r}, not the text {expected!r}")


def cell(row, column):
    return row[column] if column < len(row) else (False, "")


def main(expected_dir, calc_dir, point):
    sheets = {}
    for path in glob.glob(os.path.join(calc_dir, "*.csv")):
        rows = calc_rows(path)
        sheets[os.path.basename(path)] = rows
    items = [rows for name, rows in sheets.items() if name.endswith("-汇总.csv")]
    if not items:
        failures.append(f"no 汇总 among {sorted(sheets)}")
    else:
        expected = expected_rows(os.path.join(expected_dir, "items.csv"))
        for r, row in enumerate(expected):
            for c, text in enumerate(row):
                check(f"汇总 row {r + 1} column {c + 1}", cell(items[0][r], c) if r < len(items[0]) else (False, ""),
                      text, point)

    for path in sorted(glob.glob(os.path.join(expected_dir, "*.csv"))):
        name = os.path.basename(path)[:-4]
        if name == "items":
            continue
        expected = expected_rows(path)
        header, body = expected[0], expected[1:]
        first_label = body[0][0]
        found = [(file, rows) for file, rows in sheets.items()
                 if len(rows) > 2 and rows[2][0] == (True, first_label)]
        if len(found) != 1:
            failures.append(f"{name}: no sheet whose first section is {first_label!r}")
            continue
        file, rows = found[0]
        formulas = calc_rows(os.path.join(calc_dir, "formulas", file))
        fields = header[1:header.index("warn")]
        results = [body[-1][1 + f].strip() != "" for f in range(len(fields))]  # the columns 合计 sums
        for r, row in enumerate(body):
            got = rows[2 + r] if 2 + r < len(rows) else []
            is_total = r == len(body) - 1
            where = f"{name} row {3 + r}"
            if is_total:
                check(f"{where} 合计", cell(got, 0), "合计", point)
            else:
                check(f"{where} label", cell(got, 0), row[0], point, label=True)
            for f in range(len(fields)):
                check(f"{where} {fields[f]}", cell(got, 1 + f), row[1 + f], point, result=results[f])
                if is_total and row[1 + f].strip() != "":
                    quoted, formula = cell(formulas[2 + r], 1 + f)
                    if not formula.startswith("=SUM("):
                        failures.append(f"{where} {fields[f]}: {formula!r} is no SUM formula")

    for failure in failures[:40]:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
