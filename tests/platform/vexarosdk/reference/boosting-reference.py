#!/usr/bin/python3
# Boosting reference values for BoostingTest.
#
# Naive Bayes: scikit-learn's AdaBoostClassifier(algorithm="SAMME",
# learning_rate=1) over CategoricalNB. scikit-learn hands the learner the
# row weights scaled to sum to 1, the library scaled to sum to the row
# count n, so CategoricalNB's alpha 1/n is the library's smoothingAlpha 1.
#
# The other learners take no weights: a short NumPy SAMME with the library's
# systematic weighted resample (draw points (u + i) / n, u the fraction of
# (seed + round) * 0.6180339887498949), over NumPy's linear and quadratic
# discriminant analysis (covariances divided by n - K and n_k - 1, priors
# the classes' shares) and k-nearest neighbours (Euclidean, nearer rows
# first, equal distances in row order, majority vote); and boosting of
# residuals over the k-nearest-neighbour regression (the mean of the k
# nearest targets), step size 0.5.
#
# Printed: the data, then per case the learners' says and, per row, the
# class probabilities (the soft-max of the says' sums / (total say *
# (K - 1))), or the predictions.
import numpy as np
from sklearn.ensemble import AdaBoostClassifier
from sklearn.naive_bayes import CategoricalNB

np.set_printoptions(precision=17, linewidth=200)
GOLDEN = 0.6180339887498949


def show(name, values):
    print(name, repr(np.asarray(values).tolist()))


# Naive Bayes against scikit-learn.
rng = np.random.default_rng(5)
C = rng.integers(0, 3, size=(18, 3))
yc = (C[:, 0] + (C[:, 1] > 1) + rng.integers(0, 2, size=18)) % 3
C[:3] = [[0, 0, 0], [1, 1, 1], [2, 2, 2]]
yc[:3] = [0, 1, 2]
show("categories", C)
show("categoryClasses", yc)
ada = AdaBoostClassifier(estimator=CategoricalNB(alpha=1.0 / len(yc)), n_estimators=5, algorithm="SAMME",
                         learning_rate=1.0)
ada.fit(C, yc)
show("naiveBayesSays", ada.estimator_weights_[:len(ada.estimators_)])
show("naiveBayesProbabilities", ada.predict_proba(C))

# Learners without weights: NumPy SAMME with the systematic resample.
X = np.round(np.vstack([rng.normal([0, 0], 1.0, (10, 2)), rng.normal([2, 1], 1.2, (10, 2)),
                        rng.normal([0.5, 2.5], 0.8, (10, 2))]), 3)
y = np.repeat([0, 1, 2], 10)
order = rng.permutation(30)
order = np.concatenate([[0, 10, 20], [i for i in order if i not in (0, 10, 20)]])
X, y = X[order], y[order]
show("points", X)
show("pointClasses", y)


def discriminant(quadratic):
    def fit(Xs, ys):
        classes = [k for k in range(3) if np.any(ys == k)]
        n = len(ys)
        means = {k: Xs[ys == k].mean(axis=0) for k in classes}
        if quadratic:
            covs = {k: np.cov(Xs[ys == k].T, ddof=1) for k in classes}
        else:
            pooled = sum((Xs[ys == k] - means[k]).T @ (Xs[ys == k] - means[k]) for k in classes) / (n - len(classes))
            covs = {k: pooled for k in classes}
        priors = {k: np.mean(ys == k) for k in classes}

        def predict(Q):
            scores = []
            for k in classes:
                d = Q - means[k]
                inv = np.linalg.inv(covs[k])
                scores.append(np.log(priors[k]) - 0.5 * np.linalg.slogdet(covs[k])[1]
                              - 0.5 * np.einsum("ij,jk,ik->i", d, inv, d))
            return np.array(classes)[np.argmax(np.array(scores), axis=0)]
        return predict
    return fit


def neighbours(k, regression=False):
    def fit(Xs, ys):
        def predict(Q):
            out = []
            for q in Q:
                nearest = np.argsort(np.sqrt(((Xs - q) ** 2).sum(axis=1)), kind="stable")[:k]
                if regression:
                    out.append(ys[nearest].mean())
                else:
                    votes = np.bincount(ys[nearest], minlength=3)
                    out.append(np.argmax(votes))
            return np.array(out)
        return predict
    return fit


def samme(fit, Xs, ys, rounds, seed=12345, rate=1.0):
    n, K = len(ys), len(np.unique(ys))
    w = np.full(n, 1.0 / n)
    learners, says = [], []
    for m in range(rounds):
        u = ((seed + m) * GOLDEN) % 1.0
        rows = np.minimum(np.searchsorted(np.cumsum(w), (u + np.arange(n)) / n, side="right"), n - 1)
        predict = fit(Xs[rows], ys[rows])
        wrong = predict(Xs) != ys
        error = w[wrong].sum()
        if error <= 0:
            learners.append(predict)
            says.append(1.0)
            break
        if error >= 1 - 1 / K:
            break
        say = rate * (np.log((1 - error) / error) + np.log(K - 1))
        learners.append(predict)
        says.append(say)
        if m + 1 == rounds:
            break
        w = np.where(wrong, w * np.exp(say), w)
        w = w / w.sum()
    sums = np.zeros((n, K))
    for predict, say in zip(learners, says):
        sums[np.arange(n), predict(Xs)] += say
    scaled = sums / (sum(says) * (K - 1))
    proba = np.exp(scaled - scaled.max(axis=1, keepdims=True))
    return says, proba / proba.sum(axis=1, keepdims=True)


# Two rounds of the quadratic one: later resamples leave a class too few
# rows for its covariance.
for name, fit, rounds in [("linear", discriminant(False), 6), ("quadratic", discriminant(True), 2)]:
    says, proba = samme(fit, X, y, rounds)
    show(name + "Says", says)
    show(name + "Probabilities", proba)

two = np.where(y == 2, 1, y)
says, proba = samme(neighbours(3), X, two, 6)
show("neighboursSays", says)
show("neighboursProbabilities", proba)

target = np.round(X[:, 0] * 2 - X[:, 1] + np.sin(3 * X[:, 0]), 3)
show("targets", target)
fitted = np.full(30, target.mean())
for m in range(4):
    fitted = fitted + 0.5 * neighbours(2, regression=True)(X, target - fitted)(X)
show("residualPredictions", fitted)
