#!/usr/bin/python3
# The workbooks of the tests of what a spreadsheet's cells show: plain
# formulas that intersect a range with their own row or column beside
# array formulas and dynamic-array formulas that keep the array (their
# cells, and the cells a spill covers, each a result), blank results and
# numbers that overflow. Each book is written by openpyxl into
# spreadsheet-results/ beside this script; a dynamic-array formula is an
# array formula that the cell metadata Excel writes (xl/metadata.xml, the
# cell's cm attribute) marks as dynamic, which openpyxl does not write, so
# the script adds it to the package. Then every book is recalculated by
# Gnumeric (`ssconvert --recalc`), and each checked cell is printed as
# spreadsheet-results-reference.txt holds it, tab-separated: book, cell,
# the kind of its formula ("plain", "array", "dynamic", or "member" for
# another cell of an array formula's range, which holds no formula of its
# own), the formula, the value Excel shows ("(blank)" for a cell it shows
# empty, which is no result), and Gnumeric's value ("-" where Gnumeric lacks
# the function). The tests compare the engine's
# results with Excel's value. Where Gnumeric differs it is not Excel:
# Gnumeric calculates in long doubles, so 1e300*1e300 and SUM(1e308,1e308)
# do not overflow there, and IFERROR of a blank is blank in its cell where
# Excel shows 0 (and so COUNT over that cell counts one cell fewer).
import os
import re
import shutil
import sys
import zipfile

from openpyxl import Workbook

from gnumeric_values import cell, recalculated

HERE = os.path.dirname(os.path.abspath(__file__))
BOOKS = {}

METADATA = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<metadata xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
    'xmlns:xda="http://schemas.microsoft.com/office/spreadsheetml/2017/dynamicarray">'
    '<metadataTypes count="1"><metadataType name="XLDAPR" minSupportedVersion="120000" copy="1" '
    'pasteAll="1" pasteValues="1" merge="1" splitFirst="1" rowColShift="1" clearFormats="1" '
    'clearComments="1" assign="1" coerce="1" cellMeta="1"/></metadataTypes>'
    '<futureMetadata name="XLDAPR" count="1"><bk><extLst>'
    '<ext uri="{bdbb8cdc-fa1e-496e-a857-3c3f30c029c3}">'
    '<xda:dynamicArrayProperties fDynamic="1" fCollapsed="0"/></ext></extLst></bk>'
    '</futureMetadata><cellMetadata count="1"><bk><rc t="1" v="0"/></bk></cellMetadata>'
    '</metadata>')


def book(name):
    def add(build):
        BOOKS[name] = build
        return build
    return add


def array_formula(sheet, a1, formula, ref, dynamic=False):
    sheet[a1] = formula
    sheet.formula_attributes[a1] = {"t": "array", "ref": ref}
    if dynamic:
        sheet.dynamic_cells = getattr(sheet, "dynamic_cells", []) + [a1]


@book("intersection")
def intersection(wb):
    s = wb.active
    s.title = "S"
    s["A1"] = "inputs in C1:C3 and AM1:AM5"  # Gnumeric's text of the sheet starts at A1
    s["C1"], s["C2"], s["C3"] = 1, 2, 3
    for row, v in enumerate([1.5, 2.5, 3.7, 4.2, 5.9], 1):
        s[f"AM{row}"] = v
    plain = [("B1", "=SUM(C1:C3)", 6, True),
             ("B2", "=C1:C3", 2, True),
             ("B3", "=C1:C3*10", 30, True),
             ("B5", "=C1:C3", "#VALUE!", True),
             ("D2", "=C:C", 2, True),
             ("E1", "=ABS(C1:C3)", 1, True),
             ("E2", "=INDEX(C1:C3,3)", 3, True),
             ("E3", "=_xlfn.FLOOR.MATH($AM:$AM)", 3, False),
             ("G2", "=SUM(C1:C3*C1:C3)", 4, True)]
    for a1, formula, _, _ in plain:
        s[a1] = formula
    array_formula(s, "F1", "=C1:C3*10", "F1:F3")
    array_formula(s, "G1", "=SUM(C1:C3*C1:C3)", "G1")
    array_formula(s, "H1", "=C1:C3*2", "H1:H3", dynamic=True)
    array_formula(s, "J1", "=_xlfn.SEQUENCE(3)", "J1:J3", dynamic=True)
    s["K1"] = "=SUM(H1:H3)"
    s["K2"] = "=H2+J3"
    s["K3"] = "=F3"
    cells = [(a1, "plain", formula, value, gnumeric) for a1, formula, value, gnumeric in plain]
    cells += [("F1", "array", "=C1:C3*10", 10, True), ("F2", "member", "", 20, True),
              ("F3", "member", "", 30, True),
              ("G1", "array", "=SUM(C1:C3*C1:C3)", 14, True),
              ("H1", "dynamic", "=C1:C3*2", 2, True), ("H2", "member", "", 4, True),
              ("H3", "member", "", 6, True),
              ("J1", "dynamic", "=_xlfn.SEQUENCE(3)", 1, False), ("J2", "member", "", 2, False),
              ("J3", "member", "", 3, False),
              ("K1", "plain", "=SUM(H1:H3)", 12, True), ("K2", "plain", "=H2+J3", 7, False),
              ("K3", "plain", "=F3", 30, True)]
    return [("S", *c) for c in cells]


