#!/usr/bin/python3
"""The NumPy peer of IndexFrameBench: the trials index frame of an element
of 1,000 cells over 10^4 trials (trial numbers repeated per cell, cell
numbers tiled per trial) with the value column beside it. Prints the best
of five times in seconds."""
import timeit

import numpy as np

CELLS = 1000
TRIALS = 10_000
VALUES = np.arange(CELLS * TRIALS, dtype=np.float64)


def frame():
    trial = np.repeat(np.arange(1, TRIALS + 1, dtype=np.int32), CELLS)
    cell = np.tile(np.arange(1, CELLS + 1, dtype=np.int32), TRIALS)
    value = VALUES.copy()
    return trial, cell, value


print(min(timeit.repeat(frame, number=1, repeat=5)))
