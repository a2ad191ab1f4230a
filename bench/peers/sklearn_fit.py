#!/usr/bin/python3
"""The scikit-learn peer of bench/compare-fits-with-sklearn: reads the CSV
file (pandas read_csv), fits one model as the host's model does and prints
one line, "inertia = V" or "accuracy = V" (on the training rows).
Arguments: kmeans|boosting|forest, the CSV file."""
import sys

import pandas as pd


def main():
    fit, path = sys.argv[1], sys.argv[2]
    data = pd.read_csv(path)
    if fit == "kmeans":
        from sklearn.cluster import KMeans
        model = KMeans(n_clusters=10, n_init=1, algorithm="lloyd", random_state=7).fit(data)
        print(f"inertia = {model.inertia_!r}")
        return
    X, y = data.drop(columns="y"), data["y"]
    if fit == "boosting":
        # As the host's booster: 100 rounds of trees 6 deep at step 0.3,
        # every round kept, leaves of any size and an L2 weight of 1 on
        # their values.
        from sklearn.ensemble import HistGradientBoostingClassifier
        model = HistGradientBoostingClassifier(max_iter=100, learning_rate=0.3, max_depth=6,
                                               max_leaf_nodes=None, min_samples_leaf=1,
                                               l2_regularization=1.0, early_stopping=False,
                                               random_state=7)
    else:
        from sklearn.ensemble import RandomForestClassifier
        model = RandomForestClassifier(n_estimators=100, max_depth=10, n_jobs=1, random_state=7)
    model.fit(X, y)
    print(f"accuracy = {model.score(X, y)!r}")


main()
