#!/usr/bin/python3
# Reference optima of the books of books/make-books.py that constrain
# ranges, solved by SciPy's linprog (HiGHS) and printed as
# range-constraints-reference.txt holds them: the book, the optimum and the
# variables' values row by row.
import numpy as np
from scipy.optimize import linprog


def print_row(name, objective, x):
    print(f"{name:18s} {objective:.10f} " + " ".join(f"{v:.10f}" for v in x))


# range-constraint: A1 + A2 at its most, 0 <= A1, A2 <= 10, A1 <= 3, A2 <= 5.
small = linprog([-1, -1], A_ub=np.eye(2), b_ub=[3, 5], bounds=[(0, 10)] * 2, method="highs")
assert small.status == 0, small.message
print_row("range-constraint", -small.fun, small.x)

# production-plan: x = B2:D3 row by row (p1 in months 1 to 3, then p2);
# 3 a unit of p1, 5 of p2; each at most its month's demand; p1 + 2 p2 at
# most 80 hours in each month.
demand = [40, 10, 30, 20, 50, 35]
hours = np.zeros((3, 6))
for month in range(3):
    hours[month, month], hours[month, 3 + month] = 1, 2
plan = linprog([-3] * 3 + [-5] * 3, A_ub=hours, b_ub=[80] * 3,
               bounds=[(0, d) for d in demand], method="highs")
assert plan.status == 0, plan.message
print_row("production-plan", -plan.fun, plan.x)
