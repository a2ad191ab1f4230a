#!/usr/bin/python3
# Nearest-neighbour regression on the fixture of KNearestNeighborsRegressionTest
# by scikit-learn's KNeighborsRegressor (brute-force search): predictions with
# uniform and with inverse-distance weights (a query equal to a training row
# takes that row's target), and the leave-one-out mean squared error of each k.
import numpy as np
from sklearn.model_selection import LeaveOneOut, cross_val_predict
from sklearn.neighbors import KNeighborsRegressor

X = np.array([[1.0, 2.0], [2.5, 1.0], [3.0, 4.5], [4.2, 3.3], [5.1, 0.7],
              [6.0, 5.2], [7.3, 2.9], [8.1, 6.4], [2.2, 6.1], [9.0, 1.8]])
y = np.array([3.2, 4.1, 7.9, 6.5, 5.0, 10.4, 8.8, 12.6, 8.1, 9.7])
queries = np.array([[2.2, 3.1], [5.0, 1.0], [3.0, 4.5], [7.0, 4.0]])

for k in (1, 3, 4):
    for weights in ('uniform', 'distance'):
        model = KNeighborsRegressor(n_neighbors=k, weights=weights, algorithm='brute').fit(X, y)
        print('k', k, weights, ', '.join(repr(float(v)) for v in model.predict(queries)))
for k in range(1, 6):
    loo = cross_val_predict(KNeighborsRegressor(n_neighbors=k, algorithm='brute'), X, y, cv=LeaveOneOut())
    print('leave-one-out k', k, 'mean squared error', repr(float(np.mean((loo - y) ** 2))))
