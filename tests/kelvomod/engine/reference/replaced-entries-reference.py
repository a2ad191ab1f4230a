#!/usr/bin/python3
# The peers' results for EstimatorEntriesTest's models that name the entry
# their slot holds: scikit-learn's nearest neighbours, NumPy's standardization
# (sample standard deviation, as the rescaling transformer takes it) and
# SQLite's own reading of the picks, on the rows the test writes.
import sqlite3

import numpy as np
from sklearn.neighbors import KNeighborsClassifier

train_x = np.array([[1, 1], [1, 2], [2, 1], [2, 2], [3, 3], [6, 6], [6, 7], [7, 6], [7, 7]], float)
train_y = ["a", "a", "a", "a", "b", "b", "b", "b", "b"]
test_x = np.array([[3.2, 3.1], [6.5, 6.4], [1.4, 1.6], [5, 5]])
test_y = ["a", "b", "a", "b"]
for k in (1, 3):
    predicted = KNeighborsClassifier(n_neighbors=k).fit(train_x, train_y).predict(test_x)
    print(f"k={k} predictions {list(predicted)} accuracy {np.mean(predicted == test_y)}")

scaled = np.array([[1, 10], [2, 14], [4, 11], [7, 19]], float)
standardized = (scaled - scaled.mean(axis=0)) / scaled.std(axis=0, ddof=1)
print("standardized x", [f"{v:.17g}" for v in standardized[:, 0]])
print("standardized y", [f"{v:.17g}" for v in standardized[:, 1]])

db = sqlite3.connect(":memory:")
db.execute("CREATE TABLE rows (id INTEGER, x REAL, part TEXT)")
db.executemany("INSERT INTO rows VALUES (?, ?, ?)",
               [(1, 0.5, "training"), (2, 1.5, "training"), (3, 2.5, "test"),
                (4, 3.5, "training"), (5, 4.5, "training"), (6, 5.5, "test")])
for part in ("training", "test"):
    print(part, db.execute("SELECT id, x FROM rows WHERE part = ?", (part,)).fetchall())
