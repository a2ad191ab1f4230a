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


def range_constraint():
    book = Workbook()
    small = book.active
    small.title = "Small"
    small["B1"], small["B2"] = 3, 5
    small["C1"] = "=A1+A2"
    small["D1"] = "=QorVar(A1:A2,0,10)"
    small["D2"] = '=QorObj(C1,"max")'
    small["D3"] = '=QorCon(A1:A2,"<=",B1:B2)'

    book.save(os.path.join(HERE, "range-constraint.xlsx"))


def production_plan():
    book = Workbook()
    plan = book.active
    plan.title = "Plan"
    data = book.create_sheet("Data")
    for column, month in zip("BCD", ("m1", "m2", "m3")):
        plan[f"{column}1"] = month
        data[f"{column}1"] = month
        # Hours of the month: one an hour of p1, two of p2.
        plan[f"{column}5"] = f"={column}2+2*{column}3"
    plan["A2"], plan["A3"], plan["A5"] = "p1", "p2", "hours"
    data["A2"], data["A3"] = "p1", "p2"
    for row, demand in ((2, (40, 10, 30)), (3, (20, 50, 35))):
        for column, units in zip("BCD", demand):
            data[f"{column}{row}"] = units
    book.defined_names.append(DefinedName("demand", attr_text="Data!$B$2:$D$3"))
    plan["F1"] = "=3*SUM(B2:D2)+5*SUM(B3:D3)"
    plan["H1"] = "=QorVar(B2:D3,0)"
    plan["H2"] = '=QorObj(F1,"max")'
    plan["H3"] = '=QorCon(B2:D3,"<=",demand)'
    plan["H4"] = '=QorCon(B5:D5,"<=",80)'
    book.save(os.path.join(HERE, "production-plan.xlsx"))


def sheet_spans():
    book = Workbook()
    summary = book.active
    summary.title = "Summary"
    for name, b2, b3 in (("Jan 2024", 120, 1), ("Feb 2024", 135, 2), ("Mar 2024", 150.5, 4)):
        sheet = book.create_sheet(name)
        sheet["B2"], sheet["B3"] = b2, b3
    summary["A1"] = "=SUM('Jan 2024':'Feb 2024'!B2:B2)"
    summary["A2"] = "=SUM('Jan 2024:Feb 2024'!B2)"
    summary["A3"] = "=SUM('Jan 2024':'Mar 2024'!B2:B3)"
    summary["A4"] = "=AVERAGE('Feb 2024':'Mar 2024'!B2:B2)"
    book.save(os.path.join(HERE, "sheet-spans.xlsx"))


range_constraint()
production_plan()
sheet_spans()
