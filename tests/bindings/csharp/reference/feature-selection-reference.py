#!/usr/bin/python3
# Subset selection on the fixture of FeatureSelectionExportsTest. Least
# squares: NumPy's lstsq on every subset with an intercept gives each
# residual sum of squares, the best subset of each size, and the partial F
# of each forward and backward step. Logistic: the deviance of each single
# column's model and of the intercept-only model, minimised with SciPy.
import itertools

import numpy as np
from scipy import optimize

np.set_printoptions(precision=15)

X = np.array([[1.0, 4.0, 2.0, 7.0], [2.0, 3.0, 5.0, 1.0], [3.0, 8.0, 1.0, 4.0], [4.0, 1.0, 6.0, 2.0],
              [5.0, 6.0, 3.0, 8.0], [6.0, 2.0, 7.0, 5.0], [7.0, 9.0, 2.0, 3.0], [8.0, 5.0, 8.0, 6.0],
              [9.0, 7.0, 4.0, 9.0], [10.0, 3.0, 9.0, 2.0], [11.0, 6.0, 5.0, 7.0], [12.0, 2.0, 10.0, 4.0]])
names = ['a', 'b', 'c', 'd']
y = np.array([5.1, 9.8, 8.2, 14.1, 14.9, 20.2, 17.8, 25.1, 22.9, 30.2, 27.8, 34.9])
n = len(y)


def rss(columns):
    A = np.column_stack([np.ones(n)] + [X[:, c] for c in columns])
    residuals = y - A @ np.linalg.lstsq(A, y, rcond=None)[0]
    return residuals @ residuals


for size in range(1, 5):
    best = min(itertools.combinations(range(4), size), key=rss)
    print('best of size', size, [names[c] for c in best], 'RSS', repr(rss(best)))


def partial_f(smaller, larger):
    return (rss(smaller) - rss(larger)) / (rss(larger) / (n - len(larger) - 1))


current = []
while True:
    candidates = [c for c in range(4) if c not in current]
    if not candidates:
        break
    best = min(candidates, key=lambda c: rss(sorted(current + [c])))
    f = partial_f(current, sorted(current + [best]))
    print('forward: enter', names[best], 'F', repr(f), 'RSS', repr(rss(sorted(current + [best]))))
    if f < 3.84:
        break
    current = sorted(current + [best])
current = [0, 1, 2, 3]
while len(current) > 1:
    weakest = min(current, key=lambda c: rss([k for k in current if k != c]))
    smaller = [k for k in current if k != weakest]
    f = partial_f(smaller, current)
    print('backward: remove', names[weakest], 'F', repr(f))
    if f >= 2.71:
        break
    current = smaller

event = (y > 18).astype(float)  # "high" = 1
print('event', event)


def deviance(columns):
    A = np.column_stack([np.ones(n)] + [X[:, c] for c in columns])

    def nll(beta):
        eta = A @ beta
        return np.sum(np.logaddexp(0.0, eta) - event * eta)

    return 2 * optimize.minimize(nll, np.zeros(A.shape[1]), method='BFGS', options={'gtol': 1e-10}).fun


print('null deviance', repr(deviance([])))
for c in range(4):
    print('deviance with', names[c], repr(deviance([c])))
