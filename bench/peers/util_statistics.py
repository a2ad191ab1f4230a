#!/usr/bin/python3
"""The NumPy peer of PellumUtilBench: numpy.percentile (linear, p = 0.3) and
the variance with ddof 1 of the same 10^7 values, or numpy.linalg.svd of the
same 500 x 500 matrix. The argument names the operation ("percentile",
"variance" or "svd"). Prints the median of five times in seconds. Run it, as
the benchmark program, with OPENBLAS_NUM_THREADS=1."""
import statistics
import sys
import timeit

import numpy as np

COUNT = 10_000_000
SIZE = 500

i = np.arange(COUNT)
values = ((i * 7919) % 10007) / 10007.0 + i * 1e-7
r, c = np.indices((SIZE, SIZE))
matrix = ((r * 7 + c * 13) % 17) / 17.0 + np.where(r == c, SIZE, 0)
work = {
    "percentile": lambda: np.percentile(values, 30.0),
    "variance": lambda: values.var(ddof=1),
    "svd": lambda: np.linalg.svd(matrix),
}[sys.argv[1]]
print(statistics.median(timeit.repeat(work, number=1, repeat=5)))
