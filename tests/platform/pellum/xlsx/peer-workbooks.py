#!/usr/bin/env python3
"""Workbooks made by peers of the project's own writer, for the reader's tests.

  peer-workbooks.py openpyxl OUT.xlsx   a workbook written by openpyxl
  peer-workbooks.py raw OUT.xlsx        a package put together part by part,
                                         with the cell forms openpyxl does not
                                         write (inline and escaped texts, ISO
                                         dates, errors, shared formulas) and
                                         iterative calculation at the usual
                                         count and change, left unwritten
  peer-workbooks.py circle OUT.xlsx     two cells that refer to each other,
                                         without iterative calculation
  peer-workbooks.py settling OUT.xlsx   A1 = B1/2+1 and B1 = A1 (fixed point
                                         2) with iterative calculation at the
                                         usual 100 iterations and change 0.001
  peer-workbooks.py settling-off OUT.xlsx  the same circle, iteration off
  peer-workbooks.py growing OUT.xlsx    A1 = B1*2+1 and B1 = A1 (no fixed
                                         point it reaches) with iterative
                                         calculation, at most 20 iterations
  peer-workbooks.py settling-simulation OUT.xlsx  A1 = B1/2+C1, B1 = A1 with
                                         C1 = QorNormal(1,0.1), iteration on
  peer-workbooks.py settling-optimization OUT.xlsx  A1 = B1/2+C1, B1 = A1
                                         with C1 a decision variable in
                                         [0, 5] and A1 to be maximised,
                                         iteration on
  peer-workbooks.py name-circles DIR    the books of NAME_CIRCLES in DIR,
                                         each KIND.xlsx: names n1 = n2+1 and
                                         n2 = n1+1 read by B1 = n1*A1, a name
                                         reading itself, a cell and a name
                                         reading each other, in calculations
                                         and optimizations, iterated or not
  peer-workbooks.py long-parts OUT.xlsx  formulas past the limits of their
                                         parts: a text of 256 characters, a
                                         LET of 8,199, defined names' LAMBDAs
                                         of 8,201 (F) and 8,193 (G) characters
  peer-workbooks.py doubling-names OUT.xlsx  names n1 = 2*n2, ..., n59 =
                                         2*n60, n60 = Sheet!$B$1 (names that
                                         read like cells), maximising A1 = n1
                                         over B1 in [0, 1]
  peer-workbooks.py countif-criteria OUT.xlsx  Sheet!A1:A14 numbers, texts
                                         differing in case, a number as a
                                         text, booleans, a blank; C1:C29
                                         criteria (texts written as texts);
                                         Dk =COUNTIF($A$1:$A$14,Ck) and Ek
                                         the k-th count of COUNTIF over
                                         all of C1:C29 (an array formula)
  peer-workbooks.py sheets BOOK.xlsx    prints the sheet names and the cells
                                         of each sheet, as openpyxl reads them

Exits with 3 when openpyxl is not installed.
"""
import datetime
import os
import sys
import zipfile

def openpyxl_book(out):
    from openpyxl import Workbook
    from openpyxl.workbook.defined_name import DefinedName
    from openpyxl.worksheet.table import Table

    book = Workbook()
    data = book.active
    data.title = "Data"
    data.append(["x", "y", "label", "flag", "when"])
    data.append([1, 2.5, "a", True, datetime.date(2024, 2, 29)])
    data.append([2, None, "b", False, datetime.date(1900, 3, 1)])
    data.append([3, 4.25, None, True, datetime.datetime(2000, 1, 1, 12, 0)])
    data.append([4, 8.0, "a", False, None])
    model = book.create_sheet("Model sheet")
    model["A1"] = 3
    model["A2"] = "=A1*2"
    model["B1"] = "=SUM(Data!A2:A5)"
    model["C1"] = "=A2+B1"
    model["C2"] = "=Rate*A1"
    model["D1"] = "item"
    model["D2"] = 10
    model["D3"] = 20
    model.add_table(Table(displayName="Items", ref="D1:D3"))
    book.defined_names.append(DefinedName("Rate", attr_text="Data!$B$2"))
    scoped = DefinedName("Local", attr_text="'Model sheet'!$A$1", localSheetId=1)
    book.defined_names.append(scoped)
    book.calculation.iterate = True
    book.calculation.iterateCount = 50
    book.calculation.iterateDelta = 0.0001
    book.save(out)

