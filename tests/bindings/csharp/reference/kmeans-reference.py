#!/usr/bin/python3
# The best two-cluster partition of the fixture of ClusteringExportsTest,
# found by trying every partition with NumPy (python3-numpy): its centres,
# within sum of squares and the distance between the centres. The test's
# expected values are this script's output.
import itertools
import numpy as np

np.set_printoptions(precision=17)
points = np.array([[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5], [3.5, 4.5], [1, 0.5]])
best = None
for labels in itertools.product([0, 1], repeat=len(points)):
    labels = np.array(labels)
    if labels.min() == labels.max():
        continue
    centres = [points[labels == c].mean(axis=0) for c in (0, 1)]
    within = sum(((points[labels == c] - centres[c]) ** 2).sum() for c in (0, 1))
    if best is None or within < best[0]:
        best = (within, labels, centres)
within, labels, centres = best
total = ((points - points.mean(axis=0)) ** 2).sum()
print('labels', labels)
print('centres', repr(np.array(centres)))
print('within', repr(within), 'total', repr(total))
print('distance', repr(np.linalg.norm(centres[0] - centres[1])))
