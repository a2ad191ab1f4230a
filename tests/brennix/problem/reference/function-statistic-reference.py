#!/usr/bin/python3
# The statistics that FunctionStatisticTest asks by text, computed with NumPy
# and SciPy on the same samples: trial j of x and of y is value j of the
# lists below (the test draws them with QorSip), and t is the triangular
# distribution QorTriangular(1, 3, 8). Each statistic follows its written
# definition over the n trials (m the mean, s the sample standard deviation,
# percentiles interpolated at (n - 1) p); printed as the test's table rows.
import numpy as np
from scipy import stats

x = np.array([3, -1, 4, 1, -5, 9, 2, 6, 5, 3, -5, 8, 9, 7, 9, 3, 2, -3, 8, 4], float)
y = np.array([2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5, 2, 3, 5, 3], float)
n = len(x)
m = x.mean()
s = x.std(ddof=1)
z95 = stats.norm.ppf(0.975)
kurtosis = np.sum((x - m) ** 4) / (n * s**4)


def percentile(p):
    return np.percentile(x, 100 * p)


def below(v):
    return np.mean(x <= v)


def order(k):  # the k-th smallest, ranks clamped to 1 .. n
    return np.sort(x)[min(max(k, 1), n) - 1]


def percentile_ci(p, confidence):
    z = stats.norm.ppf((confidence + 1) / 2)
    c, w = n * p, z * np.sqrt(n * p * (1 - p))
    return (order(int(np.ceil(c + w))) - order(int(np.ceil(c - w)))) / 2


positive, negative = x[x > 0], x[x <= 0]
gain = (1 - below(0)) * positive.mean()
loss = below(0) * negative.mean()
lower_semivariance = np.sum((m - x[x < m]) ** 2) / n
upper_semivariance = np.sum((x[x > m] - m) ** 2) / n
f = below(2)
w = percentile_ci(f, 0.9)
Phi = stats.norm.cdf


def z_limits(lsl, usl, shift=0.0):
    return (lsl - m) / s - shift, (usl - m) / s - shift


zl, zu = z_limits(-5, 10, 0.5)
t = stats.triang((3 - 1) / 7, loc=1, scale=7)
rows = {
    "mean": m,
    "stdev": s,
    "variance": x.var(ddof=1),
    "skewness": np.sum((x - m) ** 3) / (n * s**3),
    "kurtosis": kurtosis,
    "median": np.median(x),
    "min": x.min(),
    "max": x.max(),
    "range": x.max() - x.min(),
    "mode": stats.mode(x, keepdims=False).mode,
    "absDev": np.mean(np.abs(x - m)),
    "stderr": x.std(ddof=0) / np.sqrt(n),
    "coeffVar": s / m,
    "expGain": gain,
    "expLoss": loss,
    "expGainRatio": gain / (gain + abs(loss)),
    "expLossRatio": abs(loss) / (gain + abs(loss)),
    "expValMargin": (gain - abs(loss)) / (gain + abs(loss)),
    "percentile(0.85)": percentile(0.85),
    "PtoX(0.9)": percentile(0.9),
    "percentiled(0.85)": percentile(0.15),
    "qtox(0.9)": percentile(0.1),
    "target(2)": below(2),
    "xtop(2)": below(2),
    "targetd(2)": 1 - below(2),
    "xtoq(2)": 1 - below(2),
    "meanci(0.95)": z95 * s / np.sqrt(n),
    "meancib(0.95)": m - z95 * s / np.sqrt(n),
    "meancib(0.95, 0)": m + z95 * s / np.sqrt(n),
    "stddevci(0.95)": z95 * np.sqrt(s**2 * (kurtosis + 2) / (4 * (n - 1))),
    "citrials(0.95, 0.5)": np.floor((z95 / 0.5) ** 2 * s**2),
    "bvar(0.95)": -percentile(0.05),
    "cvar(0.95)": x[x <= percentile(0.05)].mean(),
    "semivar()": np.sum(np.maximum(0, m - x) ** 2) / n,
    "semivar(1, 4)": np.sum(np.maximum(0, 4 - x)) / n,
    "semidev(3, 2)": (np.sum(np.maximum(0, 2 - x) ** 3) / n) ** (1 / 3),
    "semivar2()": lower_semivariance,
    "semivar2(0)": upper_semivariance,
    "semidev2()": np.sqrt(lower_semivariance),
    "percentileci(0.5, 0.9)": percentile_ci(0.5, 0.9),
    "targetci(2, 0.9)": max(f - below(2 - w), below(2 + w) - f),
    "sigmacp(-5, 10)": (10 + 5) / (6 * s),
    "sigmacpk(-5, 10)": min(10 - m, m + 5) / (3 * s),
    "sigmacpm(-5, 10, 1)": (15 / (6 * s)) / np.sqrt(1 + ((m - 1) / s) ** 2),
    "sigmadefectppm(-5, 10)": (Phi(z_limits(-5, 10)[0]) + 1 - Phi(z_limits(-5, 10)[1])) * 1e6,
    "sigmayield(-5, 10, 0.5)": Phi(zu) - Phi(zl),
    "sigmasigmalevel(-5, 10, 0.5)": -stats.norm.ppf(Phi(zl) + 1 - Phi(zu)),
    "sigmazmin(-5, 10)": min(m + 5, 10 - m) / s,
    "sigmak(-5, 10)": 1 - 2 * min(10 - m, m + 5) / 15,
    "sigmalowerbound(3)": m - 3 * s,
    "sigmaupperbound(6)": m + 6 * s,
    "count()": n,
    "correlation(y)": np.corrcoef(x, y)[0, 1],
    "correlation(y, out)": np.corrcoef(y, x)[0, 1],
    "kendalltau(y)": stats.kendalltau(x, y).statistic,
    "spearmanrho(Y)": stats.spearmanr(x, y).statistic,
}
theoretical = {
    "theoMean": t.mean(),
    "theoStdDev": t.std(),
    "theoVar": t.var(),
    "theoSkewness": t.stats(moments="s"),
    "theoKurtosis": t.stats(moments="k") + 3,
    "theoMedian": t.median(),
    "theoMode": 3,
    "theoMin": 1,
    "theoMax": 8,
    "theoRange": 7,
    "theopercentile(0.9)": t.ppf(0.9),
    "theoptox(0.9)": t.ppf(0.9),
    "theopercentiled(0.9)": t.ppf(0.1),
    "theoqtox(0.9)": t.ppf(0.1),
    "theotarget(4)": t.cdf(4),
    "theoxtop(4)": t.cdf(4),
    "theotargetd(4)": t.sf(4),
    "theoxtoq(4)": t.sf(4),
    "theoxtoy(4)": t.pdf(4),
}
for table in (rows, theoretical):
    for key, value in table.items():
        print(f'{{L"{key}", {float(value):.17g}}},')
    print()
