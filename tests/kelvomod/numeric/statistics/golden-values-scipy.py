#!/usr/bin/python3
# Cross-check of StatisticsGolden.h with NumPy and SciPy (Debian's
# python3-scipy): prints the same figures as golden-values.R. SciPy's
# skewness and kurtosis use the population spread, rescaled here to the
# sample spread s that the trial statistics divide by.
import numpy as np
import scipy.stats as st

x = np.array([6.1, 12.6, 4.4, 5.4, 4.4, 7.0, 3.1, 2.7, 5.2, 4.4, 7.3, 5.2, 3.7, 5.6, 1.6, 6.6, 4.4, 6.0, 5.0, 4.6,
              5.9, 3.9, 4.9, 8.9, 6.2, 7.3, 4.1, 3.9, 5.0, 5.7, 4.0, 6.0, 4.8, 2.6, 4.8, 8.2, 4.4, 4.4, 2.8, 6.2])
y = np.array([5.0, 11.0, 4.0, 3.0, 5.0, 5.0, 3.0, -0.0, -1.0, 1.0, 5.0, 2.0, 2.0, 4.0, 1.0, 4.0, 3.0, 5.0, 4.0, 3.0,
              3.0, 3.0, 4.0, 5.0, 4.0, 3.0, -1.0, 2.0, 6.0, 3.0, 4.0, 3.0, 5.0, 1.0, 3.0, 3.0, 4.0, 1.0, -1.0, 6.0])
n = len(x)
p = lambda v: "%.17g" % v
print("mean", p(x.mean()))
print("var", p(x.var(ddof=1)))
print("skew", p(st.skew(x) * ((n - 1) / n) ** 1.5))
print("kurt", p(st.kurtosis(x, fisher=False) * ((n - 1) / n) ** 2))
print("mad", p(np.mean(np.abs(x - x.mean()))))
for q in (0, 0.05, 0.25, 0.5, 0.95, 1):
    print("pct", q, p(np.percentile(x, 100 * q)))
print("median", p(np.median(x)))
print("pearson", p(st.pearsonr(x, y)[0]))
print("kendall", p(st.kendalltau(x, y)[0]))
rho, significance = st.spearmanr(x, y)
print("spearman", p(rho))
print("spearman_significance", p(significance))
print("ranks_first5", " ".join(p(r) for r in st.rankdata(x)[:5]))
