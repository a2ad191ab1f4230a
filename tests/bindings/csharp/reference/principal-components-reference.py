#!/usr/bin/python3
"""The principal components figures of TransformersExportsTest.cpp, by NumPy:
the covariance (divisor n - 1) and correlation eigen-decompositions, the
scores, Hotelling's T^2 and the Q statistic with one component in use."""
import numpy as np

np.set_printoptions(precision=15)
X = np.array([[2, 0], [0, 1], [4, 3], [6, 5], [8, 4]], dtype=float)
for method in ('covariance', 'correlation'):
    Z = X - X.mean(axis=0)
    if method == 'correlation':
        Z = Z / X.std(axis=0, ddof=1)
    values, vectors = np.linalg.eigh(Z.T @ Z / (len(X) - 1))
    order = np.argsort(values)[::-1]
    values, vectors = values[order], vectors[:, order]
    for k in range(vectors.shape[1]):
        if vectors[np.argmax(np.abs(vectors[:, k])), k] < 0:
            vectors[:, k] = -vectors[:, k]
    scores = Z @ vectors
    print(method, 'eigenvalues', repr(values))
    print(method, 'loadings (columns)', repr(vectors))
    print(method, 'scores', repr(scores))
    print(method, 'T2 all components', repr((scores ** 2 / values).sum(axis=1)))
    one = scores[:, :1]
    print(method, 'T2 first component', repr((one ** 2 / values[:1]).sum(axis=1)))
    print(method, 'Q first component', repr(((Z - one @ vectors[:, :1].T) ** 2).sum(axis=1)))
