#!/usr/bin/python3
"""The NumPy peer of bench/compare-simulate-with-numpy: the model's three
inputs drawn over TRIALS trials (the argument), its one output computed
and the statistics that `kelvo simulate` prints (count, mean, standard
deviation, minimum, maximum, percentiles 1 to 99) printed."""
import sys

import numpy as np

from trial_statistics import print_statistics


def main():
    trials = int(sys.argv[1])
    rng = np.random.default_rng(1)
    a = rng.normal(1000, 150, trials)
    b = rng.triangular(8, 10, 14, trials)
    # The lognormal of mean 6 and standard deviation 1.5, by its logarithm's.
    sigma = np.sqrt(np.log1p((1.5 / 6) ** 2))
    c = rng.lognormal(np.log(6) - sigma**2 / 2, sigma, trials)
    out = a * b + c
    print_statistics("out", out)


if __name__ == "__main__":
    main()
