#!/usr/bin/python3
# The scaler's shifts and scales on the fixture of SamplingScalingExportsTest,
# computed independently with NumPy (python3-numpy); the test's expected
# values are this script's output.
import numpy as np

np.set_printoptions(precision=17)
frame = {'x': np.array([2, 4, 4, 4, 5, 5, 7, 9.0]), 'y': np.array([1, 3, 2, 8, 5, 6, 7, 4.0])}
for name, values in frame.items():
    print(name, 'standardize shift', repr(values.mean()), 'scale', repr(values.std(ddof=1)))
    print(name, 'standardize, correction 0, scale', repr(values.std(ddof=0)))
    print(name, 'normalize shift', repr(values.min()), 'scale', repr(np.ptp(values)))
    print(name, 'standardized', repr((values - values.mean()) / values.std(ddof=1)))
