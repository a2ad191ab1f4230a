#!/usr/bin/python3
"""The canonical variates of TransformersExportsTest.cpp, by SciPy: the
generalized eigenproblem eigh(Sb, Sw) of the between-class and within-class
scatter (eigenvectors with v' Sw v = 1), by falling eigenvalue, each signed
so that its largest coefficient is positive, and the scores of the centred
rows."""
import numpy as np
from scipy import linalg

np.set_printoptions(precision=15)
X = np.array([[1, 2], [2, 3], [3, 3], [4, 5], [6, 7], [7, 8], [8, 8], [9, 10],
              [2, 8], [3, 9], [4, 7], [3, 10]], dtype=float)
y = np.array(list('aaaabbbbcccc'))
mean = X.mean(axis=0)
Sb = np.zeros((2, 2))
Sw = np.zeros((2, 2))
for c in np.unique(y):
    G = X[y == c]
    d = (G.mean(axis=0) - mean)[:, None]
    Sb += len(G) * d @ d.T
    Sw += (G - G.mean(axis=0)).T @ (G - G.mean(axis=0))
values, vectors = linalg.eigh(Sb, Sw)
order = np.argsort(values)[::-1]
values, vectors = values[order], vectors[:, order]
for k in range(vectors.shape[1]):
    if vectors[np.argmax(np.abs(vectors[:, k])), k] < 0:
        vectors[:, k] = -vectors[:, k]
print('eigenvalues', repr(values))
print('coefficients (columns)', repr(vectors))
print('scores of the first rows', repr(((X - mean) @ vectors)[:3]))
