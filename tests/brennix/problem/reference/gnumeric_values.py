# The values Gnumeric gives a workbook's cells once it has recalculated
# them (`ssconvert --recalc`), for the reference scripts beside this one.
import csv
import os
import re
import subprocess
import tempfile


def recalculated(path, sheets):
    """The rows of each sheet's text, by sheet name."""
    out = {}
    with tempfile.TemporaryDirectory() as folder:
        target = os.path.join(folder, "out.csv")
        subprocess.run(["ssconvert", "--recalc", "-S", path, target], check=True,
                       stderr=subprocess.DEVNULL)
        for index, sheet in enumerate(sheets):
            with open(f"{target}.{index}", newline="") as f:
                out[sheet] = list(csv.reader(f))
    return out


def cell(rows, a1):
    """The text of the cell at a1 in a sheet's rows (which start at A1)."""
    letters = re.match(r"[A-Z]+", a1).group(0)
    column = 0
    for letter in letters:
        column = column * 26 + ord(letter) - ord("A") + 1
    row = int(a1[len(letters):]) - 1
    return rows[row][column - 1] if row < len(rows) and column - 1 < len(rows[row]) else ""
