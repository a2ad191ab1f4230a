#!/usr/bin/python3
"""The binning figures of TransformersExportsTest.cpp, by NumPy: equal-count
breaks at the linear-interpolation quantiles, equal-interval breaks, and
the bins of left-open (a, b] and right-open [a, b) intervals."""
import numpy as np

np.set_printoptions(precision=15)
x = np.array([3.1, 0.4, 7.7, 2.2, 5.9, 9.3, 1.8, 4.4, 6.6, 8.1, 0.9])
count_breaks = np.quantile(x, np.linspace(0, 1, 5))
interval_breaks = np.linspace(x.min(), x.max(), 4)
print('equal count breaks', repr(count_breaks))
print('equal interval breaks', repr(interval_breaks))
probe = np.array([0.4, 2.2, 4.4, 6.6, 9.3, -1.0, 12.0])
print('left-open bins of probe (count)', np.searchsorted(count_breaks[1:-1], probe, side='left') + 1)
print('right-open bins of probe (count)', np.searchsorted(count_breaks[1:-1], probe, side='right') + 1)
bins = np.searchsorted(interval_breaks[1:-1], x, side='left') + 1
print('interval bin counts', np.bincount(bins, minlength=4)[1:])
mids = (interval_breaks[:-1] + interval_breaks[1:]) / 2
print('interval mid values of x', repr(mids[bins - 1]))
