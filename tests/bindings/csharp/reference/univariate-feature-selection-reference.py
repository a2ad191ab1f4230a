#!/usr/bin/python3
"""The feature selection statistics of TransformersExportsTest.cpp, by NumPy
and SciPy: numeric features binned into 3 equal intervals (left-open), the
chi-square test of each feature-by-target table (no continuity
correction), the one-way analysis of variance of each numeric feature by
the target's classes, and the mutual information (nats) of each table."""
import numpy as np
from scipy import stats

np.set_printoptions(precision=15)
f1 = np.array([1.0, 2.0, 2.5, 3.0, 7.0, 8.0, 8.5, 9.0, 4.0, 6.0, 1.5, 8.8])
f2 = np.array([5.0, 1.0, 4.0, 2.0, 3.0, 5.0, 1.0, 4.0, 2.0, 3.0, 4.0, 1.0])
f3 = np.array(list('xyxyxyxyxyxx'))
target = np.array(['a', 'a', 'a', 'a', 'b', 'b', 'b', 'b', 'a', 'b', 'a', 'b'])


def binned(values, bins=3):
    breaks = np.linspace(values.min(), values.max(), bins + 1)
    return np.searchsorted(breaks[1:-1], values, side='left')


def contingency(feature):
    rows = np.unique(feature)
    cols = np.unique(target)
    return np.array([[np.sum((feature == r) & (target == c)) for c in cols] for r in rows], dtype=float)


for name, feature in (('f1', binned(f1)), ('f2', binned(f2)), ('f3', f3)):
    table = contingency(feature)
    chi2, p, dof, _ = stats.chi2_contingency(table, correction=False)
    joint = table / table.sum()
    outer = joint.sum(axis=1, keepdims=True) @ joint.sum(axis=0, keepdims=True)
    mi = np.sum(joint[joint > 0] * np.log(joint[joint > 0] / outer[joint > 0]))
    print(name, 'chi2', repr(chi2), 'p', repr(p), 'dof', dof, 'mi', repr(mi))
for name, values in (('f1', f1), ('f2', f2)):
    f, p = stats.f_oneway(*(values[target == c] for c in np.unique(target)))
    print(name, 'F', repr(f), 'p', repr(p))
