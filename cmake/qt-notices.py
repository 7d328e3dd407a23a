"""Writes the notices of the third-party code built into the shipped Qt:
qt-notices.py ATTRIBUTIONS OUT.txt

ATTRIBUTIONS is the folder scripts/windows/qt.sh keeps beside Qt's licences:
one folder for each part of Qt's source with third-party code in what the
packages ship, holding its qt_attribution.json and the licence files it
names. Each component is written with its name, version, where Qt uses it,
its licence, its copyright lines as the attribution gives them, and then the
text of its licence."""
import json
import os
import sys


def entries(folder):
    with open(os.path.join(folder, "qt_attribution.json"), encoding="utf-8") as file:
        # Some attributions hold line breaks inside their strings.
        found = json.loads(file.read(), strict=False)
    return found if isinstance(found, list) else [found]


def copyright_lines(entry):
    text = entry.get("Copyright", "")
    lines = text if isinstance(text, list) else text.splitlines()
    return [line.strip() for line in lines if line.strip()]


def main(attributions, out):
    parts = []
    for name in sorted(os.listdir(attributions)):
        folder = os.path.join(attributions, name)
        for entry in entries(folder):
            lines = copyright_lines(entry)
            if not lines:
                sys.exit(f"qt-notices: {entry['Id']} has no copyright lines")
            head = [entry["Name"] + (f" {entry['Version']}" if entry.get("Version") else "")]
            head.append(f"  {entry['QtUsage'].strip()}")
            head.append(f"  Licence: {entry.get('License', entry.get('LicenseId', 'none given'))}")
            head += [f"  {line}" for line in lines]
            texts = [entry.get("LicenseFile")] + entry.get("LicenseFiles", [])
            for text in filter(None, texts):
                with open(os.path.join(folder, os.path.basename(text)), encoding="utf-8", errors="replace") as file:
                    head += ["", file.read().rstrip()]
            parts.append("\n".join(head))
    rule = "\n\n" + "-" * 78 + "\n\n"
    with open(out, "w", encoding="utf-8", newline="\r\n") as file:
        file.write("The third-party code built into Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll,\n"
                   "Qt6PrintSupport.dll and the plugins of this folder, each with its\n"
                   "copyright holders and licence, from Qt's qt_attribution.json files.")
        file.write(rule + rule.join(parts) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
