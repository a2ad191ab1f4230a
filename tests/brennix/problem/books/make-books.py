#!/usr/bin/python3
# Writes the workbooks of WorkbookModelTest that openpyxl makes, into the
# folder of this script:
#   range-constraint.xlsx   QorCon over a range: variables A1:A2 in [0, 10],
#                           at most B1:B2 = 3, 5 cell by cell, A1+A2 at its
#                           most
#   production-plan.xlsx    two products over three months, each within its
#                           month's demand (a defined name of a range on
#                           another sheet) and 80 hours a month
#   sheet-spans.xlsx        sums over the sheets 'Jan 2024' to 'Mar 2024',
#                           written as LibreOffice saves them (each sheet
#                           quoted apart: 'Jan 2024':'Feb 2024'!B2:B2) and
#                           as Excel does ('Jan 2024:Feb 2024'!B2)
import os

from openpyxl import Workbook
from openpyxl.workbook.defined_name import DefinedName

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, sheets, names=()):
    """The book of the sheets ((title, {cell: value}), in order) and the
    defined names ((name, reference))."""
    book = Workbook()
    book.remove(book.active)
    for title, cells in sheets:
        sheet = book.create_sheet(title)
        for cell, value in cells.items():
            sheet[cell] = value
    for defined, reference in names:
        book.defined_names.append(DefinedName(defined, attr_text=reference))
    book.save(os.path.join(HERE, name))


write("range-constraint.xlsx", [("Small", {
    "B1": 3, "B2": 5, "C1": "=A1+A2",
    "D1": "=QorVar(A1:A2,0,10)",
    "D2": '=QorObj(C1,"max")',
    "D3": '=QorCon(A1:A2,"<=",B1:B2)',
})])

# Products p1 and p2 (rows 2 and 3) over the months of columns B to D;
# the hours of a month (row 5) are one an item of p1 and two of p2.
write("production-plan.xlsx", [
    ("Plan", {
        "B1": "m1", "C1": "m2", "D1": "m3", "A2": "p1", "A3": "p2", "A5": "hours",
        "B5": "=B2+2*B3", "C5": "=C2+2*C3", "D5": "=D2+2*D3",
        "F1": "=3*SUM(B2:D2)+5*SUM(B3:D3)",
        "H1": "=QorVar(B2:D3,0)",
        "H2": '=QorObj(F1,"max")',
        "H3": '=QorCon(B2:D3,"<=",demand)',
        "H4": '=QorCon(B5:D5,"<=",80)',
    }),
    ("Data", {
        "B1": "m1", "C1": "m2", "D1": "m3", "A2": "p1", "A3": "p2",
        "B2": 40, "C2": 10, "D2": 30, "B3": 20, "C3": 50, "D3": 35,
    }),
], names=[("demand", "Data!$B$2:$D$3")])

write("sheet-spans.xlsx", [
    ("Summary", {
        "A1": "=SUM('Jan 2024':'Feb 2024'!B2:B2)",
        "A2": "=SUM('Jan 2024:Feb 2024'!B2)",
        "A3": "=SUM('Jan 2024':'Mar 2024'!B2:B3)",
        "A4": "=AVERAGE('Feb 2024':'Mar 2024'!B2:B2)",
        "A5": "=SUM('Jan 2024':'Feb 2024'!B2)",
    }),
    ("Jan 2024", {"B2": 120, "B3": 1}),
    ("Feb 2024", {"B2": 135, "B3": 2}),
    ("Mar 2024", {"B2": 150.5, "B3": 4}),
])
