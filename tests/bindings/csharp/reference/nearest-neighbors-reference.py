#!/usr/bin/python3
# k nearest neighbours on the fixture of ClassificationNearestNeighborsTest
# by brute force in NumPy: every Euclidean distance, a stable sort (equal
# distances in row order), votes of the k nearest (uniform or 1/distance),
# and the leave-one-out error rate of each k.
import numpy as np

np.set_printoptions(precision=15)

X = np.array([[1.0, 1.0], [2.0, 1.5], [1.5, 3.0], [3.0, 2.0], [4.0, 4.0],
              [5.0, 4.5], [4.5, 6.0], [6.0, 5.0], [3.5, 3.0], [2.5, 4.0]])
label = np.array(['red', 'blue', 'red', 'red', 'blue', 'blue', 'blue', 'blue', 'blue', 'red'])
classes = ['red', 'blue']
queries = np.array([[3.0, 3.0], [2.0, 2.0], [5.0, 5.0]])


def nearest(point, exclude=None):
    d = np.sqrt(((X - point) ** 2).sum(axis=1))
    order = [i for i in np.argsort(d, kind='stable') if i != exclude]
    return order, d


def shares(point, k, inverse, exclude=None):
    order, d = nearest(point, exclude)
    votes = np.zeros(len(classes))
    for i in order[:k]:
        votes[classes.index(label[i])] += 1 / d[i] if inverse else 1
    return votes / votes.sum()


for k in (3, 4):
    print('k', k, 'uniform', repr(np.array([shares(q, k, False) for q in queries])))
    print('k', k, 'inverse distance', repr(np.array([shares(q, k, True) for q in queries])))
for k in range(1, 6):
    errors = sum(classes[int(np.argmax(shares(X[i], k, False, exclude=i)))] != label[i] for i in range(len(X)))
    print('leave-one-out k', k, 'error rate', errors / len(X))
truth = ['red', 'red', 'blue']
for k in range(1, 6):
    errors = sum(classes[int(np.argmax(shares(q, k, False)))] != t for q, t in zip(queries, truth))
    print('on the queries as', truth, 'k', k, 'error rate', errors / len(queries))
