#!/usr/bin/python3
# Reference weights of every tf-idf weighting for TextMiningTest, by the
# textbook latent semantic indexing formulas, written out directly in numpy
# over the counts below (the corpus's tokens are plain words: no stop word,
# no stemming). f[i, j] is the count of term i in document j, n the number
# of fitted documents, df[i] the documents holding term i, gf[i] its count
# over them. The global weights come from the fitted documents; the rows
# are the fitted documents, then the fresh ones, weighted by those weights.
# Prints the C++ table of TextMiningTest (tfidf-weighting-reference.txt).
import numpy as np

corpus = ["apple apple banana fruit", "banana cherry cherry cherry fruit", "apple cherry fruit fruit"]
fresh = ["cherry apple apple kiwi", ""]
terms = sorted({word for text in corpus for word in text.split()})


def counts(texts):
    return np.array([[text.split().count(term) for text in texts] for term in terms], dtype=float)


f = counts(corpus)
n = f.shape[1]
df = (f > 0).sum(axis=1)
gf = f.sum(axis=1)


def local(name, c):
    present = c > 0
    if name == "raw_frequency":
        return c
    if name == "boolean":
        return present.astype(float)
    if name == "logarithmic":
        return np.where(present, 1.0 + np.log(np.where(present, c, 1.0)), 0.0)
    largest = c.max(axis=0)
    return np.where(present, 0.5 + 0.5 * c / np.where(largest > 0, largest, 1.0), 0.0)


def global_weight(name):
    if name == "binary":
        return np.ones(len(terms))
    if name == "inverse":
        return np.log((1.0 + n) / (1.0 + df)) + 1.0
    if name == "normal":
        return 1.0 / np.sqrt((f ** 2).sum(axis=1))
    if name == "gf_idf":
        return gf / df
    if name == "entropy":
        p = f / gf[:, None]
        plogp = np.where(p > 0, p * np.log(np.where(p > 0, p, 1.0)), 0.0)
        return 1.0 + plogp.sum(axis=1) / np.log(n)
    return np.where(df == n, 0.0, np.log(np.where(df == n, 1.0, (n - df) / df)))


scored = counts(corpus + fresh)
print("// terms:", " ".join(terms))
for term in ["raw_frequency", "boolean", "logarithmic", "augnorm"]:
    for document in ["binary", "inverse", "normal", "gf_idf", "entropy", "prob_idf"]:
        for normalization in ["none", "cosine"]:
            weights = (local(term, scored) * global_weight(document)[:, None]).T
            if normalization == "cosine":
                lengths = np.sqrt((weights ** 2).sum(axis=1))
                weights = weights / np.where(lengths > 0, lengths, 1.0)[:, None]
            rows = ", ".join("{" + ", ".join(repr(float(v)) for v in row) + "}" for row in weights)
            print(f'    {{L"{term}", L"{document}", L"{normalization}", {{{rows}}}}},')
