#!/usr/bin/python3
# The reference optimum of the 1,000-row product mix of WorkbookModelTest:
# product r (1 to 1000) makes 10 + (37 r mod 91) of profit per unit and
# takes 1 + (53 r mod 17) hours per unit, at most 10 units of each, 2000
# hours in all; the most profit, solved by SciPy's linprog (HiGHS), printed
# as the test holds it: the optimum and the hours used.
import numpy as np
from scipy.optimize import linprog

ROWS = 1000
profit = np.array([10 + (37 * r) % 91 for r in range(1, ROWS + 1)], float)
hours = np.array([1 + (53 * r) % 17 for r in range(1, ROWS + 1)], float)
r = linprog(-profit, A_ub=[hours], b_ub=[2000], bounds=[(0, 10)] * ROWS, method="highs")
assert r.status == 0, r.message
print(f"optimum {-r.fun:.17g}")
print(f"hours {hours @ r.x:.17g}")
