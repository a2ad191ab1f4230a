#!/usr/bin/python3
"""The forecast bounds of ScoringExportsTest.cpp, by NumPy and SciPy: simple
exponential smoothing (level 0.5) of the series, its fitted values, and
the normal bounds forecast -+ z x the root mean square of the residuals."""
import numpy as np
from scipy import stats

series = np.array([10.0, 12.0, 11.0, 13.0, 12.0])
level, fitted = series[0], []
for value in series:
    fitted.append(level)
    level = 0.5 * value + 0.5 * level
rms = np.sqrt(np.mean((series - np.array(fitted)) ** 2))
for confidence in (0.95, 0.8):
    half = stats.norm.ppf((1 + confidence) / 2) * rms
    print(confidence, 'forecast', level, 'lower', repr(level - half), 'upper', repr(level + half))
