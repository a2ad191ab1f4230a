#!/usr/bin/python3
"""The NumPy peer of bench/compare-correlation-with-numpy: N standard
normals with correlation 0.3 between every two of them drawn over TRIALS
trials by multivariate_normal (arguments N TRIALS), their sum computed and
the statistics that `kelvo simulate` prints (count, mean, standard
deviation, minimum, maximum, percentiles 1 to 99) printed."""
import sys

import numpy as np

from trial_statistics import print_statistics


def main():
    n, trials = int(sys.argv[1]), int(sys.argv[2])
    correlation = np.full((n, n), 0.3)
    np.fill_diagonal(correlation, 1.0)
    rng = np.random.default_rng(1)
    draws = rng.multivariate_normal(np.zeros(n), correlation, size=trials)
    total = draws.sum(axis=1)
    print_statistics("total", total)


if __name__ == "__main__":
    main()
