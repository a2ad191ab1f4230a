#!/usr/bin/python3
# Reference values for the workbook tests of formula ranges, blank cells,
# prefixed function names and sheet-qualified local names: each book is
# written by openpyxl as the tests write it, recalculated by Gnumeric
# (`ssconvert --recalc`), and the values of the cells the tests read are
# printed as workbook-ranges-reference.txt holds them.
import os
import sys
import tempfile

from openpyxl import Workbook
from openpyxl.workbook.defined_name import DefinedName

from gnumeric_values import cell, recalculated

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


# The classes of formulas a workbook's calculation reads over its own
# cells. A cell listed with a value of its own is not Gnumeric's: the value
# is a closed form (Gnumeric lacks the function, as it lacks LET, LAMBDA,
# AGGREGATE, SUBTOTAL's 101-111 and structured references) or, for a span of
# sheets under a function that does not spread over sheets, the #REF! that
# the workbook models give; a subtotal read as an argument of its own is
# skipped as a nested one is (Gnumeric counts it).
@book("large-ranges")
def large_ranges(wb):
    s = wb.active
    s.title = "Big"
    for row in range(1, 5001):
        s[f"A{row}"] = row
    for row in range(1, 2501):
        s[f"B{row}"] = f"=A{row}*2"
    s["C1"] = "=SUM(A1:A5000)"
    s["C2"] = '=SUMIFS(A1:A3000,A1:A3000,">10")'
    s["C3"] = "=COUNTA(B1:B3000)"
    s["C4"] = "=SUM(B1:B2500)"
    return [("Big", c) for c in ("C1", "C2", "C3", "C4")]


@book("whole-columns")
def whole_columns(wb):
    s = wb.active
    s.title = "Cols"
    for row, (key, amount, label) in enumerate([(1, 10, "a"), (2, 20, "b"), (3, 30, "c")], 1):
        s[f"A{row}"], s[f"B{row}"], s[f"C{row}"] = key, amount, label
    s["D1"] = "=SUM(B:B)"
    s["D2"] = "=VLOOKUP(3,A:C,2,FALSE)"
    s["D3"] = "=COUNTA(C:C)"
    s["D4"] = "=SUM(2:2)"
    return [("Cols", c) for c in ("D1", "D2", "D3", "D4")]


@book("sheet-spans")
def sheet_spans(wb):
    first = wb.active
    first.title = "S"
    middle = wb.create_sheet("M")
    last = wb.create_sheet("T")
    first["A1"], middle["A1"], last["A1"] = 1, 2, 4
    r = wb.create_sheet("R")
    formulas = ["=SUM(S:T!A1)", "=AVERAGE(S:T!A1)", "=COUNT(S:T!A1)", "=MAX(S:T!A1)",
                "=MIN(S:T!A1)", "=PRODUCT(S:T!A1)", "=SUM(M:T!A1,S!A1)"]
    for row, f in enumerate(formulas, 1):
        r[f"A{row}"] = f
    r["A8"] = "=SUMSQ(S:T!A1)"
    return [("R", f"A{row}") for row in range(1, 8)] + [("R", "A8", "#REF!")]


@book("dynamic")
def dynamic(wb):
    s = wb.active
    s.title = "Dyn"
    s["A1"], s["A2"], s["A3"] = 5, 6, 7
    s["B1"] = "=SUM(OFFSET(A1,0,0,2,1))"
    s["B2"] = '=INDIRECT("A2")'
    s["B3"] = '=INDIRECT("A"&3)*2'
    s["B4"] = "=SUM(OFFSET(A1,1,0,2,1))"
    return [("Dyn", c) for c in ("B1", "B2", "B3", "B4")]


@book("places")
def places(wb):
    # Functions that need their ranges' places: SORTBY, ROW and COLUMN over
    # ranges. Gnumeric lacks SORTBY: B1:B3 sorted by the separate range
    # A1:A3 (3, 1, 2) is b, c, a.
    s = wb.active
    s.title = "Pl"
    for row, (key, label) in enumerate([(3, "a"), (1, "b"), (2, "c")], 1):
        s[f"A{row}"], s[f"B{row}"] = key, label
    s["C1"] = "=INDEX(_xlfn.SORTBY(B1:B3,A1:A3),1)"
    s["C2"] = "=INDEX(_xlfn.SORTBY(B1:B3,A1:A3,-1),1)"
    s["C3"] = "=INDEX(_xlfn.SORTBY(A1:B3,A1:A3),3,2)"
    s["D1"] = "=SUM(ROW(A1:A3))"
    s["D2"] = "=SUM(COLUMN(A1:C1))"
    s["D3"] = "=SUMPRODUCT(ROW(A2:A3)*A2:A3)"
    s["D4"] = "=ROW(A2:A3)"
    s["D5"] = "=MAX(COLUMN(E2:G9))+ROWS(A1:A3)"
    return [("Pl", "C1", "b"), ("Pl", "C2", "a"), ("Pl", "C3", "a")] + [
        ("Pl", f"D{row}") for row in range(1, 6)]


def dotted_pairs(s, undotted_first):
    for row, v in enumerate([2, 4, 4, 5, 9], 1):
        s[f"A{row}"] = v
    pairs = [("=STDEV(A1:A5)", "=_xlfn.STDEV.S(A1:A5)"),
             ("=PERCENTILE(A1:A5,0.3)", "=_xlfn.PERCENTILE.EXC(A1:A5,0.3)"),
             ("=MODE(A1:A5)", "=_xlfn.MODE.SNGL(A1:A5)")]
    for row, pair in enumerate(pairs, 1):
        first, second = pair if undotted_first else pair[::-1]
        s[f"B{row}"], s[f"C{row}"] = first, second
    return [(s.title, f"{c}{row}") for row in range(1, 4) for c in "BC"]


