#!/usr/bin/python3
# Expected outputs of EstimatorSettingsTest's table: for each estimator and
# each word or setting of it that the table exercises, the peer's result on
# the test's data files (written out below as in the test). Prints the
# C++ rows of the table (estimator-settings-reference.txt); the rows with no
# peer (partitions by definition, refusals) are written in the test itself.
import json
import math
from fractions import Fraction

import numpy as np
from scipy.cluster.hierarchy import fcluster, linkage
from scipy.spatial.distance import pdist, squareform
from sklearn.decomposition import PCA
from sklearn.feature_extraction.text import TfidfVectorizer
from sklearn.impute import SimpleImputer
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
# Validation targets of the same rows whose least error and one standard error
# rule choose different subtrees.
prune_valid_y = np.array([1.1, 1.1, 0.7, 1.2, 5.2, 5.0, 4.6, 5.2])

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
# Group average in three clusters: the rows of the matrix taken as points (the default
# raw data) or the default linkage (Ward) would cluster otherwise.
dist_z = linkage(squareform(dist_matrix), "average")
assert first_appearance(fcluster(dist_z, 3, "maxclust")) != \
    first_appearance(fcluster(linkage(dist_matrix, "average"), 3, "maxclust"))
assert first_appearance(fcluster(dist_z, 3, "maxclust")) != \
    first_appearance(fcluster(linkage(squareform(dist_matrix), "ward"), 3, "maxclust"))
clusters_row('linkage: \\"group_average\\", inputDataType: \\"distance_matrix\\", numClusters: 3',
             "dist", dist_z, 3)


def weakest_link_steps(model, x, y):
    # scikit-learn's pruning loop (_cost_complexity_prune) over a grown regression tree, the
    # node errors in exact arithmetic so that tied costs tie: each step prunes the node of
    # least (R(node) - R(branch)) / (leaves - 1), the lowest node id of a tie (the first in
    # depth-first order, left first). Answers per step the pruned nodes, the cost and the
    # decision nodes left.
    t = model.tree_
    exact = [Fraction(repr(v)) for v in y]
    reach = model.decision_path(x).toarray().astype(bool)

    def node_error(i):
        values = [exact[r] for r in range(len(y)) if reach[r, i]]
        mean = sum(values) / len(values)
        return sum((v - mean) ** 2 for v in values) / len(y)

    error = [node_error(i) for i in range(t.node_count)]
    internal = [i for i in range(t.node_count) if t.children_left[i] >= 0]
    parent = {int(c): i for i in internal for c in (t.children_left[i], t.children_right[i])}

    def ancestors(i):
        while i in parent:
            i = parent[i]
            yield i

    def leaves(i, pruned):
        if i in pruned or t.children_left[i] < 0:
            return [i]
        return leaves(t.children_left[i], pruned) + leaves(t.children_right[i], pruned)

    pruned, cost_of_step, steps = set(), Fraction(0), []
    while True:
        links = [i for i in internal if i not in pruned and not pruned.intersection(ancestors(i))]
        steps.append((pruned, cost_of_step, len(links)))
        if not links:
            return steps
        cost = {i: (error[i] - sum(error[j] for j in leaves(i, pruned))) / (len(leaves(i, pruned)) - 1)
                for i in links}
        weakest = min(links, key=lambda i: (cost[i], i))
        pruned, cost_of_step = pruned | {weakest}, cost[weakest]


def pruned_predictions(model, pruned, x):
    t = model.tree_
    answers = []
    for row in x:
        node = 0
        while node not in pruned and t.children_left[node] >= 0:
            node = t.children_left[node] if row[t.feature[node]] <= t.threshold[node] else t.children_right[node]
        answers.append(t.value[node][0][0])
    return answers


print("    // decisionTree (regression): the cost-complexity subtrees of scikit-learn's")
print("    // cost_complexity_pruning_path, fitted on the training rows and scored on the")
print("    // validation rows (squared errors): the whole tree, the least error, the smallest")
print("    // within one standard error of it (one subtree per cost: the smallest); manual: the")
print("    // largest tree of at most so many decision nodes along the path, its weakest links")
print("    // pruned one at a time (in exact arithmetic, so that tied costs tie)")
path = DecisionTreeRegressor(random_state=0).cost_complexity_pruning_path(tree_x, tree_y)
ties = [k for k in range(len(path.ccp_alphas))
        if k + 1 == len(path.ccp_alphas) or not math.isclose(path.ccp_alphas[k], path.ccp_alphas[k + 1])]
tie_alphas = [max(a for a in path.ccp_alphas if math.isclose(a, path.ccp_alphas[k])) for k in ties]
subtrees = [DecisionTreeRegressor(random_state=0, ccp_alpha=a).fit(tree_x, tree_y) for a in tie_alphas]


def cost_complexity_rows(data, valid_y, words):
    errors = [(t.predict(tree_valid_x) - valid_y) ** 2 for t in subtrees]
    means = [e.mean() for e in errors]
    least = int(np.argmin(means))
    spread = errors[least].std(ddof=1) / math.sqrt(len(valid_y))
    within = max(k for k in range(len(subtrees)) if means[k] <= means[least] + spread)
    chosen = {"full_grown": 0, "min_error": least, "best_pruned": within}
    for word in words:
        row("regression", "decisionTree", f'prunedTreeType: \\"{word}\\", minNumRecordsInLeaves: 1', data,
            "predictions", {"predictions": subtrees[chosen[word]].predict(tree_valid_x)})
    return chosen


