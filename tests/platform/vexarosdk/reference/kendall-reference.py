#!/usr/bin/python3
# Reference Kendall's tau-b and two-sided p-values for FeatureSelectionTest
# from scipy.stats.kendalltau with its default method: the exact null
# distribution when neither side has ties and there are at most 33 rows (or
# at most one pair of the rarer kind), the tie-corrected normal
# approximation otherwise. The cases span both regimes and their borders.
# Prints the C++ rows of the test's table (kendall-reference.txt).
import numpy as np
from scipy.stats import kendalltau

rng = np.random.RandomState(120)


def noisy(x, spread):
    return np.round(x + rng.normal(0.0, spread, len(x)), 3)


def untied(n, spread):
    x = np.arange(1.0, n + 1.0)
    return x, noisy(x, spread)


cases = []
cases.append(("five rows in order", np.arange(1.0, 6.0), np.arange(1.0, 6.0)))
cases.append(("five rows reversed but one swap", np.arange(1.0, 6.0), np.array([5.0, 4.0, 3.0, 1.0, 2.0])))
cases.append(("four rows, as many pairs concordant as discordant", np.array([1.0, 2.0, 3.0, 4.0]), np.array([1.0, 4.0, 3.0, 2.0])))
cases.append(("twelve rows", *untied(12, 4.0)))
cases.append(("thirty-three rows", *untied(33, 12.0)))
cases.append(("thirty-four rows", *untied(34, 12.0)))
cases.append(("sixty rows", *untied(60, 25.0)))
cases.append(("forty rows but one swap", np.arange(1.0, 41.0), np.r_[2.0, 1.0, np.arange(3.0, 41.0)]))
x = np.array([1, 3, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2], dtype=float)
cases.append(("twelve rows, ties in the feature", x, noisy(x, 1.0)))
y = np.array([1, 1, 2, 2, 2, 3, 3, 4, 4, 5], dtype=float)
cases.append(("ten rows, ties on both sides", np.array([2, 1, 1, 3, 2, 4, 4, 5, 3, 5], dtype=float), y))
cases.append(("six rows, one tie in the target", np.arange(1.0, 7.0), np.array([1.0, 3.0, 2.0, 3.0, 5.0, 6.0])))
x, _ = untied(50, 1.0)
cases.append(("fifty rows, ties in the target", x, np.floor(noisy(x, 15.0) / 10.0)))


def numbers(values):
    return ", ".join(repr(float(v)) for v in values)


for name, x, y in cases:
    tau, p = kendalltau(x, y)
    print(f"    // {name}")
    print(f"    {{{{{numbers(x)}}},\n     {{{numbers(y)}}},\n     {float(tau)!r}, {float(p)!r}}},")
