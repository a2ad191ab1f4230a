#!/usr/bin/python3
# The workbooks of the tests of cells that a spreadsheet calculates where a
# stricter reading would stop or spoil them: texts read from cells, calls
# of a function that nothing serves, cells that the engine cannot calculate
# beside ordinary ones, and ranges whose ends are computed. Each book is
# written by openpyxl into spreadsheet-cells/ beside this script, then
# recalculated by Gnumeric (`ssconvert --recalc`), and each checked cell is
# printed as spreadsheet-cells-reference.txt holds it, tab-separated: book,
# cell, formula, the value Excel shows, the value the engine gives ("=" when
# it is Excel's), and Gnumeric's value ("-" where Gnumeric lacks the
# function). Where the engine departs from Excel it does so on purpose:
# DATE takes no text for its year, month or day (a text is #VALUE!, written
# in the formula or read from a cell), and REGEXTEST, HYPERLINK and CELL are
# not calculated (the cell is #NAME?, with a warning, and every other cell
# calculates). Where Gnumeric departs from Excel it is not Excel: DVAR of
# one value is #NUM! there (#DIV/0! in Excel), a range may not end in a
# reference that CHOOSE or IF returns (#REF!), SUBTOTAL takes no code from
# 101 on (#NUM!), and IFNA does not see a function it does not know.
import os
import sys

from openpyxl import Workbook

from gnumeric_values import cell, recalculated

HERE = os.path.dirname(os.path.abspath(__file__))
BOOKS = {}

SAME = "="


def book(name):
    def add(build):
        BOOKS[name] = build
        return build
    return add


def write(sheet, rows):
    for a1, formula, *_ in rows:
        sheet[a1] = formula
    return rows


@book("texts")
def texts(wb):
    s = wb.active
    s.title = "S"
    s["A1"], s["A2"], s["A3"], s["A4"], s["A5"], s["A6"] = "123", " 10 ", "5", "12:30", "2", "hello"
    return write(s, [
        ("B1", "=VALUE(A1)", 123, SAME, True),
        ("B2", "=A1+1", 124, SAME, True),
        ("B3", '=" 10 "+0', 10, SAME, True),
        ("B4", "=A2+0", 10, SAME, True),
        ("B5", "=VALUE(A2)", 10, SAME, True),
        ("B6", '=VALUE(" 10 ")', 10, SAME, True),
        ("B7", "=DATE(2024,1,A3)", 45296, "#VALUE!", True),
        ("B8", '=DATE(2024,1,"5")', 45296, "#VALUE!", True),
        ("B9", "=TIMEVALUE(A4)", 12.5 / 24, SAME, True),
        ("B10", "=LEFT(A6,A5)", "hello"[:2], SAME, True),
        ("B11", "=SUM(A1:A3)", 0, SAME, True),
        ("B12", "=VALUE(A6)", "#VALUE!", SAME, True),
    ])


@book("unknown")
def unknown(wb):
    s = wb.active
    s.title = "S"
    s["A1"] = "inputs in G4:G7"  # Gnumeric's text of the sheet starts at A1
    for row, v in enumerate([1, 2, 3, 4], 4):
        s[f"G{row}"] = v
    return write(s, [
        ("B1", '=IFERROR(SUMM(G4:G7),"masked!")', "masked!", SAME, True),
        ("B2", "=ISERROR(SUMM(1))", "TRUE", SAME, True),
        ("B3", "=IFNA(SUMM(1),7)", "#NAME?", SAME, False),
        ("B4", "=SUMM(G4:G7)", "#NAME?", SAME, True),
        ("B5", "=B4+1", "#NAME?", SAME, True),
        ("B6", '=IFERROR(B4,"m")', "m", SAME, True),
        ("B7", "=SUM(G4:G7)", 10, SAME, True),
    ])


