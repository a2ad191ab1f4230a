#!/usr/bin/python3
"""The NumPy + SciPy peer of bench/compare-portfolio-with-scipy: the
covariance matrix (the first argument, a CSV file of n rows of n numbers)
and the assets' returns (the second, one row of n), and the weights of the
least variance w'Cw that sum to 1 and return at least the third argument,
each between 0 and 1, by SLSQP with analytic gradients from equal weights
(ftol 1e-12); prints the variance to the last digit."""
import sys

import numpy as np
from scipy.optimize import minimize


def main():
    covariance = np.loadtxt(sys.argv[1], delimiter=",", ndmin=2)
    returns = np.loadtxt(sys.argv[2], delimiter=",", ndmin=1)
    target = float(sys.argv[3])
    n = len(returns)
    constraints = [{"type": "eq", "fun": lambda w: w.sum() - 1, "jac": lambda w: np.ones(n)},
                   {"type": "ineq", "fun": lambda w: returns @ w - target, "jac": lambda w: returns}]
    found = minimize(lambda w: w @ covariance @ w, np.full(n, 1 / n),
                     jac=lambda w: 2 * covariance @ w, bounds=[(0, 1)] * n,
                     constraints=constraints, method="SLSQP",
                     options={"ftol": 1e-12, "maxiter": 1000})
    if not found.success:
        sys.exit(f"SLSQP: {found.message}")
    print("variance =", repr(float(found.fun)))


if __name__ == "__main__":
    main()