def circle_book(out):
    from openpyxl import Workbook
    book = Workbook()
    sheet = book.active
    sheet["A1"] = "=B1+1"
    sheet["B1"] = "=A1+1"
    book.save(out)

def two_cell_circle(out, a1, iterate, count=100, more=()):
    from openpyxl import Workbook
    book = Workbook()
    sheet = book.active
    sheet["A1"] = a1
    sheet["B1"] = "=A1"
    for cell, value in more:
        sheet[cell] = value
    book.calculation.iterate = iterate
    book.calculation.iterateCount = count
    book.calculation.iterateDelta = 0.001
    book.save(out)

CIRCLES = {
    "settling": lambda out: two_cell_circle(out, "=B1/2+1", True),
    "settling-off": lambda out: two_cell_circle(out, "=B1/2+1", False),
    "growing": lambda out: two_cell_circle(out, "=B1*2+1", True, 20),
    "settling-simulation": lambda out: two_cell_circle(
        out, "=B1/2+C1", True, more=[("C1", "=QorNormal(1,0.1)")]),
    "settling-optimization": lambda out: two_cell_circle(
        out, "=B1/2+C1", True,
        more=[("C1", 1), ("D1", "=QorVar(C1,0,5)"), ("D2", '=QorObj(A1,"max")')]),
}

def names_book(out, names, cells, iterate=False):
    from openpyxl import Workbook
    from openpyxl.workbook.defined_name import DefinedName
    book = Workbook()
    sheet = book.active
    for cell, value in cells:
        sheet[cell] = value
    for name, formula in names:
        book.defined_names.append(DefinedName(name, attr_text=formula))
    book.calculation.iterate = iterate
    book.calculation.iterateCount = 100
    book.calculation.iterateDelta = 0.001
    book.save(out)

TWO_NAMES = [("n1", "n2+1"), ("n2", "n1+1")]
SELF_NAME = [("n1", "n1+100")]
CALCULATION = [("A1", 2), ("B1", "=n1*A1")]
OPTIMIZATION = [("A1", 0), ("A2", "=A1+n1"), ("B1", "=QorVar(A1,0,10)"),
                ("B2", '=QorObj(A2,"max")')]
NAME_CIRCLES = {
    "names-circle": lambda out: names_book(out, TWO_NAMES, CALCULATION),
    "name-self": lambda out: names_book(out, SELF_NAME, CALCULATION),
    "names-circle-optimization": lambda out: names_book(out, TWO_NAMES, OPTIMIZATION),
    "name-self-optimization": lambda out: names_book(out, SELF_NAME, OPTIMIZATION),
    "names-circle-iterating": lambda out: names_book(out, TWO_NAMES, CALCULATION, True),
    "name-cell-circle": lambda out: names_book(out, [("nm", "Sheet!$A$1+1")],
                                               [("A1", "=nm*2")]),
    "name-cell-settling": lambda out: names_book(out, [("nm", "Sheet!$A$1/2+1")],
                                                 [("A1", "=nm")], True),
    "cell-self": lambda out: names_book(out, [], [("A1", "=A1+1")]),
}

def long_parts_book(out):
    sum_of = lambda terms: "+".join(["x"] * terms)
    names_book(out, [("F", "LAMBDA(x," + sum_of(4100) + ")"),
                     ("G", "LAMBDA(x," + sum_of(4096) + ")")],
               [("A1", '=LEN("' + "a" * 256 + '")'), ("A2", "=LET(x,1," + sum_of(4100) + ")"),
                ("A3", "=F(1)"), ("A4", "=G(1)")])

def doubling_names_book(out):
    names = [("n%d" % k, "2*n%d" % (k + 1)) for k in range(1, 60)] + [("n60", "Sheet!$B$1")]
    names_book(out, names, [("A1", "=n1"), ("B1", 0), ("C1", "=QorVar(B1,0,1)"),
                            ("C2", '=QorObj(A1,"max")')])

