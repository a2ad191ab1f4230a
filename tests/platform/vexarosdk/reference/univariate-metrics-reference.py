#!/usr/bin/python3
# Reference statistics and p-values of the univariate feature-selection
# metrics for FeatureSelectionTest, from scipy.stats and scikit-learn over
# the features and targets below (the features taken by their values, no
# binning). gainratio and gini are written out in numpy (no peer has them).
# Prints the C++ rows of the test's table (univariate-metrics-reference.txt).
import numpy as np
from scipy.stats import chi2_contingency, fisher_exact, kendalltau, pearsonr, spearmanr, ttest_ind
from scipy.stats.contingency import association, crosstab
from sklearn.feature_selection import f_classif, f_regression
from sklearn.metrics import mutual_info_score

x1 = np.array([1, 3, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2], dtype=float)
x2 = np.array([0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0], dtype=float)
x3 = np.array([2.5, 3.1, 4.7, 1.2, 5.5, 0.3, 3.9, 2.2, 6.1, 4.4, 1.8, 5.0])
y = np.array([1.0, 2.5, 2.0, 4.1, 0.5, 3.3, 2.7, 1.4, 3.9, 4.6, 0.9, 2.2])
c = np.array(["p", "q", "p", "q", "q", "p", "q", "p", "p", "q", "q", "p"])
features = {"x1": x1, "x2": x2, "x3": x3}


def entropy(counts):
    p = counts[counts > 0] / counts.sum()
    return -(p * np.log(p)).sum()


def gini(counts):
    p = counts / counts.sum()
    return 1.0 - (p * p).sum()


def table(x):
    return crosstab(x, c).count


def gain_ratio(x):
    t = table(x)
    conditional = sum(row.sum() / t.sum() * entropy(row) for row in t)
    return (entropy(t.sum(axis=0)) - conditional) / entropy(t.sum(axis=1)), None


def gini_gain(x):
    t = table(x)
    return gini(t.sum(axis=0)) - sum(row.sum() / t.sum() * gini(row) for row in t), None


def welch(x):
    first = c == c[0]
    result = ttest_ind(x[first], x[~first], equal_var=False)
    return result.statistic, result.pvalue


def chi2(x):
    statistic, p, _, _ = chi2_contingency(table(x), correction=False)
    return statistic, p


metrics = [
    ("chi2", "c", chi2),
    ("ftest", "c", lambda x: (f_classif(x[:, None], c)[0][0], f_classif(x[:, None], c)[1][0])),
    ("ftest", "y", lambda x: (f_regression(x[:, None], y)[0][0], f_regression(x[:, None], y)[1][0])),
    ("mutualinfo", "c", lambda x: (mutual_info_score(x, c), None)),
    ("kendall", "y", lambda x: tuple(kendalltau(x, y))),
    ("spearman", "y", lambda x: tuple(spearmanr(x, y))),
    ("pearson", "y", lambda x: tuple(pearsonr(x, y))),
    ("welch", "c", welch),
    ("cramersv", "c", lambda x: (association(table(x), method="cramer"), None)),
    ("gainratio", "c", gain_ratio),
    ("gini", "c", gini_gain),
]

for word, target, score in metrics:
    statistics, p_values = [], []
    for name, x in features.items():
        statistic, p = score(x)
        statistics.append(repr(float(statistic)))
        p_values.append("NAN" if p is None else repr(float(p)))
    print(f'    {{L"{word}", "{target}", {{{", ".join(statistics)}}}, {{{", ".join(p_values)}}}}},')

odds, p = fisher_exact(table(x2))
print(f'    // fisher_exact of x2 alone (two groups by two classes)')
print(f'    {{L"fisher", "c", {{{float(odds)!r}}}, {{{float(p)!r}}}}},')
