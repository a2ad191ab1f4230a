#!/usr/bin/python3
# The synthetic-data generator's fitted state on the fixture of
# SyntheticDataExportsTest, computed independently with NumPy and SciPy
# (python3-numpy, python3-scipy): the Spearman correlation, the Gauss
# copula's correlation 2 sin(pi rho / 6), and each column's three-term
# least-squares metalog (logit-bounded by the range widened a tenth each
# side) with its median, and the Kolmogorov-Smirnov statistic of each column
# against its metalog (kstest over the quantile function inverted by brentq). The test's expected values are this script's output.
import numpy as np
from scipy import optimize, stats

np.set_printoptions(precision=17)
x = np.array([3.1, 4.7, 2.2, 5.9, 4.1, 6.3, 3.8, 5.2, 2.9, 4.4, 7.0, 3.5])
y = np.array([10.5, 14.0, 9.1, 15.2, 12.9, 16.8, 11.0, 13.7, 10.2, 12.1, 18.3, 11.9])
rho = stats.spearmanr(x, y).statistic
print('spearman', repr(rho), 'copula', repr(2 * np.sin(np.pi * rho / 6)))
for name, values in (('x', x), ('y', y)):
    low, high = values.min(), values.max()
    lower, upper = low - (high - low) / 10, high + (high - low) / 10
    z = np.log((np.sort(values) - lower) / (upper - np.sort(values)))
    p = (np.arange(len(values)) + 0.5) / len(values)
    logit = np.log(p / (1 - p))
    design = np.column_stack([np.ones_like(p), logit, (p - 0.5) * logit])
    a = np.linalg.lstsq(design, z, rcond=None)[0]
    median = (lower + upper * np.exp(a[0])) / (1 + np.exp(a[0]))

    def quantile(q):
        logit_q = np.log(q / (1 - q))
        m = a[0] + a[1] * logit_q + a[2] * (q - 0.5) * logit_q
        return (lower + upper * np.exp(m)) / (1 + np.exp(m))

    def cdf(points):
        return [optimize.brentq(lambda q: quantile(q) - v, 1e-15, 1 - 1e-15, xtol=1e-16) for v in points]

    ks = stats.kstest(values, cdf).statistic
    print(name, 'coefficients', repr(a), 'bounds', repr(lower), repr(upper), 'median', repr(median),
          'ks', repr(ks))
