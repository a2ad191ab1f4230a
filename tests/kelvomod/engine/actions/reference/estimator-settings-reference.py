#!/usr/bin/python3
# Expected outputs of EstimatorSettingsTest's table: for each estimator and
# each word or setting of it that the table exercises, the peer's result on
# the test's data files (written out below as in the test). Prints the
# C++ rows of the table (estimator-settings-reference.txt); the rows with no
# peer (partitions by definition, refusals) are written in the test itself.
import json
import math

import numpy as np
from scipy.cluster.hierarchy import fcluster, linkage
from scipy.spatial.distance import pdist, squareform
from sklearn.decomposition import PCA
from sklearn.discriminant_analysis import LinearDiscriminantAnalysis
from sklearn.linear_model import LinearRegression
from sklearn.metrics import (accuracy_score, f1_score, mean_absolute_error, mean_squared_error,
                             precision_score, r2_score, recall_score)
from sklearn.naive_bayes import CategoricalNB
from sklearn.neighbors import KNeighborsClassifier, KNeighborsRegressor
from sklearn.neural_network import MLPClassifier
from sklearn.pipeline import make_pipeline
from sklearn.preprocessing import MinMaxScaler, StandardScaler, normalize
from sklearn.tree import DecisionTreeRegressor

reg_train_x = np.array([[1.0], [2.0], [3.0], [4.0], [6.0], [9.0]])
reg_train_y = np.array([1.0, 3.0, 2.0, 5.0, 4.0, 8.0])
reg_test_x = np.array([[2.4], [5.2], [7.7]])

cls_train_x = np.array([[1.0], [2.0], [3.0], [10.0], [11.0]])
cls_train_y = np.array(["a", "a", "a", "b", "b"])
cls_test_x = np.array([[9.5], [2.5]])

nb_train_f = ["u", "u", "u", "v", "v", "v", "u", "v"]
nb_train_y = np.array(["a", "a", "a", "a", "a", "b", "b", "b"])
nb_test_f = ["u", "v"]

pca_x = np.array([[2.0, 1.0], [3.0, 4.0], [5.0, 3.0], [7.0, 8.0], [9.0, 7.0], [4.0, 2.0]])
scale_x = np.array([[1.0, -3.0], [2.0, 0.0], [4.0, 5.0], [7.0, 10.0]])

tree_x = np.arange(1.0, 17.0)[:, None]
tree_y = np.array([1.2, 0.7, 1.4, 0.9, 1.1, 0.6, 1.3, 1.0, 5.2, 4.7, 5.4, 4.9, 5.1, 4.6, 5.3, 5.0])
tree_valid_x = np.array([[1.5], [3.5], [5.5], [7.5], [9.5], [11.5], [13.5], [15.5]])
tree_valid_y = np.array([1.0, 1.0, 1.0, 1.0, 5.0, 5.0, 5.0, 5.0])

best_reg_x = np.array([[1.0], [2.0], [5.0], [6.0], [8.0], [13.0], [14.0]])
best_reg_y = np.array([5.0, 3.0, 1.0, 6.0, 9.0, 6.0, 9.0])
best_reg_valid_x = np.array([[1.3], [2.3], [13.3], [14.3]])
best_reg_valid_y = np.array([0.0, 2.0, 8.0, 1.0])
best_cls_x = np.array([[1.0], [5.0], [6.0], [7.0], [9.0], [10.0], [14.0], [15.0], [17.0]])
best_cls_y = np.array(["q", "q", "q", "q", "p", "p", "p", "q", "q"])
best_cls_valid_x = np.array([[1.3], [5.3], [7.3], [11.3], [12.3], [14.3]])
best_cls_valid_y = np.array(["p", "p", "p", "q", "p", "p"])

hc_x = np.array([[15, 8], [17, 11], [3, 15], [5, 0], [12, 11], [8, 13], [0, 1], [19, 19]], dtype=float)
bin_x = np.array([[1, 0, 1, 0, 0], [0, 1, 1, 1, 0], [1, 1, 0, 1, 1], [1, 1, 0, 1, 0], [0, 0, 1, 1, 1],
                  [0, 0, 0, 0, 1], [0, 1, 0, 1, 1]], dtype=float)
# The dissimilarity matrix that the test writes out: the Minkowski (p = 3) distances
# of hc_x to six decimals.
dist_matrix = squareform(np.round(pdist(hc_x, "minkowski", p=3), 6))

baskets = [["chips", "cola"], ["beer", "chips"], ["beer", "chips", "cola"], ["beer", "cola"],
           ["chips", "cola"], ["beer", "chips"], ["beer", "chips", "cola"], ["cola"]]


def row(family, algorithm, parameters, data, evaluation, columns):
    text = json.dumps({name: [float(v) if not isinstance(v, str) else v for v in values]
                       for name, values in columns.items()})
    print(f'    {{L"{family}", L"{algorithm}", L"{parameters}", "{data}", "{evaluation}",')
    print(f'     R"({text})"}},')


