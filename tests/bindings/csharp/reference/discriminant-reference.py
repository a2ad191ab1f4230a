#!/usr/bin/python3
# Linear and quadratic discriminant analysis on the fixture of
# ClassificationDiscriminantTest, straight from the Gaussian densities:
# NumPy for the class means, the pooled and per-class covariances and the
# linear functions, SciPy's multivariate normal for the log densities.
import numpy as np
from scipy import stats

np.set_printoptions(precision=15)

x1 = np.array([1.0, 4.0, 2.0, 2.0, 5.0, 3.0, 1.5, 4.5, 4.0, 2.5, 6.0, 3.5])
x2 = np.array([2.0, 5.0, 7.0, 1.0, 4.0, 6.0, 3.0, 6.5, 8.5, 2.5, 5.5, 7.5])
label = np.array(['a', 'b', 'c'] * 4)
classes = ['a', 'b', 'c']
X = np.column_stack([x1, x2])
queries = np.array([[3.0, 4.0], [2.0, 5.0], [5.0, 3.0]])

means = [X[label == c].mean(axis=0) for c in classes]
pooled = sum((X[label == c] - m).T @ (X[label == c] - m) for c, m in zip(classes, means)) / (len(X) - len(classes))
own = [np.cov(X[label == c].T, ddof=1) for c in classes]


def posteriors(priors, covariances):
    logs = np.column_stack([np.log(p) + stats.multivariate_normal(m, s).logpdf(queries)
                            for p, m, s in zip(priors, means, covariances)])
    logs -= logs.max(axis=1, keepdims=True)
    return np.exp(logs) / np.exp(logs).sum(axis=1, keepdims=True)


shares = [1 / 3] * 3
inverse = np.linalg.inv(pooled)
for c, m in zip(classes, means):
    w = inverse @ m
    print('linear', c, 'constant', repr(np.log(1 / 3) - 0.5 * m @ w), 'coefficients', repr(w))
print('linear posteriors', repr(posteriors(shares, [pooled] * 3)))
print('linear posteriors, priors 0.2 0.3 0.5', repr(posteriors([0.2, 0.3, 0.5], [pooled] * 3)))
print('quadratic posteriors', repr(posteriors(shares, own)))
for c, m, s in zip(classes, means, own):
    si = np.linalg.inv(s)
    print('quadratic', c, 'constant', repr(np.log(1 / 3) - 0.5 * np.log(np.linalg.det(s)) - 0.5 * m @ si @ m),
          'linear', repr(si @ m), 'Q', repr(-0.5 * si))
