#!/usr/bin/python3
"""The NumPy peer of MatrixFunctionsBench: "product N" times a @ b of two
N x N arrays, "inverse N" numpy.linalg.inv of an N x N array, on the
benchmark's numbers. Prints the median of 50 times in seconds. Run with
OPENBLAS_NUM_THREADS=1, as the benchmark program."""
import statistics
import sys
import timeit

import numpy as np


def matrix(n, salt):
    i, j = np.indices((n, n))
    return ((i * 7 + j * 13 + salt) % 17) / 17.0 + np.where(i == j, n, 0)


operation, n = sys.argv[1], int(sys.argv[2])
a, b = matrix(n, 0), matrix(n, 1)
work = (lambda: a @ b) if operation == "product" else (lambda: np.linalg.inv(a))
print(statistics.median(timeit.repeat(work, number=1, repeat=50)))
