#!/usr/bin/python3
# scikit-learn's three nearest neighbours on the engine's own split of
# examples/workflow/iris-split.kelvo: reads the document that
#   kelvo solve examples/workflow/iris-split.kelvo --data examples/datamining --keep
# prints, fits the rows of stage pickTraining and scores those of stage
# pickTest, and prints the accuracy and the confusion matrix (a row per
# actual class, a column per predicted class), which DataMiningFlowTest
# expects of stage neighbours.
import json
import sys

import numpy as np
from sklearn.metrics import accuracy_score, confusion_matrix
from sklearn.neighbors import KNeighborsClassifier

FEATURES = ["sepalLength", "sepalWidth", "petalLength", "petalWidth"]


def columns(table):
    return {name: table["data"][i] for i, name in enumerate(table["colNames"])}


document = json.load(sys.stdin)
training = columns(document["pickTraining"]["training"]["transformedData"])
test = columns(document["pickTest"]["test"]["transformedData"])
model = KNeighborsClassifier(n_neighbors=3).fit(
    np.array([training[f] for f in FEATURES]).T, training["species"])
predicted = model.predict(np.array([test[f] for f in FEATURES]).T)
print("rows", len(training["species"]), len(test["species"]))
print("accuracy", repr(accuracy_score(test["species"], predicted)))
print("confusion", confusion_matrix(test["species"], predicted,
                                    labels=["setosa", "versicolor", "virginica"]).tolist())