@book("blanks")
def blanks(wb):
    s = wb.active
    s.title = "S"
    s["A2"] = 5
    cells = [("B1", "=A1", 0), ("B2", '=IFERROR(Z99,"e")', 0), ("B3", "=ISBLANK(B1)", "FALSE"),
             ("B4", '=B1&"x"', "0x"), ("B5", "=COUNT(B1:B2)", 2), ("B6", "=ISBLANK(A1)", "TRUE"),
             ("B7", "=IF(TRUE,A1)", 0), ("B8", "=INDEX(A1:A3,3)", 0)]
    for a1, formula, _ in cells:
        s[a1] = formula
    array_formula(s, "C1", "=A1:A3", "C1:C3", dynamic=True)
    return [("S", a1, "plain", formula, value, True) for a1, formula, value in cells] + [
        ("S", "C1", "dynamic", "=A1:A3", 0, True), ("S", "C2", "member", "", 5, True),
        ("S", "C3", "member", "", 0, True)]


@book("overflow")
def overflow(wb):
    s = wb.active
    s.title = "S"
    s["A9"] = 45301
    cells = [("B1", "=EXP(A9)", "#NUM!"), ("B2", "=1e300*1e300", "#NUM!"),
             ("B3", '=IFERROR(EXP(A9),"big")', "big"), ("B4", "=ISERROR(B1)", "TRUE"),
             ("B5", "=B1*0", "#NUM!"), ("B6", "=EXP(700)", 1.0142320547350045e+304),
             ("B7", "=SUM(1e308,1e308)", "#NUM!")]
    for a1, formula, _ in cells:
        s[a1] = formula
    return [("S", a1, "plain", formula, value, True) for a1, formula, value in cells]


@book("saved-values")
def saved_values(wb):
    # The cells of an array formula's range hold the values the file saved
    # (F2 999; J2 7 and J3 8 from when the spill was three cells long), which
    # the calculation does not read: SEQUENCE(A1) spills two cells now, and
    # J3 is blank again.
    s = wb.active
    s.title = "S"
    s["A1"] = 2
    s["C1"], s["C2"], s["C3"] = 1, 2, 3
    array_formula(s, "F1", "=C1:C3*10", "F1:F3")
    s["F2"] = 999
    array_formula(s, "J1", "=_xlfn.SEQUENCE(A1)", "J1:J3", dynamic=True)
    s["J2"], s["J3"] = 7, 8
    s["K1"] = "=J3*10"
    s["K2"] = "=COUNT(J1:J3)"
    s["K3"] = "=F2+1"
    return [("S", "F2", "member", "", 20, True),
            ("S", "J1", "dynamic", "=_xlfn.SEQUENCE(A1)", 1, False),
            ("S", "J2", "member", "", 2, False), ("S", "J3", "member", "", "(blank)", False),
            ("S", "K1", "plain", "=J3*10", 0, False),
            ("S", "K2", "plain", "=COUNT(J1:J3)", 2, False),
            ("S", "K3", "plain", "=F2+1", 21, True)]


def mark_dynamic(path, cells):
    """Marks the array formulas of the cells ({sheet part: [A1, ...]}) as
    dynamic-array formulas, as Excel's cell metadata does."""
    moved = path + ".part"
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(moved, "w", zipfile.ZIP_DEFLATED) as out:
        for item in source.infolist():
            data = source.read(item.filename)
            if item.filename == "[Content_Types].xml":
                data = data.replace(
                    b"</Types>",
                    b'<Override PartName="/xl/metadata.xml" ContentType="application/'
                    b'vnd.openxmlformats-officedocument.spreadsheetml.sheetMetadata+xml"/></Types>')
            elif item.filename == "xl/_rels/workbook.xml.rels":
                data = data.replace(
                    b"</Relationships>",
                    b'<Relationship Id="rIdMetadata" Type="http://schemas.openxmlformats.org/'
                    b'officeDocument/2006/relationships/sheetMetadata" Target="metadata.xml"/>'
                    b"</Relationships>")
            elif item.filename in cells:
                text = data.decode()
                for a1 in cells[item.filename]:
                    text, count = re.subn(f'<c r="{a1}"', f'<c r="{a1}" cm="1"', text)
                    assert count == 1, a1
                data = text.encode()
            out.writestr(item, data)
        out.writestr("xl/metadata.xml", METADATA)
    shutil.move(moved, path)


def main():
    folder = os.path.join(HERE, "spreadsheet-results")
    os.makedirs(folder, exist_ok=True)
    for name, build in BOOKS.items():
        wb = Workbook()
        cells = build(wb)
        path = os.path.join(folder, name + ".xlsx")
        wb.save(path)
        dynamic = {f"xl/worksheets/sheet{k}.xml": getattr(sheet, "dynamic_cells", [])
                   for k, sheet in enumerate(wb.worksheets, 1)}
        if any(dynamic.values()):
            mark_dynamic(path, {part: a1s for part, a1s in dynamic.items() if a1s})
        values = recalculated(path, wb.sheetnames)
        for sheet, a1, kind, formula, excel, gnumeric in cells:
            peer = cell(values[sheet], a1) if gnumeric else "-"
            print(f"{name}\t{sheet}!{a1}\t{kind}\t{formula}\t{excel}\t{peer}")


if __name__ == "__main__":
    sys.exit(main())