RAW_PARTS = {
    "[Content_Types].xml": """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>""",
    "_rels/.rels": """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>""",
    "xl/workbook.xml": """<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Raw" sheetId="1" r:id="rId1"/></sheets>
<calcPr iterate="true"/>
</workbook>""",
    "xl/_rels/workbook.xml.rels": """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLink" Target="http://127.0.0.1:9/never.xlsx" TargetMode="External"/>
</Relationships>""",
    "xl/sharedStrings.xml": """<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">
<si><t>name</t></si>
<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r><rPh><t>phonetic</t></rPh></si>
</sst>""",
    "xl/worksheets/sheet1.xml": """<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="2"><c r="B2" t="s"><v>0</v></c><c r="C2" t="inlineStr"><is><t>line_x000D_break</t></is></c></row>
<row r="3"><c r="B3" t="s"><v>1</v></c><c r="C3" t="d"><v>2024-02-29T12:00:00</v></c><c r="D3"><f t="shared" ref="D3:D4" si="0">B$2&amp;C3&amp;$A1</f><v>7</v></c></row>
<row><c t="e"><v>#N/A</v></c><c t="b"><v>1</v></c><c><v>1.5E3</v></c><c><f t="shared" si="0"/><v>8</v></c></row>
</sheetData></worksheet>""",
}

def raw_book(out):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as package:
        for name, text in RAW_PARTS.items():
            package.writestr(name, text)

COUNTIF_CELLS = [5, "5", "apple", "APPLE", "Apple pie", True, False, 1, None, 0, "a*b", 2.5,
                 "id7", "x"]
COUNTIF_CRITERIA = [5, "5", "=5", "apple", "Apple", "APPLE", "app*", "*pie", "?pple", "<>apple",
                    ">2", "<=5", True, False, 1, 0, None, "=", "<>", "id7", "ID7", "a~*b", "a*b",
                    2.5, "2.5", "TRUE", "=apple pie", "<>5", "*"]

def countif_criteria_book(out):
    from openpyxl import Workbook
    book = Workbook()
    sheet = book.active
    sheet.title = "Sheet"
    for row, value in enumerate(COUNTIF_CELLS, 1):
        if value is not None:
            sheet.cell(row=row, column=1, value=value)
    cells = "$A$1:$A$%d" % len(COUNTIF_CELLS)
    criteria = "$C$1:$C$%d" % len(COUNTIF_CRITERIA)
    for row, criterion in enumerate(COUNTIF_CRITERIA, 1):
        if criterion is not None:
            cell = sheet.cell(row=row, column=3, value=criterion)
            if isinstance(criterion, str):
                cell.data_type = "s"  # "=5" is a text, not a formula
        sheet.cell(row=row, column=4, value="=COUNTIF(%s,C%d)" % (cells, row))
        sheet.cell(row=row, column=5, value="=INDEX(COUNTIF(%s,%s),%d)" % (cells, criteria, row))
        sheet.formula_attributes["E%d" % row] = {"t": "array", "ref": "E%d" % row}
    book.save(out)

def print_sheets(path):
    from openpyxl import load_workbook
    book = load_workbook(path)
    for sheet in book.worksheets:
        print("sheet", sheet.title)
        for row in sheet.iter_rows(values_only=True):
            print(" ", "|".join("" if v is None else str(v) for v in row))

def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "raw":
        raw_book(path)
        return 0
    try:
        import openpyxl  # noqa: F401
    except ImportError:
        return 3
    if kind == "openpyxl":
        openpyxl_book(path)
    elif kind == "circle":
        circle_book(path)
    elif kind in CIRCLES:
        CIRCLES[kind](path)
    elif kind == "doubling-names":
        doubling_names_book(path)
    elif kind == "countif-criteria":
        countif_criteria_book(path)
    elif kind == "long-parts":
        long_parts_book(path)
    elif kind == "name-circles":
        for name, make in NAME_CIRCLES.items():
            make(os.path.join(path, name + ".xlsx"))
    else:
        print_sheets(path)
    return 0

if __name__ == "__main__":
    sys.exit(main())
