#!/usr/bin/python3
"""The NumPy peer of SolveRegressionBench: loadtxt of the benchmark's CSV
file (the path is the argument), a least-squares fit of y on x1, x2, x3
with an intercept, the predictions and their rmse. Prints the best of
five times in seconds."""
import sys
import timeit

import numpy as np


def solve():
    data = np.loadtxt(sys.argv[1], delimiter=",", skiprows=1)
    design = np.column_stack([np.ones(len(data)), data[:, :3]])
    coefficients, *_ = np.linalg.lstsq(design, data[:, 3], rcond=None)
    return np.sqrt(np.mean((data[:, 3] - design @ coefficients) ** 2))


print(min(timeit.repeat(solve, number=1, repeat=5)))
