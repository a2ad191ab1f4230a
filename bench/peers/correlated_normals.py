#!/usr/bin/python3
"""The NumPy peer of bench/compare-correlation-with-numpy: N standard
normals with correlation 0.3 between every two of them drawn over TRIALS
trials by multivariate_normal (arguments N TRIALS), their sum computed and
the statistics that `kelvo simulate` prints (count, mean, standard
deviation, minimum, maximum, percentiles 1 to 99) printed."""
import sys

import numpy as np


def main():
    n, trials = int(sys.argv[1]), int(sys.argv[2])
    correlation = np.full((n, n), 0.3)
    np.fill_diagonal(correlation, 1.0)
    rng = np.random.default_rng(1)
    draws = rng.multivariate_normal(np.zeros(n), correlation, size=trials)
    total = draws.sum(axis=1)
    print("total.count =", total.size)
    print("total.mean =", total.mean())
    print("total.stdDev =", total.std(ddof=1))
    print("total.min =", total.min())
    print("total.max =", total.max())
    levels = [1, 5, 10, 25, 50, 75, 90, 95, 99]
    for level, value in zip(levels, np.percentile(total, levels)):
        print(f"total.p{level} =", value)


if __name__ == "__main__":
    main()
