#!/usr/bin/python3
# The series analyses and the smoothing recursions on the fixtures of
# SmoothingExportsTest, computed independently with NumPy and SciPy
# (python3-numpy, python3-scipy); the test's expected values are this
# script's output.
import numpy as np
from scipy import linalg, stats

np.set_printoptions(precision=17)
x = np.array([12, 15, 14, 18, 17, 21, 19, 24, 22, 26.0])
n, lags = len(x), 4
d = x - x.mean()
gamma = np.array([d[:n - k] @ d[k:] / n for k in range(lags + 1)])
print('autocovariance', repr(gamma))
print('autocorrelation', repr(gamma / gamma[0]))
# The last coefficient of the order-k Yule-Walker fit.
pacf = [linalg.solve_toeplitz(gamma[:k], gamma[1:k + 1])[-1] for k in range(1, lags + 1)]
print('partial autocorrelation', repr(np.array(pacf)))
print('difference 1, seasonal 1 at lag 2', repr(np.diff(x)[2:] - np.diff(x)[:-2]))

# Simple exponential smoothing from the first value, alpha 0.3, and its
# three forecasts with the 90% interval forecast -+ z s sqrt(h).
alpha, level, fitted = 0.3, x[0], []
for value in x:
    fitted.append(level)
    level = alpha * value + (1 - alpha) * level
fitted = np.array(fitted)
s = np.sqrt(np.mean((x - fitted) ** 2))
z = stats.norm.ppf(0.95)
print('fitted', repr(fitted))
print('forecast', repr(level), 'half-widths', repr(z * s * np.sqrt([1, 2, 3])))
