#!/usr/bin/python3
# Reference values for the workbook tests of formula ranges, blank cells,
# prefixed function names and sheet-qualified local names: each book is
# written by openpyxl as the tests write it, recalculated by Gnumeric
# (`ssconvert --recalc`), and the values of the cells the tests read are
# printed as workbook-ranges-reference.txt holds them.
import csv
import os
import subprocess
import sys
import tempfile

from openpyxl import Workbook
from openpyxl.workbook.defined_name import DefinedName

BOOKS = {}


def book(name):
    def add(build):
        BOOKS[name] = build
        return build
    return add


@book("product-mix")
def product_mix(wb):
    # The solver's optimum put into the units: the formulas at that point.
    s = wb.active
    s.title = "Mix"
    for column, title in zip("ABCDEF", ("product", "units", "profit", "total", "wood", "used")):
        s[f"{column}1"] = title
    for row, (product, units, profit, wood) in enumerate(
            [("chairs", 100, 45, 2), ("tables", 40, 80, 5), ("desks", 0, 110, 7)], 2):
        s[f"A{row}"] = product
        s[f"B{row}"] = units
        s[f"C{row}"] = profit
        s[f"E{row}"] = wood
        s[f"D{row}"] = f"=B{row}*C{row}"
        s[f"F{row}"] = f"=B{row}*E{row}"
    s["D5"] = "=SUM(D2:D4)"
    s["F5"] = "=SUM(F2:F4)"
    return [("Mix", c) for c in ("D2", "D3", "D4", "D5", "F5")]


@book("formula-cells")
def formula_cells(wb):
    s = wb.active
    s.title = "Calc"
    s["A1"], s["A2"], s["A3"] = 3, 4, "=A1*2"
    s["B1"] = "=SUM(A1:A3)"
    s["B2"] = "=AVERAGE(A1:A3)"
    s["B3"] = "=_xlfn.STDEV.S(A1:A3)"
    return [("Calc", c) for c in ("B1", "B2", "B3")]


@book("blanks")
def blanks(wb):
    s = wb.active
    s.title = "Blanks"
    s["A2"], s["A3"], s["A4"], s["A5"] = 3, 4, 5, "txt"
    s["C1"] = "=A2*2"
    formulas = ["=AVERAGE(A1:A9)", "=COUNT(A1:A9)", "=COUNTA(A1:A9)", "=COUNTBLANK(A1:A9)",
                "=MIN(A1:A9)", "=ISBLANK(A1)", "=A1+1", "=COUNTBLANK(C1:C3)",
                "=AVERAGE(C1:C3)", "=MAX(A6:A9,C1:C3)"]
    for row, f in enumerate(formulas, 1):
        s[f"B{row}"] = f
    return [("Blanks", f"B{row}") for row in range(1, len(formulas) + 1)]


@book("local-names")
def local_names(wb):
    one = wb.active
    one.title = "One"
    two = wb.create_sheet("Two")
    three = wb.create_sheet("Three")
    one["B3"], two["B3"], three["B3"] = 10, 20, 1000
    wb.defined_names.append(DefinedName("LOCAL_B3", attr_text="One!$B$3", localSheetId=0))
    wb.defined_names.append(DefinedName("LOCAL_B3", attr_text="Two!$B$3", localSheetId=1))
    wb.defined_names.append(DefinedName("LOCAL_B3", attr_text="Three!$B$3"))
    for sheet in (one, two, three):
        sheet["A1"] = "=LOCAL_B3"
        sheet["A2"] = "=One!LOCAL_B3"
        sheet["A3"] = '="+"&Two!LOCAL_B3'
        sheet["A4"] = "=Three!LOCAL_B3*2"
    return [(s, c) for s in ("One", "Two", "Three") for c in ("A1", "A2", "A3", "A4")]


def recalculated(path, sheets):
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
    column = ord(a1[0]) - ord("A")
    row = int(a1[1:]) - 1
    return rows[row][column] if row < len(rows) and column < len(rows[row]) else ""


def main():
    with tempfile.TemporaryDirectory() as folder:
        for name, build in BOOKS.items():
            wb = Workbook()
            cells = build(wb)
            path = os.path.join(folder, name + ".xlsx")
            wb.save(path)
            values = recalculated(path, wb.sheetnames)
            for sheet, a1 in cells:
                print(f"{name} {sheet}!{a1} {cell(values[sheet], a1)}")


if __name__ == "__main__":
    sys.exit(main())