print("    // nearestNeighbors (regression): scikit-learn KNeighborsRegressor(3, weights)")
for word, weights in [("equal", "uniform"), ("inverse_distance", "distance")]:
    model = KNeighborsRegressor(n_neighbors=3, weights=weights).fit(reg_train_x, reg_train_y)
    row("regression", "nearestNeighbors", f'numNeighbors: 3, weightingScheme: \\"{word}\\"',
        "reg", "predictions", {"predictions": model.predict(reg_test_x)})

print("    // nearestNeighbors (classification): KNeighborsClassifier(5, weights)")
for word, weights in [("equal", "uniform"), ("inverse_distance", "distance")]:
    model = KNeighborsClassifier(n_neighbors=5, weights=weights).fit(cls_train_x, cls_train_y)
    row("classification", "nearestNeighbors", f'numNeighbors: 5, weightingScheme: \\"{word}\\"',
        "cls", "predictions", {"predictions": list(model.predict(cls_test_x))})

print("    // neuralNetwork (classification) of text labels, validated on the test rows:")
print("    // MLPClassifier(3 tanh neurons, sgd) of the standardised inputs")
for parameters in ["numNeurons: 3", 'numNeurons: 3, dataForErrorComputation: \\"only_valid\\"']:
    model = make_pipeline(StandardScaler(), MLPClassifier(
        hidden_layer_sizes=(3,), activation="tanh", solver="sgd", learning_rate_init=0.1,
        momentum=0.1, batch_size=1, max_iter=100, random_state=0)).fit(cls_train_x, cls_train_y)
    row("classification", "neuralNetwork", parameters, "cls", "predictions",
        {"predictions": list(model.predict(cls_test_x))})

print("    // naiveBayes: CategoricalNB(alpha=1) with the class priors of each method")
codes = {"u": 0, "v": 1}
train = np.array([[codes[f]] for f in nb_train_f])
test = np.array([[codes[f]] for f in nb_test_f])
for parameters, priors in [('priorProbMethod: \\"empirical\\"', None),
                           ('priorProbMethod: \\"uniform\\"', [0.5, 0.5]),
                           ('priorProbMethod: \\"manual\\", priorProb: [[\\"a\\", 0.2], [\\"b\\", 0.8]]',
                            [0.2, 0.8])]:
    model = CategoricalNB(alpha=1.0, class_prior=priors).fit(train, nb_train_y)
    posterior = model.predict_proba(test)
    row("classification", "naiveBayes", parameters, "nb", "posteriorProbabilities",
        {"a": posterior[:, 0], "b": posterior[:, 1]})


def signed(scores, components):
    # Each component signed so that its loading of largest size is positive.
    for k, loading in enumerate(components):
        if loading[np.argmax(np.abs(loading))] < 0:
            scores[:, k] = -scores[:, k]
    return scores


print("    // principalComponentAnalysis: PCA of the centred or the standardised columns")
for word in ["covariance", "correlation"]:
    data = pca_x - pca_x.mean(axis=0)
    if word == "correlation":
        data = data / pca_x.std(axis=0, ddof=1)
    pca = PCA().fit(data)
    scores = signed(pca.transform(data), pca.components_)
    row("transformation", "principalComponentAnalysis", f'matrixMethod: \\"{word}\\"', "pca",
        "transformedData", {"PC1": scores[:, 0], "PC2": scores[:, 1]})

print("    // rescaling: StandardScaler (sample deviation), MinMaxScaler, normalize, MinMaxScaler(-1, 1),")
print("    // normalize(norm=\"l1\")")
n = len(scale_x)
techniques = {
    "standardization": StandardScaler().fit_transform(scale_x) * math.sqrt((n - 1) / n),
    "normalization": MinMaxScaler().fit_transform(scale_x),
    "unit_normalization": normalize(scale_x, axis=0),
    "adjusted_normalization": MinMaxScaler(feature_range=(-1, 1)).fit_transform(scale_x),
}
for word, scaled in techniques.items():
    row("transformation", "rescaling", f'technique: \\"{word}\\"', "scale", "transformedData",
        {"x": scaled[:, 0], "y": scaled[:, 1]})
l1 = normalize(scale_x, norm="l1", axis=0)
row("transformation", "rescaling", 'technique: \\"unit_normalization\\", normType: \\"l1\\"', "scale",
    "transformedData", {"x": l1[:, 0], "y": l1[:, 1]})

print("    // associationRules: the rules of the frequent itemsets (support 0.3) kept from")
print("    // minConfidence on, by their confidence support(A, c) / support(A)")
items = sorted({item for basket in baskets for item in basket})


def support(itemset):
    return sum(all(item in basket for item in itemset) for basket in baskets) / len(baskets)


for confidence in [0.5, 0.8]:
    rules = []
    for a in items:
        for c in items:
            if a != c and support([a, c]) >= 0.3 and support([a, c]) / support([a]) >= confidence:
                rules.append((a, c))
    row("affinityAnalysis", "associationRules", f"minSupport: 0.3, minConfidence: {confidence}",
        "baskets", "rules", {"antecedent": [a for a, _ in rules], "consequent": [c for _, c in rules]})


