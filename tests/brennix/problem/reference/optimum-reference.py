#!/usr/bin/python3
# Reference optima for the table of small programs in OptimizeTest.cpp:
# each program is solved by SciPy (SLSQP at a tight tolerance for the
# continuous ones, from several starts; linprog and milp, both HiGHS, for
# the linear and the integer one), and its optimum printed as the test
# holds it: the name, the objective and the variables' values.
import numpy as np
from scipy.optimize import Bounds, LinearConstraint, linprog, milp, minimize

INF = np.inf


def quadratic(name, f, bounds, constraints=(), maximize=False):
    """f over the bounds [(lower, upper), ...]; constraints (a, lower, upper)
    rows of a·x; the best SLSQP optimum over a grid of starts."""
    sign = -1.0 if maximize else 1.0
    cons = []
    for a, lo, hi in constraints:
        a = np.array(a, float)
        if lo == hi:
            cons.append({"type": "eq", "fun": lambda x, a=a, lo=lo: a @ x - lo})
            continue
        if lo > -INF:
            cons.append({"type": "ineq", "fun": lambda x, a=a, lo=lo: a @ x - lo})
        if hi < INF:
            cons.append({"type": "ineq", "fun": lambda x, a=a, hi=hi: hi - a @ x})
    best = None
    for s in (-7.0, 0.5, 9.0):
        start = np.array([min(max(s, lo), hi) for lo, hi in bounds])
        r = minimize(lambda x: sign * f(x), start, method="SLSQP",
                     bounds=[(None if lo == -INF else lo, None if hi == INF else hi)
                             for lo, hi in bounds],
                     constraints=cons, options={"ftol": 1e-15, "maxiter": 1000})
        if r.success and (best is None or r.fun < best.fun - 1e-12):
            best = r
    print_row(name, sign * best.fun, best.x)


def print_row(name, objective, x):
    print(f"{name:28s} {objective:.10f} " + " ".join(f"{v:.10f}" for v in x))


quadratic("inside", lambda x: x[0] ** 2 - 6 * x[0], [(0, 10)])
quadratic("inside-lower-1", lambda x: x[0] ** 2 - 6 * x[0], [(1, 10)])
quadratic("inside-lower-2", lambda x: x[0] ** 2 - 6 * x[0], [(2, 10)])
quadratic("inside-lower-negative", lambda x: x[0] ** 2 - 6 * x[0], [(-1, 10)])
quadratic("at-lower", lambda x: x[0] ** 2 - 6 * x[0], [(3, 10)])
quadratic("at-upper", lambda x: x[0] ** 2 - 6 * x[0], [(0, 3)])
quadratic("below-lower", lambda x: x[0] ** 2 - 6 * x[0], [(4, 10)])
quadratic("above-upper", lambda x: x[0] ** 2 - 6 * x[0], [(-5, 1)])
quadratic("lower-only", lambda x: x[0] ** 2 - 6 * x[0], [(5, INF)])
quadratic("upper-only", lambda x: x[0] ** 2 - 6 * x[0], [(-INF, 1)])
quadratic("max-inside", lambda x: -(x[0] - 28) ** 2, [(0, 60)], maximize=True)
quadratic("max-above-upper", lambda x: 10 - (x[0] - 28) ** 2, [(0, 20)], maximize=True)
circle = lambda x: (x[0] - 3) ** 2 + (x[1] - 4) ** 2
quadratic("two-free-of-rows", circle, [(0, 10), (0, 10)])
quadratic("two-row-slack", circle, [(0, 10), (0, 10)], [([1, 1], -INF, 8)])
quadratic("two-row-binding", circle, [(0, 10), (0, 10)], [([1, 1], -INF, 5)])
coupled = lambda x: x[0] ** 2 + x[0] * x[1] + x[1] ** 2 - 5 * x[0] - 4 * x[1]
quadratic("coupled-inside", coupled, [(0, 10), (0, 10)])
quadratic("coupled-at-bound", coupled, [(0, 1), (0, 10)])
quadratic("coupled-row-lower", coupled, [(0, 10), (0, 10)], [([1, 2], 6, INF)])
quadratic("coupled-row-equal", coupled, [(0, 10), (0, 10)], [([1, -1], 2, 2)])
# One on which Clp's quadratic simplex stops short at a bound.
quadratic("leaves-a-bound",
          lambda x: 0.7175 * x[0] ** 2 - 2.385 * x[0] * x[1] + 12.74 * x[0]
          + 2.1275 * x[1] ** 2 - 5 * x[1], [(-2, 0.2), (-1.6, 0.6)])

lp = linprog([1, 2], A_ub=[[-1, -1], [1, -1]], b_ub=[-3, 1], bounds=[(0, 10), (0, 10)],
             method="highs")
print_row("lp", lp.fun, lp.x)
mip = milp([-5, -4], constraints=LinearConstraint([[6, 4], [1, 2]], -INF, [24, 6]),
           integrality=[1, 1], bounds=Bounds([0, 0], [INF, INF]))
print_row("mip", -mip.fun, mip.x)
