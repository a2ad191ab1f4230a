#!/usr/bin/python3
# Reference values for FitsTest, from scikit-learn 1.2.
#
# k-means: 90 points in two columns about three centres, rows i = 0..89:
# group g = i % 3, point (3 g + ((37 i) % 23 - 11) / 5, 3 (g % 2) + ((53 i)
# % 19 - 9) / 5); the start gives row i the cluster (7 i) % 4. KMeans with
# the means of that start as its centres, Lloyd's algorithm, one start and
# no tolerance (it runs until the labels stop changing).
#
# Forest and boosting: 2000 rows of 20 columns, each value 2 u - 1 for the
# next u of the generator below (row after row); the class is 1 where
# x1 + x5 - x9 + x14 + x18 > 0 (columns from 0), so 5 of the 20 columns
# inform it. The first 1500 rows train, the last 500 test.
# RandomForestClassifier(100 trees, depth 10) and
# HistGradientBoostingClassifier (100 rounds, depth 6, step 0.3, leaves of
# any size, L2 weight 1, no early stop), each with five seeds: the
# held-out accuracies.
import os

os.environ.setdefault("OMP_NUM_THREADS", "1")  # small fits: threads only wait on each other

import numpy as np  # noqa: E402
from sklearn.cluster import KMeans  # noqa: E402
from sklearn.ensemble import HistGradientBoostingClassifier, RandomForestClassifier  # noqa: E402

MASK = (1 << 64) - 1

i = np.arange(90)
g = i % 3
points = np.column_stack([3 * g + ((37 * i) % 23 - 11) / 5, 3 * (g % 2) + ((53 * i) % 19 - 9) / 5])
start = (7 * i) % 4
means = np.array([points[start == k].mean(axis=0) for k in range(4)])
km = KMeans(n_clusters=4, init=means, n_init=1, algorithm="lloyd", tol=0, max_iter=100).fit(points)
print("kmeansLabels", km.labels_.tolist())
print("kmeansInertia", repr(km.inertia_))

state = 7
values = []
for _ in range(2000 * 20):
    state = (state * 6364136223846793005 + 1442695040888963407) & MASK
    values.append(2.0 * (state >> 11) * 2.0 ** -53 - 1.0)
X = np.array(values).reshape(2000, 20)
y = (X[:, 1] + X[:, 5] - X[:, 9] + X[:, 14] + X[:, 18] > 0).astype(int)
print("class1Share", y.mean())
for name, make in [
    ("forest", lambda seed: RandomForestClassifier(n_estimators=100, max_depth=10, random_state=seed)),
    ("boosting", lambda seed: HistGradientBoostingClassifier(
        max_iter=100, learning_rate=0.3, max_depth=6, max_leaf_nodes=None, min_samples_leaf=1,
        l2_regularization=1.0, early_stopping=False, random_state=seed)),
]:
    scores = [make(seed).fit(X[:1500], y[:1500]).score(X[1500:], y[1500:]) for seed in range(5)]
    print(name + "Accuracies", scores)