def first_appearance(labels):
    numbers = {}
    return [numbers.setdefault(label, len(numbers) + 1) for label in labels]


def clusters_row(parameters, data, z, count):
    # The data are chosen so that the merge heights rise and no two tie.
    assert np.all(np.diff(z[:, 2]) > 1e-9)
    row("clustering", "hierarchical", parameters, data, "clusters",
        {"clusters": first_appearance(fcluster(z, count, "maxclust"))})


print("    // hierarchical: scipy.cluster.hierarchy.linkage (centroid, median, weighted) and")
print("    // pdist's jaccard and hamming (matching) dissimilarities, cut by fcluster(maxclust)")
for word, method in [("centroid", "centroid"), ("median", "median"), ("mcquitty", "weighted")]:
    clusters_row(f'linkage: \\"{word}\\", numClusters: 3', "hc", linkage(hc_x, method), 3)
for word, metric in [("jaccard", "jaccard"), ("matching", "hamming")]:
    clusters_row(f'linkage: \\"group_average\\", dissimilarity: \\"{word}\\", numClusters: 2', "bin",
                 linkage(pdist(bin_x, metric), "average"), 2)
clusters_row('linkage: \\"complete_linkage\\", inputDataType: \\"distance_matrix\\", numClusters: 3',
             "dist", linkage(squareform(dist_matrix), "complete"), 3)


print("    // decisionTree (regression): the cost-complexity subtrees of scikit-learn's")
print("    // cost_complexity_pruning_path, fitted on the training rows and scored on the")
print("    // validation rows (squared errors): the whole tree, the least error, the smallest")
print("    // within one standard error of it, the largest of at most five decision nodes")
path = DecisionTreeRegressor(random_state=0).cost_complexity_pruning_path(tree_x, tree_y)
subtrees = [DecisionTreeRegressor(random_state=0, ccp_alpha=a).fit(tree_x, tree_y) for a in path.ccp_alphas]
errors = [(t.predict(tree_valid_x) - tree_valid_y) ** 2 for t in subtrees]
means = [e.mean() for e in errors]
least = int(np.argmin(means))
spread = errors[least].std(ddof=1) / math.sqrt(len(tree_valid_y))
within = max(k for k in range(len(subtrees)) if means[k] <= means[least] + spread)
decision_nodes = [(t.tree_.node_count - 1) // 2 for t in subtrees]
manual = min(k for k in range(len(subtrees)) if decision_nodes[k] <= 5)
for parameters, k in [('prunedTreeType: \\"full_grown\\"', 0), ('prunedTreeType: \\"min_error\\"', least), ('prunedTreeType: \\"best_pruned\\"', within),
                      ('prunedTreeType: \\"manual\\", prunedTreeNumDecisionNodes: 5', manual)]:
    row("regression", "decisionTree", parameters + ", minNumRecordsInLeaves: 1", "tree", "predictions",
        {"predictions": subtrees[k].predict(tree_valid_x)})


print("    // findBestModel: the learner (linear regression or five nearest neighbours; five")
print("    // nearest neighbours or linear discriminant analysis) of the best score on the")
print("    // validation rows by scikit-learn's metrics: higher r2, accuracy, specificity,")
print("    // sensitivity, precision, f1 (of the success class q), lower errors")
regressors = [LinearRegression().fit(best_reg_x, best_reg_y),
              KNeighborsRegressor(n_neighbors=5).fit(best_reg_x, best_reg_y)]
regression_metrics = {
    "sse": lambda y, p: -np.sum((y - p) ** 2), "mse": lambda y, p: -mean_squared_error(y, p),
    "rmse": lambda y, p: -math.sqrt(mean_squared_error(y, p)),
    "mad": lambda y, p: -mean_absolute_error(y, p), "r2": r2_score}
for word, score in regression_metrics.items():
    predictions = [m.predict(best_reg_valid_x) for m in regressors]
    best = int(np.argmax([score(best_reg_valid_y, p) for p in predictions]))
    row("regression", "findBestModel", f'bestLearnerMetric: \\"{word}\\"', "bestreg", "predictions",
        {"predictions": predictions[best]})
classifiers = [KNeighborsClassifier(n_neighbors=5).fit(best_cls_x, best_cls_y),
               LinearDiscriminantAnalysis().fit(best_cls_x, best_cls_y)]
classification_metrics = {
    "accuracy": accuracy_score,
    "specificity": lambda y, p: recall_score(y, p, pos_label="p"),
    "sensitivity": lambda y, p: recall_score(y, p, pos_label="q"),
    "precision": lambda y, p: precision_score(y, p, pos_label="q", zero_division=0),
    "f1": lambda y, p: f1_score(y, p, pos_label="q")}
for word, score in classification_metrics.items():
    predictions = [m.predict(best_cls_valid_x) for m in classifiers]
    scores = [score(best_cls_valid_y, p) for p in predictions]
    assert scores[0] != scores[1]
    row("classification", "findBestModel",
        f'bestLearnerMetric: \\"{word}\\", successClass: \\"q\\"', "bestcls", "predictions",
        {"predictions": list(predictions[int(np.argmax(scores))])})
