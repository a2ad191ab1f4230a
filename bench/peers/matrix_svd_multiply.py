#!/usr/bin/python3
"""The NumPy peer of MatrixBench: numpy.linalg.svd of, or a @ b on, the
same 1000 x 1000 matrices. The argument names the operation ("svd" or
"multiply"). Prints the best of five times in seconds. Run it, as the
benchmark program, with OPENBLAS_NUM_THREADS=1."""
import sys
import timeit

import numpy as np

N = 1000


def matrix(salt):
    i, j = np.indices((N, N))
    return ((i * 7 + j * 13 + salt) % 17) / 17.0 + np.where(i == j, N, 0)


a, b = matrix(0), matrix(1)
work = {"svd": lambda: np.linalg.svd(a), "multiply": lambda: a @ b}[sys.argv[1]]
print(min(timeit.repeat(work, number=1, repeat=5)))
