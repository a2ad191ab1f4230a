#!/usr/bin/python3
"""The pandas + SciPy peer of bench/compare-product-mix-constraints-with-scipy:
read_csv of the product table (the argument; columns product, price, cost),
the profit and the five resources' hours per unit computed as columns as
the book's formulas compute them, and the most profit under the five
capacities (the second argument times 2, 3, 4, 5 and 6; at most 10 units
of each product) by scipy.optimize.linprog (HiGHS); prints the optimum to
the last digit."""
import sys

import pandas as pd
from scipy.optimize import linprog

# (multiplier, modulus, base) of each resource: base + MOD(multiplier * product, modulus).
RESOURCES = [(53, 17, 1), (29, 13, 2), (7, 11, 1), (41, 19, 3), (11, 5, 1)]


def main():
    table = pd.read_csv(sys.argv[1])
    rows = int(sys.argv[2])
    profit = table["price"] - table["cost"]
    hours = [base + (multiplier * table["product"]) % modulus
             for multiplier, modulus, base in RESOURCES]
    capacities = [(k + 2) * rows for k in range(len(RESOURCES))]
    found = linprog(-profit.to_numpy(), A_ub=[h.to_numpy() for h in hours], b_ub=capacities,
                    bounds=(0, 10), method="highs")
    if found.status != 0:
        sys.exit(f"linprog: {found.message}")
    print("optimum =", repr(float(-found.fun)))


if __name__ == "__main__":
    main()