@book("uncalculated")
def uncalculated(wb):
    s = wb.active
    s.title = "S"
    s["A1"] = "inputs in B2:B7"  # Gnumeric's text of the sheet starts at A1
    for row, v in enumerate([2, 4, 6, 8, 10, 12], 2):
        s[f"B{row}"] = v
    # A database whose records hold a blank, a text and a truth value, and
    # criteria computed by formulas.
    s["H1"], s["I1"] = "k", "v"
    for row, (k, v) in enumerate([(1, 10), (None, 20), (3, 30), (4, "x"), (True, 50)], 2):
        if k is not None:
            s[f"H{row}"] = k
        s[f"I{row}"] = v
    s["K1"], s["K2"] = "k", '=">"&1'
    s["L1"], s["L2"] = "k", "=1+1"
    s["F1"] = "=E1"
    return write(s, [
        ("C1", '=_xlfn.REGEXTEST("a","a")', "TRUE", "#NAME?", False),
        ("C2", '=_xlfn.REGEXEXTRACT("abc","b")', "b", "#NAME?", False),
        ("C3", '=HYPERLINK("http://example.com","y")', "y", "#NAME?", True),
        ("C4", '=ROW(INDIRECT("NonExist!W3"))', "#REF!", SAME, True),
        ("C5", "=SUBTOTAL(109,OFFSET(A1,1,1):OFFSET(A1,6,1))", 42, SAME, True),
        ("C6", "=SUBTOTAL(9,B2:OFFSET(B2,2,0))", 12, SAME, True),
        ("B8", '=CELL("col",A8:C8)', 1, "#NAME?", True),
        ("E1", "=FORMULATEXT(F1)", "=E1", SAME, False),
        ("C9", "=C1", "TRUE", "#NAME?", False),
        ("C10", '=DCOUNT(H1:I6,"v",K1:K2)', 1, SAME, True),
        ("C11", '=DMIN(H1:I6,"v",K1:K2)', 30, SAME, True),
        ("C12", '=DVAR(H1:I6,"v",K1:K2)', "#DIV/0!", SAME, True),
        ("C13", '=DSUM(H1:I6,"v",K1:K2)', 30, SAME, True),
        ("C14", '=DCOUNT(H1:I6,"v",L1:L2)', 0, SAME, True),
        ("C15", "=SUM(B2:B7)", 42, SAME, True),
    ])


@book("computed-ends")
def computed_ends(wb):
    s = wb.active
    s.title = "S"
    for row in range(1, 6):
        s[f"A{row}"] = row
    # Formula cells that a computed range reaches before their turn (the
    # cells are calculated row by row): C3 reads nothing, C4 reads A4.
    s["C2"], s["C3"], s["C4"] = "=A2*10", "=7+0", "=A4*10"
    return write(s, [
        ("B1", "=SUM(A1:OFFSET(A1,4,0))", 15, SAME, True),
        ("B2", "=SUM(A2:CHOOSE(3,A3,A4,A5))", 14, SAME, True),
        ("B3", "=SUM(A1:INDEX(A1:A5,5))", 15, SAME, True),
        ("B4", "=SUM(A1:IF(TRUE,A3,A4))", 6, SAME, True),
        ("B5", '=SUM(A1:INDIRECT("A2"))', 3, SAME, True),
        ("B6", "=SUM(OFFSET(A1,1,0):A5)", 14, SAME, True),
        ("B7", "=SUM(INDEX(A1:A5,2):INDEX(A1:A5,4))", 9, SAME, True),
        ("B8", "=SUM(OFFSET(A1,1,0):OFFSET(A1,3,0))", 9, SAME, True),
        ("D1", "=SUM(C2:OFFSET(C2,2,0))", 67, SAME, True),
        ("D2", "=SUM(OFFSET(C1,1,0,3,1))", 67, SAME, True),
        ("D3", '=SUM(INDIRECT("C2:C4"))', 67, SAME, True),
    ])


@book("together")
def together(wb):
    s = wb.active
    s.title = "S"
    s["A1"] = "123"
    for row in range(2, 6):
        s[f"A{row}"] = row
    for row, v in enumerate([1, 2, 3, 4], 4):
        s[f"G{row}"] = v
    return write(s, [
        ("B1", "=VALUE(A1)", 123, SAME, True),
        ("B2", '=IFERROR(SUMM(G4:G7),"x")', "x", SAME, True),
        ("B3", '=_xlfn.REGEXTEST("a","a")', "TRUE", "#NAME?", False),
        ("B4", "=SUM(A1:OFFSET(A1,4,0))", 14, SAME, True),
    ])


def main():
    folder = os.path.join(HERE, "spreadsheet-cells")
    os.makedirs(folder, exist_ok=True)
    for name, build in BOOKS.items():
        wb = Workbook()
        rows = build(wb)
        path = os.path.join(folder, name + ".xlsx")
        wb.save(path)
        values = recalculated(path, wb.sheetnames)
        for a1, formula, excel, engine, gnumeric in rows:
            peer = cell(values["S"], a1) if gnumeric else "-"
            print(f"{name}\tS!{a1}\t{formula}\t{excel}\t{engine}\t{peer}")


if __name__ == "__main__":
    sys.exit(main())
