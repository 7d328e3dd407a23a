#!/usr/bin/env python3
"""The four sheets' formulas, written plainly in Python: what roadcalc
SHEET --csv FILE is weighed against. Usage: roadcalc.py SHEET FILE (CSV out
on standard output: the given columns, the results, warn)."""
import csv
import math
import sys


def read(text):
    try:
        return float(text.strip())
    except ValueError:
        return 0.0


def show(value):
    text = "%.15g" % value
    if "e" in text:
        mantissa, exponent = text.split("e")
        text = "%sE%s%02d" % (mantissa, exponent[0], abs(int(exponent)))
    return "0" if text == "-0" else text


def pattern(value, decimals):
    text = "%.*f" % (decimals, value)
    return text[:-1] if text.endswith("0") else text


def whole(value):
    # round() takes an exact half to the even neighbour, at any size.
    if not math.isfinite(value):
        raise ValueError("beyond the double range")
    return round(value)


def cjsl(f):
    k = whole(read(f["cscd"]))
    f["pssl"] = f["cssl"] = str(k)
    f["zbpssl"] = f["zbpscd"]
    a = whole(read(f["cdmj"]))
    f["xlslqsl"] = f["zlslqsl"] = f["xfcsl"] = show(a - k * 0.35)
    t = read(f["zlsdw"]) + read(f["xlsdw"]) + read(f["xfcdw"]) + read(f["ehssdw"])
    b = whole(((t - 0.175) / 2 + 0.3) * k + a)
    f["ehsssl"] = pattern(b, 3)
    f["htsl"] = show((read(f["htdw"]) / 2 + 0.1) * k + b)
    f["hnthjsl"] = show(k * 0.036875 + read(f["zbpscd"]) * 0.021)
    f["dbmjsl"] = f["sjsl"] = f["xshntsl"] = show(read(f["rxdmj"]) - k * 0.125 - read(f["zbpscd"]) * 0.12)
    f["shtsl"] = f["rxdmj"]
    return any(read(f[n]) < 0 for n in ("xlslqsl", "zlslqsl", "xfcsl", "dbmjsl"))


def dl2(f):
    r = lambda n: read(f[n])
    f["Text6"] = f["Text8"] = f["Text10"] = show(r("Text1") - r("Text3") * 0.35)
    layers = r("Text5") + r("Text7") + r("Text9") + r("Text11")
    f["Text12"] = show(r("Text1") + ((layers - 0.175) / 2 + 0.3) * r("Text3"))
    f["Text14"] = show(r("Text12") + (r("Text13") + 0.1) * r("Text3"))
    f["Text16"] = f["Text18"] = f["Text20"] = show(r("Text2") - r("Text4") * 0.35)
    layers = r("Text15") + r("Text17") + r("Text19") + r("Text21")
    f["Text22"] = show(r("Text2") + ((layers - 0.175) / 2 + 0.3) * r("Text4"))
    f["Text24"] = show(r("Text22") + (r("Text23") + 0.1) * r("Text4"))
    f["Text27"] = f["Text28"] = show(r("Text3") + r("Text4"))
    f["Text29"] = show(r("Text25") + r("Text26"))
    f["Text32"] = f["Text34"] = f["Text36"] = show(r("Text39") - r("Text40") * 0.125 - r("Text29") * 0.12)
    f["Text38"] = f["Text39"]
    f["Text30"] = show(r("Text29") * 0.021 + r("Text27") * 0.036875)
    return any(r("Text%d" % n) < 0 for n in (6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 27, 28, 29, 30, 32, 34, 36, 38))


def jtgcl(f):
    r = lambda n: read(f[n])
    f["Text7"] = show(r("Text5") * r("Text3") * 0.4)
    f["Text8"] = show(r("Text6") * r("Text4"))
    f["Text9"] = show(r("Text12") * 0.4)
    f["Text10"] = show(r("Text1") * 0.54 + r("Text2") * 0.75 + r("Text13") * 0.986 + r("Text14") * 1.25 + r("Text15"))
    f["Text11"] = show(r("Text7") + r("Text8") + r("Text9") + r("Text10"))
    return False


def tsldcl(f):
    r = lambda n: read(f[n])
    f["Text8"] = f["Text1"]
    f["Text9"] = show(r("Text2") - r("Text3"))
    f["Text10"] = f["Text2"]
    f["Text11"] = f["Text3"]
    f["Text12"] = pattern(r("Text4") - r("Text6") - r("Text7"), 4)
    f["Text13"] = show(r("Text9") + r("Text5"))
    f["Text14"] = show(r("Text1") * r("Text3"))
    f["Text15"] = show(r("Text1") * r("Text5"))
    f["Text16"] = show(r("Text1") * (r("Text12") - r("Text13")))
    return False


def main():
    sheet = {"cjsl": cjsl, "dl2": dl2, "jtgcl": jtgcl, "tsldcl": tsldcl}[sys.argv[1]]
    with open(sys.argv[2], newline="", encoding="utf-8-sig") as source:
        rows = csv.DictReader(source)
        out = None
        for row in rows:
            fields = dict(row)
            try:
                fields["warn"] = "yes" if sheet(fields) else "no"
            except (ValueError, KeyError) as refusal:
                fields = dict(row, warn="no", error=str(refusal))
            if out is None:
                out = csv.DictWriter(sys.stdout, list(fields) + ["error"], lineterminator="\n")
                out.writeheader()
            out.writerow(fields)


if __name__ == "__main__":
    main()
