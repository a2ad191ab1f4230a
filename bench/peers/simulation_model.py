#!/usr/bin/python3
"""The NumPy peer of SimulationBench: the same 100-formula model over 10^5
trials (20 normal variables, 79 formulas, one output), from drawing to the
output's statistics. Prints the best of five times in seconds."""
import timeit

import numpy as np

TRIALS = 100_000


def simulate():
    rng = np.random.default_rng(1)
    x = [rng.normal(10 + i, 1 + i / 10, TRIALS) for i in range(1, 21)]
    f = [x[0]]
    for k in range(1, 80):
        a, b = f[-1], x[k % 20]
        r = k % 5
        if r == 0:
            f.append(np.where(a > b, a + b * 0.5, a - b * 0.5))
        elif r == 1:
            f.append(a * 0.9 - b * 0.1)
        elif r == 2:
            f.append(np.exp(b / 100))
        elif r == 3:
            f.append(np.sqrt(np.abs(a) + 1))
        else:
            f.append(np.maximum(a - b, b - a))
    out = f[79] + f[78]
    return (out.mean(), out.std(ddof=1), out.min(), out.max(),
            np.percentile(out, [1, 5, 10, 25, 50, 75, 90, 95, 99]))


if __name__ == "__main__":
    print(min(timeit.repeat(simulate, number=1, repeat=5)))
