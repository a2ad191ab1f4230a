#!/usr/bin/python3
# The reference optima of WorkbookOptimizationsTest, printed as the test
# holds them.
# - A product mix of 300 rows: product r makes (20 + 37 r mod 91) -
#   (5 + 13 r mod 7) of profit per unit and takes base + (a r mod m) hours
#   of each of five resources ((a, m, base) below), at most 10 units of
#   each, (k + 2) 300 hours of resource k; the most profit by SciPy's
#   linprog (HiGHS).
# - Portfolios of 12 and 61 assets: covariance C = (BB' + D) / 10000 with
#   B[i][k] = ((i (k + 3) + 2 k) mod 7) - 3 (k = 0, 1, 2) and D diagonal
#   100 (1 + i mod 5), returns r[i] = (3 + 37 i mod 17) / 100 (i from 0);
#   the least variance w'Cw of weights in [0, 1] that sum to 1 and return
#   at least the mean return plus 0.01, by SLSQP with analytic gradients.
import numpy as np
from scipy.optimize import linprog, minimize

RESOURCES = [(53, 17, 1), (29, 13, 2), (7, 11, 1), (41, 19, 3), (11, 5, 1)]
ROWS = 300
rs = np.arange(1, ROWS + 1)
profit = (20 + (37 * rs) % 91) - (5 + (13 * rs) % 7)
hours = [base + (a * rs) % m for a, m, base in RESOURCES]
mix = linprog(-profit, A_ub=hours, b_ub=[(k + 2) * ROWS for k in range(5)], bounds=(0, 10),
              method="highs")
assert mix.status == 0, mix.message
print(f"product mix {-mix.fun:.17g}")

for n in (12, 61):
    b = np.array([[((i * (k + 3) + 2 * k) % 7) - 3 for k in range(3)] for i in range(n)], float)
    c = (b @ b.T + np.diag([100.0 * (1 + i % 5) for i in range(n)])) / 10000
    r = np.array([(3 + (37 * i) % 17) / 100 for i in range(n)])
    target = sum(r) / n + 0.01
    cons = [{"type": "eq", "fun": lambda w: w.sum() - 1, "jac": lambda w: np.ones(n)},
            {"type": "ineq", "fun": lambda w, r=r, t=target: r @ w - t, "jac": lambda w, r=r: r}]
    found = minimize(lambda w, c=c: w @ c @ w, np.full(n, 1 / n), jac=lambda w, c=c: 2 * c @ w,
                     bounds=[(0, 1)] * n, constraints=cons, method="SLSQP",
                     options={"ftol": 1e-14, "maxiter": 1000})
    assert found.success, found.message
    print(f"portfolio {n} {found.fun:.17g} return {r @ found.x:.17g}")