@book("dotted-after")
def dotted_after(wb):
    wb.active.title = "Dot"
    return dotted_pairs(wb.active, True)


@book("dotted-before")
def dotted_before(wb):
    wb.active.title = "Dot"
    return dotted_pairs(wb.active, False)


@book("subtotals")
def subtotals(wb):
    # A1:A3 1, 2, 3; A4 their subtotal; A5 10 in a hidden row; C1 a subtotal
    # of A1:A2. A subtotal skips the subtotals it reads; 9 takes hidden
    # rows, 109 does not; AGGREGATE's option 0 skips subtotals, 5 hidden
    # rows only.
    s = wb.active
    s.title = "Sub"
    s["A1"], s["A2"], s["A3"], s["A4"], s["A5"] = 1, 2, 3, "=SUBTOTAL(9,A1:A3)", 10
    s.row_dimensions[5].hidden = True
    s["C1"] = "=SUBTOTAL(9,A1:A2)"
    s["B1"] = "=SUBTOTAL(9,A1:A5)"
    s["B2"] = "=SUBTOTAL(109,A1:A5)"
    s["B3"] = "=_xlfn.AGGREGATE(9,0,A1:A5)"
    s["B4"] = "=_xlfn.AGGREGATE(9,5,A1:A5)"
    s["B5"] = "=SUBTOTAL(9,C1,A1:A3)"
    s["B6"] = "=SUBTOTAL(1,A1:A5)"
    return [("Sub", "B1"), ("Sub", "B2", 6), ("Sub", "B3", 16), ("Sub", "B4", 12),
            ("Sub", "B5", 6), ("Sub", "B6")]


@book("this-row")
def this_row(wb):
    s = wb.active
    s.title = "Ord"
    for column, title in zip("ABC", ("Qty", "Price", "Total")):
        s[f"{column}1"] = title
    for row, (qty, price) in enumerate([(2, 5), (3, 7), (4, 1.5)], 2):
        s[f"A{row}"], s[f"B{row}"] = qty, price
    s["C2"] = "=[@Qty]*[@Price]"
    s["C3"] = "=Orders[[#This Row],[Qty]]*Orders[[#This Row],[Price]]"
    s["C4"] = "=Orders[@Qty]*Orders[@Price]"
    s["E1"] = "=SUM(Orders[Total])"
    return [("Ord", "C2", 10), ("Ord", "C3", 21), ("Ord", "C4", 6), ("Ord", "E1", 37)]


@book("let-lambda")
def let_lambda(wb):
    s = wb.active
    s.title = "Fn"
    s["A1"], s["A2"] = 3, 4
    s["B1"] = "=_xlfn.LET(_xlpm.s,A1,_xlpm.s*2)"
    s["B2"] = "=Hyp(A1,A2)"
    s["B3"] = "=_xlfn.LET(_xlpm.s,A1,_xlpm.t,A2*_xlpm.s,_xlpm.t-_xlpm.s)"
    s["B4"] = "=_xlfngnumeric.IFNA(1/0,A2)"
    s["B5"] = "=_xlfn.LET(_xlpm.f,_xlfn.LAMBDA(_xlpm.x,_xlpm.x*2),_xlpm.f(A1))"
    # A number in a cell is no function, whatever LAMBDA its number might
    # stand for: MAP over it is #VALUE!.
    s["C1"] = 1
    s["B6"] = "=SUM(_xlfn.MAP(A1:A2,_xlfn.LAMBDA(_xlpm.x,_xlpm.x*100)))"
    s["B7"] = "=SUM(_xlfn.MAP(A1:A2,C1))"
    wb.defined_names.append(
        DefinedName("Hyp", attr_text="_xlfn.LAMBDA(_xlpm.x,_xlpm.y,SQRT(_xlpm.x^2+_xlpm.y^2))"))
    return [("Fn", "B1", 6), ("Fn", "B2", 5), ("Fn", "B3", 9), ("Fn", "B4", "#DIV/0!"),
            ("Fn", "B5", 6), ("Fn", "B6", 700), ("Fn", "B7", "#VALUE!")]


@book("unknown-function")
def unknown_function(wb):
    s = wb.active
    s.title = "Unk"
    s["A1"], s["A2"], s["A3"] = 1, 2, 3
    s["B1"] = "=SUMA(A1:A3)"
    s["B2"] = "=SUM(A1:A3)"
    s["B3"] = "=B2*2"
    s["B4"] = "=B1+1"
    # SUMA is no function of the workbook models' table (Gnumeric has one of
    # its own): its cell, and what reads it, are #NAME?.
    return [("Unk", "B1", "#NAME?"), ("Unk", "B2"), ("Unk", "B3"), ("Unk", "B4", "#NAME?")]


def main():
    with tempfile.TemporaryDirectory() as folder:
        for name, build in BOOKS.items():
            wb = Workbook()
            cells = build(wb)
            path = os.path.join(folder, name + ".xlsx")
            wb.save(path)
            values = recalculated(path, wb.sheetnames)
            for sheet, a1, *closed in cells:
                value = closed[0] if closed else cell(values[sheet], a1)
                print(f"{name} {sheet}!{a1} {value}")


if __name__ == "__main__":
    sys.exit(main())
