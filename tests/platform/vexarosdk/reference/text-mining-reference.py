#!/usr/bin/python3
# tf-idf and latent semantic analysis reference values from scikit-learn for
# TextMiningTest. The pinned combination: raw counts, smooth
# idf = ln((1 + n) / (1 + df)) + 1, rows scaled to unit length, lower-cased
# tokens of at least two word characters, and the library's default English
# stop words (copied below). LSA is TruncatedSVD with the exact ARPACK solver
# on that tf-idf table, two concepts; signs of concepts are arbitrary.
import numpy as np
from sklearn.decomposition import TruncatedSVD
from sklearn.feature_extraction.text import TfidfVectorizer

np.set_printoptions(precision=15, linewidth=120, suppress=True)

STOP = """a about above after again against all am an and any are as at be because been before being
below between both but by can could did do does doing down during each few for from further had has
have having he her here hers herself him himself his how i if in into is it its itself just me more
most my myself no nor not now of off on once only or other our ours ourselves out over own same she
should so some such than that the their theirs them themselves then there these they this those
through to too under until up very was we were what when where which while who whom why will with
would you your yours yourself yourselves""".split()

corpus = [
    "The river bank was flooded after the storm.",
    "She opened an account at the bank downtown; the bank pays interest.",
    "Storm clouds gathered over the river valley.",
    "Interest rates at the central bank rose again.",
    "Fishing on the river bank at dawn is quiet and calm.",
    "Central heating keeps the valley house warm during the storm.",
]
fresh = ["A storm hit the bank.", "Rates and interest, interest and rates!"]

vectorizer = TfidfVectorizer(stop_words=STOP)
table = vectorizer.fit_transform(corpus).toarray()
print("vocabulary", list(vectorizer.get_feature_names_out()))
print("idf", repr(vectorizer.idf_))
print("tfidf", repr(table))
print("fresh", repr(vectorizer.transform(fresh).toarray()))

svd = TruncatedSVD(n_components=2, algorithm="arpack", random_state=0).fit(table)
print("singular", repr(svd.singular_values_))
print("components", repr(svd.components_))
print("documents", repr(svd.transform(table)))
print("all singular", repr(np.linalg.svd(table, compute_uv=False)))