cost_complexity_rows("tree", tree_valid_y, ["full_grown", "min_error", "best_pruned"])
chosen = cost_complexity_rows("prune", prune_valid_y, ["min_error", "best_pruned"])
assert chosen["min_error"] != chosen["best_pruned"]
grown = DecisionTreeRegressor(random_state=0).fit(tree_x, tree_y)
steps = weakest_link_steps(grown, tree_x, tree_y)
assert np.allclose([float(cost) for _, cost, _ in steps], path.ccp_alphas, rtol=0.0, atol=1e-12)
for at_most in [14, 5, 3]:
    pruned = next(pruned for pruned, _, decision_nodes in steps if decision_nodes <= at_most)
    row("regression", "decisionTree",
        f'prunedTreeType: \\"manual\\", prunedTreeNumDecisionNodes: {at_most}, minNumRecordsInLeaves: 1',
        "tree", "predictions", {"predictions": pruned_predictions(grown, pruned, tree_valid_x)})


print("    // imputation: scikit-learn SimpleImputer fitted on each column with its own strategy")
print("    // (mean, median, most_frequent, constant); delete_record drops the rows missing the")
print("    // column (pandas dropna) after the others are filled; the columns without a strategy")
print("    // of their own take the mean, or the most frequent text")
nan = float("nan")
gaps = {"a": [1, nan, 3, 8, 4, nan], "b": [10, 20, nan, 40, 30, 26], "c": [5, nan, 7, nan, 7, 6],
        "color": ["red", "blue", "red", nan, "blue", "red"]}
sklearn_strategies = {"mean": "mean", "median": "median", "mode": "most_frequent", "value": "constant"}


def imputed(strategies, constants):
    columns = {}
    for name, values in gaps.items():
        word = strategies.get(name, "mode" if name == "color" else "mean")
        if word == "delete_record":
            columns[name] = np.array(values, dtype=object)
            continue
        imputer = SimpleImputer(strategy=sklearn_strategies[word], fill_value=constants.get(name))
        columns[name] = imputer.fit_transform(np.array(values, dtype=object).reshape(-1, 1))[:, 0]
    kept = [i for i in range(len(gaps["a"]))
            if all(not (isinstance(columns[n][i], float) and math.isnan(columns[n][i]))
                   for n, w in strategies.items() if w == "delete_record")]
    return {name: [values[i] for i in kept] for name, values in columns.items()}


for strategies, constants in [({"a": "mean", "b": "median", "c": "value", "color": "mode"}, {"c": 0}),
                              ({"a": "delete_record", "c": "mode"}, {}),
                              ({"b": "value", "color": "value"}, {"b": -1.5, "color": "none"})]:
    parameters = "imputationStrategy: [" + ", ".join(
        f'[\\"{n}\\", \\"{w}\\"]' for n, w in strategies.items()) + "]"
    if constants:
        parameters += ", placeHolder: [" + ", ".join(
            f'[\\"{n}\\", \\"{v}\\"]' if isinstance(v, str) else f'[\\"{n}\\", {v}]'
            for n, v in constants.items()) + "]"
    row("transformation", "imputation", parameters, "gaps", "transformedData", imputed(strategies, constants))


print("    // tfIdf: scikit-learn TfidfVectorizer (smooth idf, l2 rows) on the texts, lower-cased,")
print("    // after each phrase is replaced (the texts hold no stop word)")
texts = ["New York traffic grows", "York river bridges new bridges", "Traffic near New York bridges",
         "new river traffic"]
for replacements in [[], [("new york", "new_york")], [("new york", "nyc"), ("river traffic", "rivertraffic")]]:
    replaced = []
    for text in texts:
        text = text.lower()
        for phrase, replacement in replacements:
            text = text.replace(phrase, replacement)
        replaced.append(text)
    vectorizer = TfidfVectorizer()
    weights = vectorizer.fit_transform(replaced).toarray()
    parameters = "phraseReplacement: [" + ", ".join(
        f'[\\"{p}\\", \\"{r}\\"]' for p, r in replacements) + "]" if replacements else ""
    row("textMining", "tfIdf", parameters, "texts", "transformedData",
        {term: weights[:, k] for k, term in enumerate(vectorizer.get_feature_names_out())})


print("    // latentSemanticAnalysis: numpy.linalg.svd of the term-document table (no centring);")
print("    // each kept concept's singular value and percent of the sum of squared singular")
print("    // values, each term's length of its row of V_k S_k")
tdm = np.array([[1, 0, 2, 0], [0, 3, 0, 1], [2, 1, 1, 0], [0, 0, 1, 4], [1, 2, 0, 1]], dtype=float)
_, singular, vt = np.linalg.svd(tdm, full_matrices=False)
k = 2
percent = 100 * singular ** 2 / (singular ** 2).sum()
row("textMining", "latentSemanticAnalysis",
    "maxNumConcepts: 2, minPercentExplained: 100, computeConceptImportance: true", "tdm",
    "conceptImportance", {"concept": [1, 2], "singularValue": singular[:k],
                          "percentExplained": percent[:k], "cumulativePercent": np.cumsum(percent)[:k]})
row("textMining", "latentSemanticAnalysis",
    "maxNumConcepts: 2, minPercentExplained: 100, computeTermImportance: true", "tdm",
    "termImportance", {"term": ["t1", "t2", "t3", "t4"],
                       "importance": np.linalg.norm(vt[:k].T * singular[:k], axis=1)})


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
